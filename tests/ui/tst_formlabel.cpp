/*
 * Checks that ui::FormLabel paints, pixel for pixel, what a plain QLabel paints with the same
 * font, alignment, palette and margins, with a black border drawn over the edge when the look asks
 * for one. apply sets up either widget the same way, and setUp then adds the FormLabel's own
 * border and background. reference builds the expected image from a QLabel, and shown grabs the
 * FormLabel. looksLikeALabel grabs each case twice, so both the first paint and the repeated one
 * are compared. newTextAndFontShowAsNew changes the text, font and alignment of one label in turn
 * and checks that each change reaches the screen.
 */
#include "ui/form/formlabel.h"

#include <QPainter>
#include <QTest>

#include <algorithm>

using namespace tinctor;

// A form label draws its text itself, from glyphs laid out once: it must show exactly what a QLabel
// shows, with the border over it, whatever it was showing before, at the screen's device pixel
// ratio (the suite runs this at 1 and at 2).
class TestFormLabel final : public QObject {
    Q_OBJECT

private slots:
    void looksLikeALabel_data();
    void looksLikeALabel();
    void newTextAndFontShowAsNew();
};

namespace {

// Everything but the text and the box size that decides how a label looks; each row of
// looksLikeALabel carries one.
struct Look {
    QFont font;
    Qt::Alignment alignment;
    bool border;
    QColor back; // invalid: transparent
    QColor fore; // invalid: the palette's
};

} // namespace

// Without this declaration QTest::addColumn<Look> and QFETCH could not carry the struct through
// QVariant.
Q_DECLARE_METATYPE(Look)

namespace {

// Qt takes the first installed family in the list, so the same test runs on systems with different
// fonts; bold only switches the weight.
QFont readoutFont(bool bold, qreal points = 8.25)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setPointSizeF(points);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

// Both the reference QLabel and the FormLabel go through here, so any difference in their grabs
// comes from painting, not from setup; vertical centring is always added to the horizontal
// alignment.
void apply(QLabel& label, const Look& look, QSize size)
{
    label.setTextFormat(Qt::PlainText);
    label.setFont(look.font);
    label.setAlignment(look.alignment | Qt::AlignVCenter);
    QPalette palette = label.palette();
    if (look.back.isValid()) {
        palette.setColor(QPalette::Window, look.back);
        // The background is filled only when a colour is given, so an invalid back leaves the
        // label transparent over its parent.
        label.setAutoFillBackground(true);
    }
    if (look.fore.isValid())
        palette.setColor(QPalette::WindowText, look.fore);
    label.setPalette(palette);
    // The one-pixel margins keep the text inside the rectangle the border surrounds, so the QLabel
    // lays it out where the FormLabel must.
    label.setContentsMargins(look.border ? QMargins(1, 1, 1, 1) : QMargins());
    label.resize(size);
}

// What a QLabel paints, with the black border drawn over its edge: one device pixel for each
// whole logical pixel of the ratio.
QImage reference(const QString& text, const Look& look, QSize size)
{
    QLabel label;
    apply(label, look, size);
    label.setText(text);
    QImage image = label.grab().toImage();
    if (look.border) {
        // The border is as thick as the whole part of the ratio, at least 1: ratio 2 gives 2
        // device pixels, 1.5 gives 1.
        const qreal ratio = image.devicePixelRatio();
        const int line = std::max(1, int(ratio));
        // With the ratio at 1 the painter works in device pixels, so the rectangles below land
        // exactly on the image's outer rows and columns; the ratio is put back afterwards.
        image.setDevicePixelRatio(1);
        QPainter painter(&image);
        const QRect box = image.rect();
        painter.fillRect(QRect(0, 0, box.width(), line), Qt::black);
        painter.fillRect(QRect(0, box.height() - line, box.width(), line), Qt::black);
        painter.fillRect(QRect(0, 0, line, box.height()), Qt::black);
        painter.fillRect(QRect(box.width() - line, 0, line, box.height()), Qt::black);
        painter.end();
        image.setDevicePixelRatio(ratio);
    }
    return image;
}

QImage shown(ui::FormLabel& label)
{
    return label.grab().toImage();
}

void setUp(ui::FormLabel& label, const Look& look, QSize size)
{
    apply(label, look, size);
    // The border and the background colour are also set through the FormLabel's own calls, on top
    // of the QLabel settings apply made.
    label.setBorder(look.border);
    if (look.back.isValid())
        label.setBackground(look.back);
}

} // namespace

