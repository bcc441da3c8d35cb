/*
 * Builds the answers a selection owner writes for conversion requests, with no X connection
 * involved. The constructor decides once whether the UTF-8 text also fits ISO 8859-1 and whether
 * it is plain ASCII, and targets() and textIn() offer or refuse the narrower encodings on those
 * two facts. answer() first checks the selection and the request's time, then converts one target
 * or walks the MULTIPLE pairs through convert(), which applies the size limit to every write.
 */
#include "textoffer.h"

#include <cstring>
#include <utility>

namespace tinctor::keeper {

namespace {

// Packs 32-bit values into the byte string of a format-32 property, in host order: three atoms
// give 12 bytes.
std::string elements32(const std::vector<std::uint32_t>& values)
{
    std::string data(values.size() * sizeof(std::uint32_t), '\0');
    std::memcpy(data.data(), values.data(), data.size());
    return data;
}

// The code points of well-formed UTF-8, one at a time.
class CodePoints final {
public:
    explicit CodePoints(std::string_view text)
        : m_text(text)
    {}

    bool atEnd() const { return m_at == m_text.size(); }

    // The next code point, or nothing when the bytes from here are not well-formed.
    std::optional<char32_t> next()
    {
        // Callers check atEnd() first, because the lead byte is read with no bound check.
        const auto lead = static_cast<unsigned char>(m_text[m_at]);
        std::size_t length = 0;
        char32_t point = 0;
        char32_t least = 0;
        // The lead byte fixes the sequence length, its payload bits and the smallest code point
        // that length may encode: 0xC3 gives length 2, point 3 and least 0x80. A lone continuation
        // byte (10xxxxxx) or a byte of 0xF8 and above is refused.
        if (lead < 0x80) {
            ++m_at;
            return lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, point = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, point = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, point = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        // A sequence cut short by the end of the text is refused rather than read past.
        if (m_text.size() - m_at < length)
            return std::nullopt;
        for (std::size_t i = 1; i < length; ++i) {
            const auto byte = static_cast<unsigned char>(m_text[m_at + i]);
            if ((byte & 0xC0) != 0x80)
                return std::nullopt;
            point = (point << 6) | (byte & 0x3F);
        }
        // This rejects overlong forms (C0 80 decodes to 0, below least 0x80), values past U+10FFFF
        // and UTF-16 surrogates. For C3 A9 the point is (3 << 6) | 0x29 = 0xE9.
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return std::nullopt;
        m_at += length;
        return point;
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

// STRING and COMPOUND_TEXT carry ISO 8859-1 text: its graphic characters, tab and newline.
bool fitsString(char32_t point)
{
    // Other controls, DEL and 0x80 to 0x9F are excluded, so text holding them offers no STRING or
    // COMPOUND_TEXT.
    return point == U'\t' || point == U'\n' || (point >= 0x20 && point < 0x7F) ||
           (point >= 0xA0 && point <= 0xFF);
}

// Gives up at the first code point that is malformed or outside fitsString(). Each accepted point
// is below 0x100 and becomes one byte, so U+00E9 becomes the single byte 0xE9.
std::optional<std::string> latin1Of(std::string_view utf8)
{
    std::string latin1;
    for (CodePoints points(utf8); !points.atEnd();) {
        const auto point = points.next();
        if (!point || !fitsString(*point))
            return std::nullopt;
        latin1 += static_cast<char>(*point);
    }
    return latin1;
}

// This is a byte test with no check on control characters, so text holding a control byte other
// than tab or newline can offer text/plain while offering no STRING.
bool isAscii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

bool isUtf8(std::string_view text)
{
    for (CodePoints points(text); !points.atEnd();)
        if (!points.next())
            return false;
    return true;
}

// m_latin1 and m_ascii read m_utf8, which holds the moved text only because m_utf8 is declared
// before them. Reordering the members would make them read an empty string.
TextOffer::TextOffer(const OfferAtoms& atoms, std::string text, Timestamp ownedSince,
                     std::size_t largestProperty)
    : m_atoms(atoms)
    , m_utf8(std::move(text))
    , m_latin1(latin1Of(m_utf8))
    , m_ascii(isAscii(m_utf8))
    , m_ownedSince(ownedSince)
    , m_largestProperty(largestProperty)
{}

// The first six targets are always listed. text/plain and STRING with COMPOUND_TEXT follow the
// same conditions textIn() checks.
std::vector<Atom> TextOffer::targets() const
{
    std::vector<Atom> targets{m_atoms.targets,    m_atoms.timestamp, m_atoms.multiple,
                              m_atoms.utf8String, m_atoms.plainUtf8, m_atoms.text};
    if (m_ascii)
        targets.push_back(m_atoms.plain);
    if (m_latin1) {
        targets.push_back(StringType);
        targets.push_back(m_atoms.compoundText);
    }
    return targets;
}

// The signed difference compares server times modulo 2^32. Owned at 0xFFFFFFF0 and asked at 0x10
// gives 0x20, which is not negative, so the later request is taken despite its smaller number.
bool TextOffer::takes(const ConversionRequest& request) const
{
    // A request made before the keeper took the selection was meant for the owner before it.
    const bool sinceOwned =
        request.time == CurrentTime || static_cast<std::int32_t>(request.time - m_ownedSince) >= 0;
    return request.selection == m_atoms.selection && sinceOwned;
}

// A refusal is a default Answer: no writes, and notifyProperty None.
Answer TextOffer::answer(const ConversionRequest& request) const
{
    if (!takes(request))
        return {};
    if (request.target == m_atoms.multiple)
        return answerMultiple(request);
    // Clients older than ICCCM 2.0 name no property: the target names it then.
    const Atom property = request.property != NoAtom ? request.property : request.target;
    auto written = convert(request.target, property);
    if (!written)
        return {};
    // One write, and the notify names the property it went to.
    return {{std::move(*written)}, property};
}

// MULTIPLE needs a property to hold its pairs and a non-empty, even pair list read by the caller.
// Anything else refuses the whole request.
Answer TextOffer::answerMultiple(const ConversionRequest& request) const
{
    if (request.property == NoAtom || !request.multiplePairs || request.multiplePairs->empty() ||
        request.multiplePairs->size() % 2 != 0)
        return {};
    // This is a copy, so that failed pairs can be marked None in the list written back.
    std::vector<Atom> pairs = *request.multiplePairs;
    Answer answer;
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        const Atom target = pairs[i];
        Atom& property = pairs[i + 1];
        // A nested MULTIPLE, or a pair with no property, is never converted.
        auto written = target != m_atoms.multiple && property != NoAtom ? convert(target, property)
                                                                        : std::nullopt;
        // A pair that cannot be converted says so with None in place of its property.
        if (written)
            answer.writes.push_back(std::move(*written));
        else
            property = NoAtom;
    }
    // The pair list goes back last, to the request's property, as ATOM_PAIR in format 32, even if
    // every pair failed. Pairs (UTF8_STRING, P1, TARGETS, None) give one write to P1, then 16
    // bytes of list with the second property still None.
    answer.writes.push_back({request.property, m_atoms.atomPair, 32, elements32(pairs)});
    answer.notifyProperty = request.property;
    return answer;
}

// The size limit also covers TARGETS and TIMESTAMP, and it is counted in data bytes: 70000 bytes
// against a limit of 65536 is refused.
std::optional<PropertyWrite> TextOffer::convert(Atom target, Atom property) const
{
    std::optional<PropertyWrite> written;
    if (target == m_atoms.targets)
        written = PropertyWrite{property, AtomType, 32, elements32(targets())};
    else if (target == m_atoms.timestamp)
        written = PropertyWrite{property, IntegerType, 32, elements32({m_ownedSince})};
    else
        written = textIn(target, property);
    // No incremental transfers: what does not fit in one request is refused.
    if (written && written->data.size() > m_largestProperty)
        return std::nullopt;
    return written;
}

std::optional<PropertyWrite> TextOffer::textIn(Atom target, Atom property) const
{
    if (target == m_atoms.utf8String || target == m_atoms.plainUtf8)
        return PropertyWrite{property, target, 8, m_utf8};
    if (target == m_atoms.plain && m_ascii)
        return PropertyWrite{property, target, 8, m_utf8};
    // STRING and COMPOUND_TEXT both get the same Latin-1 bytes, typed as the target asked.
    if ((target == StringType || target == m_atoms.compoundText) && m_latin1)
        return PropertyWrite{property, target, 8, *m_latin1};
    // TEXT lets the owner choose the encoding: the oldest one that holds the text.
    if (target == m_atoms.text)
        return m_latin1 ? PropertyWrite{property, StringType, 8, *m_latin1}
                        : PropertyWrite{property, m_atoms.utf8String, 8, m_utf8};
    // Any other target is refused.
    return std::nullopt;
}

} // namespace tinctor::keeper
