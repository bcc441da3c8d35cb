/*
 * Lays out single lines of text with QTextLayout and caches the results in stores local to
 * shapedText. Texts of digits, A to F and minus are composed from single-character glyphs laid out
 * per font and dpi, each neighbouring pair checked once against a layout of the pair; any failure
 * falls back to laying out the whole text. Other texts are laid out and stored only on their
 * second request.
 */
#include "shapedtext.h"

#include <QFont>
#include <QHash>
#include <QPaintDevice>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

#include <optional>

namespace tinctor::ui {

namespace {

// The device's logical dpi joins the font because QTextLayout is given the device, so one font may
// lay out differently at another dpi.
struct FontKey {
    QFont font;
    int dpi;

    friend bool operator==(const FontKey&, const FontKey&) = default;
};

size_t qHash(const FontKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.dpi);
}

struct TextKey {
    QString text;
    FontKey font;

    friend bool operator==(const TextKey&, const TextKey&) = default;
};

size_t qHash(const TextKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font);
}

// Each store is emptied whenever it outgrows its bound.
constexpr qsizetype StoreBound = 2048;

// Forced left to right on one line; IncludeTrailingSpaces keeps trailing spaces in
// naturalTextWidth, and the height sums ascent and descent unrounded.
ShapedText layOut(const QString& text, const QFont& font, const QPaintDevice& device)
{
    QTextLayout layout(text, font, &device);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    layout.endLayout();
    return {layout.glyphRuns(), line.horizontalAdvance(), line.naturalTextWidth(),
            line.ascent() + line.descent()};
}

// A character laid out alone: one glyph of one font, and where it sits.
struct Piece {
    QRawFont font;
    quint32 glyph = 0;
    QPointF position;
    qreal advance = 0;
    qreal width = 0;
    qreal height = 0;
};

// Nullopt unless the character lays out as exactly one glyph in one glyph run; a text holding such
// a character is never composed.
std::optional<Piece> pieceOf(const ShapedText& alone)
{
    if (alone.glyphs.size() != 1 || alone.glyphs[0].glyphIndexes().size() != 1)
        return std::nullopt;
    const QGlyphRun& run = alone.glyphs[0];
    return Piece{run.rawFont(), run.glyphIndexes()[0], run.positions()[0],
                 alone.advance, alone.width,           alone.height};
}

// The characters of one font laid out alone, and which pairs of them lie side by side unchanged.
class Pieces {
public:
    // A copy: a later insertion may move what the store holds.
    std::optional<Piece> piece(QChar c, const QFont& font, const QPaintDevice& device)
    {
        // A nullopt result is stored too, so a character that cannot be a piece is laid out only
        // once for this font key.
        auto found = m_pieces.constFind(c.unicode());
        if (found == m_pieces.cend())
            found = m_pieces.insert(c.unicode(), pieceOf(layOut(QString(c), font, device)));
        return *found;
    }

    bool sideBySide(QChar a, QChar b, const Piece& first, const Piece& second, const QFont& font,
                    const QPaintDevice& device)
    {
        // Both UTF-16 units in one key, the first in the high half: '1' then 'F' gives 0x00310046.
        const quint32 key = (quint32(a.unicode()) << 16) | b.unicode();
        auto found = m_pairs.constFind(key);
        if (found == m_pairs.cend())
            found = m_pairs.insert(key, laidOutAlike(QString(a) + b, first, second, font, device));
        return *found;
    }

private:
    static bool laidOutAlike(const QString& pair, const Piece& first, const Piece& second,
                             const QFont& font, const QPaintDevice& device)
    {
        const ShapedText whole = layOut(pair, font, device);
        // Side by side only when the pair shapes into one run in the pieces' shared raw font, with
        // their two glyphs, the second exactly one advance of the first further on, and the
        // measures adding up with no tolerance.
        if (whole.glyphs.size() != 1 || first.font != second.font)
            return false;
        const QGlyphRun& run = whole.glyphs[0];
        const QList<QPointF> positions = run.positions();
        return run.rawFont() == first.font &&
               run.glyphIndexes() == QList<quint32>{first.glyph, second.glyph} &&
               positions ==
                   QList<QPointF>{first.position, second.position + QPointF(first.advance, 0)} &&
               whole.advance == first.advance + second.advance &&
               whole.width == first.width + second.width && whole.height == first.height &&
               first.height == second.height;
    }

    QHash<char16_t, std::optional<Piece>> m_pieces;
    QHash<quint32, bool> m_pairs;
};

// The characters of the readouts' texts: numbers in decimal and hexadecimal. Captions and other
// texts are laid out whole: putting them together would cost more layouts than it saves.
bool isReadoutText(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || u == u'-'))
            return false;
    }
    // Empty text is refused, so compose always leaves its loop with a previous piece.
    return !text.isEmpty();
}

// The text put together from its characters, when every neighbouring pair lies side by side.
bool compose(const QString& text, const QFont& font, const QPaintDevice& device, Pieces& pieces,
             ShapedText& into)
{
    if (!isReadoutText(text))
        return false;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    std::optional<Piece> previous;
    qreal x = 0;
    qreal width = 0;
    // Each glyph sits at its alone position shifted by the advances before it: in "1F", 'F' lands
    // at its own position plus the advance of '1'. A one-character text needs no pair check.
    for (qsizetype i = 0; i < text.size(); ++i) {
        std::optional<Piece> piece = pieces.piece(text[i], font, device);
        if (!piece ||
            (previous && !pieces.sideBySide(text[i - 1], text[i], *previous, *piece, font, device)))
            return false;
        glyphs.append(piece->glyph);
        positions.append(piece->position + QPointF(x, 0));
        x += piece->advance;
        width += piece->width;
        previous = std::move(piece);
    }
    QGlyphRun run;
    // Every pair check demanded one raw font and one height, so the last piece's serve the whole
    // run.
    run.setRawFont(previous->font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    into.glyphs = {run};
    into.advance = x;
    into.width = width;
    into.height = previous->height;
    return true;
}

} // namespace

const ShapedText* shapedText(const QString& text, const QFont& font, const QPaintDevice& device)
{
    // Shared by every call: composed is overwritten by each composition and store is cleared at
    // its bound, hence a returned pointer lasts only until the next call.
    static QHash<FontKey, Pieces> piecesByFont;
    static ShapedText composed;
    static QHash<TextKey, ShapedText> store;
    static QSet<TextKey> seenOnce;

    FontKey fontKey{font, device.logicalDpiY()};
    if (isReadoutText(text)) {
        // Drops every font's pieces and pair checks at once; the indexing below then creates an
        // empty Pieces for a new key.
        if (piecesByFont.size() >= StoreBound)
            piecesByFont.clear();
        if (compose(text, font, device, piecesByFont[fontKey], composed))
            return &composed;
    }

    TextKey key{text, std::move(fontKey)};
    if (const auto found = store.constFind(key); found != store.cend())
        return &*found;
    // The first request only records the key and returns nullptr; the second removes it and lays
    // the text out into store, so a text shown once costs no layout.
    if (!seenOnce.remove(key)) {
        if (seenOnce.size() >= StoreBound)
            seenOnce.clear();
        seenOnce.insert(std::move(key));
        return nullptr;
    }
    if (store.size() >= StoreBound)
        store.clear();
    return &*store.insert(std::move(key), layOut(text, font, device));
}

} // namespace tinctor::ui
