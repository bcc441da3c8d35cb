#pragma once

// What the clipboard keeper answers when another client asks for the text it holds: which
// targets it offers, and what it writes on the requestor's window for each request. Plain C++
// with X's numbers for atoms and times, so that every answer can be checked without a server.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tinctor::keeper {

using Atom = std::uint32_t;
using Timestamp = std::uint32_t;
constexpr Atom NoAtom = 0;           // X's None
constexpr Timestamp CurrentTime = 0; // X's CurrentTime
constexpr Atom AtomType = 4;         // ATOM, predefined
constexpr Atom IntegerType = 19;     // INTEGER, predefined
constexpr Atom StringType = 31;      // STRING, predefined

// The atoms the server gave the names the keeper answers to.
struct OfferAtoms {
    Atom selection = NoAtom; // CLIPBOARD
    Atom targets = NoAtom;
    Atom multiple = NoAtom;
    Atom timestamp = NoAtom;
    Atom atomPair = NoAtom;
    Atom utf8String = NoAtom;
    Atom plainUtf8 = NoAtom; // text/plain;charset=utf-8
    Atom plain = NoAtom;     // text/plain
    Atom text = NoAtom;      // TEXT
    Atom compoundText = NoAtom;
};

// One property written on the requestor's window. data holds format / 8 bytes per element,
// 32-bit elements in this machine's byte order, as the X library sends them.
struct PropertyWrite {
    Atom property = NoAtom;
    Atom type = NoAtom;
    std::uint8_t format = 8;
    std::string data;

    bool operator==(const PropertyWrite&) const = default;
};

// One SelectionRequest. For MULTIPLE, the caller reads the requestor's property first: its
// target and property pairs, or nothing when it cannot be read.
struct ConversionRequest {
    Atom selection = NoAtom;
    Atom target = NoAtom;
    Atom property = NoAtom; // None from a client older than ICCCM 2.0
    Timestamp time = CurrentTime;
    std::optional<std::vector<Atom>> multiplePairs = std::nullopt;
};

// What to write, then the property the SelectionNotify names: None refuses the request.
struct Answer {
    std::vector<PropertyWrite> writes;
    Atom notifyProperty = NoAtom;

    bool refused() const { return notifyProperty == NoAtom; }
};

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool isUtf8(std::string_view text);

// One text, offered on one selection from the time the keeper took it.
class TextOffer final {
public:
    // text is UTF-8. largestProperty is the most data one ChangeProperty request may carry;
    // the keeper does no incremental (INCR) transfers, so anything larger is refused.
    TextOffer(const OfferAtoms& atoms, std::string text, Timestamp ownedSince,
              std::size_t largestProperty);

    // TARGETS: what the text converts to, this list included.
    std::vector<Atom> targets() const;
    Answer answer(const ConversionRequest& request) const;

private:
    bool takes(const ConversionRequest& request) const;
    std::optional<PropertyWrite> convert(Atom target, Atom property) const;
    std::optional<PropertyWrite> textIn(Atom target, Atom property) const;
    Answer answerMultiple(const ConversionRequest& request) const;

    OfferAtoms m_atoms;
    std::string m_utf8;
    std::optional<std::string> m_latin1; // the text in ISO 8859-1, when it can be written so
    bool m_ascii;
    Timestamp m_ownedSince;
    std::size_t m_largestProperty;
};

} // namespace tinctor::keeper