void TestFormLabel::looksLikeALabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Look>("look");
    QTest::addColumn<QSize>("size");

    const Look decimal{readoutFont(true), Qt::AlignHCenter, true, QColor(255, 0, 0), {}};
    const Look blue{readoutFont(true), Qt::AlignHCenter, true, QColor(0, 0, 255), Qt::white};
    const Look percent{readoutFont(false), Qt::AlignHCenter, true, QColor(255, 128, 128), {}};
    const Look caption{readoutFont(false), Qt::AlignRight, false, {}, {}};
    const Look row{readoutFont(false), Qt::AlignLeft, false, {}, {}};
    const Look title{readoutFont(true, 18), Qt::AlignLeft, false, {}, {}};

    // clang-format off
    QTest::newRow("decimal 0")          << "0"           << decimal  << QSize(89, 17);
    QTest::newRow("decimal 171")        << "171"         << decimal  << QSize(89, 17);
    QTest::newRow("white on blue")      << "240"         << blue     << QSize(89, 17);
    QTest::newRow("hex 0C")             << "0C"          << decimal  << QSize(41, 17);
    QTest::newRow("hex AF")             << "AF"          << decimal  << QSize(41, 17);
    QTest::newRow("percent 100")        << "100"         << percent  << QSize(33, 17);
    QTest::newRow("packed negative")    << "-1"          << decimal  << QSize(145, 17);
    QTest::newRow("packed widest")      << "-2147483648" << decimal  << QSize(145, 17);
    QTest::newRow("html")               << "12ABF0"      << percent  << QSize(81, 17);
    // Put together from its characters, or laid out whole where a pair is kerned.
    QTest::newRow("ones")               << "11111"       << decimal  << QSize(89, 17);
    QTest::newRow("hex letters")        << "7AFCEB"      << percent  << QSize(81, 17);
    QTest::newRow("kerned pairs")       << "AVATAR"      << row      << QSize(60, 17);
    QTest::newRow("kerned, bold")       << "LTAV"        << decimal  << QSize(89, 17);
    QTest::newRow("right-aligned")      << "HTML"        << caption  << QSize(33, 17);
    QTest::newRow("trailing space")     << "a b "        << caption  << QSize(60, 17);
    QTest::newRow("left, transparent")  << "ROSSO"       << row      << QSize(49, 17);
    QTest::newRow("large, tall box")    << "Tinctor"     << title    << QSize(120, 41);
    // The text is wider than the 33-pixel box, so the clipping must match QLabel's.
    QTest::newRow("wider than the box") << "16777215"    << decimal  << QSize(33, 17);
    QTest::newRow("taller than the box") << "Tinctor"    << title    << QSize(120, 15);
    QTest::newRow("two lines")          << "a\nb"        << row      << QSize(49, 40);
    // With no text only the background and the border show.
    QTest::newRow("empty")              << ""            << decimal  << QSize(89, 17);
    // clang-format on
}

void TestFormLabel::looksLikeALabel()
{
    QFETCH(QString, text);
    QFETCH(Look, look);
    QFETCH(QSize, size);

    ui::FormLabel label;
    setUp(label, look, size);
    // The text is set after the look, so the first paint lays out glyphs with the final font and
    // size.
    label.setText(text);
    const QImage want = reference(text, look, size);
    // The first time the text is drawn as it comes, after that from its stored glyphs.
    QCOMPARE(shown(label), want);
    QCOMPARE(shown(label), want);
}

void TestFormLabel::newTextAndFontShowAsNew()
{
    const Look bold{readoutFont(true), Qt::AlignHCenter, true, QColor(0, 255, 0), {}};
    const Look regular{readoutFont(false), Qt::AlignHCenter, true, QColor(0, 255, 0), {}};
    const QSize size(89, 17);
    ui::FormLabel label;
    setUp(label, bold, size);
    label.setText(QStringLiteral("18"));
    // Each later setText or setFont must drop the stored glyphs; the repeated grabs check the
    // freshly stored ones too.
    QCOMPARE(shown(label), reference(QStringLiteral("18"), bold, size));

    label.setText(QStringLiteral("171"));
    QCOMPARE(shown(label), reference(QStringLiteral("171"), bold, size));
    QCOMPARE(shown(label), reference(QStringLiteral("171"), bold, size));

    label.setFont(regular.font);
    QCOMPARE(shown(label), reference(QStringLiteral("171"), regular, size));
    QCOMPARE(shown(label), reference(QStringLiteral("171"), regular, size));

    // Only the alignment changes here, with the same text and font, so the stored glyphs must be
    // placed anew.
    label.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Look right = regular;
    right.alignment = Qt::AlignRight;
    QCOMPARE(shown(label), reference(QStringLiteral("171"), right, size));
}

QTEST_MAIN(TestFormLabel)
#include "tst_formlabel.moc"
