/*
 * Checks the text readouts for sampled and composed colours, both against hand-worked rows and
 * against every 24-bit colour. A sample packs red in the low byte, green above it and blue above
 * that, so 18/171/240 gives 15772434. captureReadouts turns a sample into decimal, hex and percent
 * texts per channel, a red-first html string, a blue-first colour text and the packed number.
 * compositionReadouts gives the moved channel's own texts plus the whole colour's packed, html and
 * swatch forms. Percentages are v × 100/255 truncated.
 */
#include "colour/readouts.h"
#include "colour/textforms.h"

#include <QTest>

#include <algorithm>
#include <charconv>
#include <future>
#include <string_view>
#include <thread>
#include <vector>

using namespace tinctor;

namespace {

// Converts as Latin-1 with an explicit length, so the text needs no terminator and each byte
// becomes one character.
QString str(const ShortText& text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Puts commas between the three channel texts, matching the decimal, hex and percent columns of
// the data rows.
QString joined(const std::array<ShortText, 3>& texts)
{
    return str(texts[0]) + u',' + str(texts[1]) + u',' + str(texts[2]);
}

// Reads a text back as a number in the given base; -999 for anything that is not wholly one.
long long parsed(std::string_view text, int base = 10)
{
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // A parse error and leftover characters both give -999, so an empty text or "12a" never
    // passes. No colour in 0–16777215 can equal -999 in the every-colour check.
    return (error == std::errc() && end == text.data() + text.size()) ? value : -999;
}

} // namespace

class TestReadouts final : public QObject {
    Q_OBJECT

private slots:
    void captureTexts_data();
    void captureTexts();
    void percent_data();
    void percent();
    void percentEqualsSinglePrecisionProduct();
    void everyColourReadsBack();
    void compositionTexts_data();
    void compositionTexts();
    void hexForms_data();
    void hexForms();
};

void TestReadouts::captureTexts_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<QString>("colourText");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("packed");

    QTest::newRow("black") << 0 << "000000"
                           << "0,0,0"
                           << "00,00,00"
                           << "0,0,0"
                           << "000000"
                           << "0";
    QTest::newRow("white") << 16777215 << "FFFFFF"
                           << "255,255,255"
                           << "FF,FF,FF"
                           << "100,100,100"
                           << "FFFFFF"
                           << "16777215";
    // 255 fills only the low byte, so red is 255. colourText puts blue first, which gives 0000FF,
    // while html reads FF0000.
    QTest::newRow("pure red") << 255 << "0000FF"
                              << "255,0,0"
                              << "FF,00,00"
                              << "100,0,0"
                              << "FF0000"
                              << "255";
    QTest::newRow("pure blue") << 16711680 << "FF0000"
                               << "0,0,255"
                               << "00,00,FF"
                               << "0,0,100"
                               << "0000FF"
                               << "16711680";
    // 658188 is 0x0A0B0C, so red is 0x0C = 12, green 11 and blue 10. The percents are 1200/255 =
    // 4.7 → 4, 4.3 → 4 and 3.9 → 3.
    QTest::newRow("12/11/10: no leading zeros in decimal, kept in hex") << 658188 << "0A0B0C"
                                                                        << "12,11,10"
                                                                        << "0C,0B,0A"
                                                                        << "4,4,3"
                                                                        << "0C0B0A"
                                                                        << "658188";
    // 18 + 171×256 + 240×65536 = 15772434. The percents 7.06, 67.06 and 94.1 truncate to 7, 67 and
    // 94.
    QTest::newRow("18/171/240") << 15772434 << "F0AB12"
                                << "18,171,240"
                                << "12,AB,F0"
                                << "7,67,94"
                                << "12ABF0"
                                << "15772434";
    // -1 has every bit set, so each low byte is 255 and the channels read as white, while packed
    // keeps the signed value.
    QTest::newRow("failed read reads as white, packed -1") << -1 << "FFFFFF"
                                                           << "255,255,255"
                                                           << "FF,FF,FF"
                                                           << "100,100,100"
                                                           << "FFFFFF"
                                                           << "-1";
    // 0x7F123456 is 2131899478. Only the low 24 bits give channels: red 0x56 = 86, green 0x34 = 52
    // and blue 0x12 = 18, whose percents 33.7, 20.4 and 7.06 truncate to 33, 20 and 7. The top
    // byte shows only in packed.
    QTest::newRow("high bits reach only the packed number") << int(0x7F123456) << "123456"
                                                            << "86,52,18"
                                                            << "56,34,12"
                                                            << "33,20,7"
                                                            << "563412"
                                                            << "2131899478";
    // 0x80000000 has all three low bytes zero, so the channels are black. As an int it is the most
    // negative value, and packed prints it with its sign.
    QTest::newRow("most negative sample") << int(0x80000000) << "000000"
                                          << "0,0,0"
                                          << "00,00,00"
                                          << "0,0,0"
                                          << "000000"
                                          << "-2147483648";
}

// Each readout gets its own QTEST, so a failure names the text that differs.
void TestReadouts::captureTexts()
{
    QFETCH(int, sample);
    const CaptureTexts texts = captureReadouts(sample);
    QTEST(str(texts.colourText), "colourText");
    QTEST(joined(texts.decimal), "decimal");
    QTEST(joined(texts.hex), "hex");
    QTEST(joined(texts.percent), "percent");
    QTEST(str(texts.html), "html");
    QTEST(str(texts.packed), "packed");
}

void TestReadouts::percent_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("percent");
    // Truncated, never rounded up; exact multiples of 2.55 give their whole value.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},    {1, "0"},     {2, "0"},   {3, "1"},    {127, "49"}, {128, "50"},
        {254, "99"}, {255, "100"}, {51, "20"}, {102, "40"}, {153, "60"}, {204, "80"},
    };
    // Worked values: 3 gives 1.18 → 1, 127 gives 49.8 → 49 and 128 gives 50.2 → 50. For 51, 102,
    // 153 and 204 the exact result is whole, so a quotient rounded low would show one less.
    for (const auto& [value, percent] : cases)
        QTest::addRow("%d", value) << value << percent;
}

void TestReadouts::percent()
{
    QFETCH(int, value);
    QFETCH(QString, percent);
    // The capture panel and the composition panel show the same percentage for a channel.
    QCOMPARE(str(captureReadouts(packColour(value, 0, 0)).percent[0]), percent);
    QCOMPARE(str(captureReadouts(packColour(0, 0, value)).percent[2]), percent);
    QCOMPARE(str(compositionReadouts({0, value, 0}, 1).percent), percent);
}

void TestReadouts::percentEqualsSinglePrecisionProduct()
{
    // The readout is defined as the whole part of v times 100/255 taken in single precision,
    // which lies a little above the true quotient; the integer form must agree for every v.
    const float quotient = 100.0f / 255.0f;
    for (int v = 0; v <= 255; ++v) {
        // The float quotient is widened to double before the multiply, so the single-precision
        // rounding is only in 100/255 itself. The cast then truncates toward zero.
        const auto product = static_cast<long long>(static_cast<double>(quotient) * v);
        QCOMPARE(percentOf(v), int(product));
    }
}

void TestReadouts::everyColourReadsBack()
{
    // Each channel value's texts, made with the toolkit's own number formatting.
    struct Expected {
        QByteArray decimal, pair, percent;
    };
    // The percentage is the single-precision product the readout is defined by, which
    // percentEqualsSinglePrecisionProduct holds the library's integer form to.
    const float quotient = 100.0f / 255.0f;
    // Indexed by channel value, each entry holds the decimal text, the two-digit upper-case hex
    // pair and the percentage.
    std::array<Expected, 256> expected;
    for (int v = 0; v <= 255; ++v)
        expected[std::size_t(v)] = {
            QByteArray::number(v), QByteArray::number(v, 16).toUpper().rightJustified(2, '0'),
            QByteArray::number(static_cast<long long>(static_cast<double>(quotient) * v))};
    // Compares the bytes exactly, so a readout with an extra character or lower-case digits fails.
    auto is = [](const ShortText& text, const QByteArray& want) {
        return text.view() == std::string_view(want.constData(), std::size_t(want.size()));
    };
    // True for a six-character text made of the three given pairs in the order passed. html is
    // checked red-green-blue and colourText blue-green-red.
    auto pairsAre = [](const ShortText& text, const Expected& a, const Expected& b,
                       const Expected& c) {
        const std::string_view v = text.view();
        return v.size() == 6 && v.substr(0, 2) == a.pair.constData() &&
               v.substr(2, 2) == b.pair.constData() && v.substr(4, 2) == c.pair.constData();
    };

    // A colour reads back when every readout matches the table and its packed text parses back to
    // the colour itself.
    auto readsBack = [&](SampledColour colour) {
        const CaptureTexts t = captureReadouts(colour);
        const Expected& r = expected[std::size_t(redOf(colour))];
        const Expected& g = expected[std::size_t(greenOf(colour))];
        const Expected& b = expected[std::size_t(blueOf(colour))];
        return is(t.decimal[0], r.decimal) && is(t.decimal[1], g.decimal) &&
               is(t.decimal[2], b.decimal) && is(t.hex[0], r.pair) && is(t.hex[1], g.pair) &&
               is(t.hex[2], b.pair) && is(t.percent[0], r.percent) && is(t.percent[1], g.percent) &&
               is(t.percent[2], b.percent) && pairsAre(t.html, r, g, b) &&
               pairsAre(t.colourText, b, g, r) && parsed(t.packed.view()) == colour;
    };
    // The first colour of [from, to) that does not read back, or -1.
    auto firstFault = [&](SampledColour from, SampledColour to) {
        for (SampledColour colour = from; colour < to; ++colour)
            if (!readsBack(colour))
                return colour;
        return SampledColour(-1);
    };
    // Every colour, in as many slices as the machine has cores: the library is checked as the
    // build made it, unoptimised in a debug build.
    constexpr SampledColour Colours = 0x1000000;
    // At least two slices, even when hardware_concurrency reports 0 or 1.
    const auto slices =
        static_cast<SampledColour>(std::max(2U, std::thread::hardware_concurrency()));
    std::vector<std::future<SampledColour>> faults;
    // Each slice covers Colours / slices values, and the last one runs on to Colours so the
    // division's remainder is not skipped. With 3 slices, each holds 5592405 colours and the last
    // ends at 16777216.
    for (SampledColour i = 0; i < slices; ++i)
        faults.push_back(std::async(std::launch::async, firstFault, Colours / slices * i,
                                    i + 1 == slices ? Colours : Colours / slices * (i + 1)));
    // Each future is waited on in turn. A value other than -1 is the first failing colour in that
    // slice.
    for (auto& fault : faults)
        QCOMPARE(fault.get(), -1);
}

void TestReadouts::compositionTexts_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::addColumn<int>("changed");
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("packed");
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("swatch");

    // The swatch is the packed number: red + 256 x green + 65536 x blue, worked out by hand.
    QTest::newRow("red 255, red moved") << 255 << 0 << 0 << 0 << "255"
                                        << "FF"
                                        << "100"
                                        << "255"
                                        << "FF0000" << 255;
    // Only the moved channel's own texts follow it. Here green is 0, so decimal, hex and percent
    // read 0, while packed, html and swatch still show the whole colour.
    QTest::newRow("red 255, green moved") << 255 << 0 << 0 << 1 << "0"
                                          << "0"
                                          << "0"
                                          << "255"
                                          << "FF0000" << 255;
    // 1 + 2×256 + 3×65536 = 197121, and blue 3 gives 300/255 = 1.18 → 1.
    QTest::newRow("1/2/3, blue moved") << 1 << 2 << 3 << 2 << "3"
                                       << "3"
                                       << "1"
                                       << "197121"
                                       << "010203" << 197121;
    QTest::newRow("18/171/240, green moved") << 18 << 171 << 240 << 1 << "171"
                                             << "AB"
                                             << "67"
                                             << "15772434"
                                             << "12ABF0" << 15772434;
    QTest::newRow("white") << 255 << 255 << 255 << 2 << "255"
                           << "FF"
                           << "100"
                           << "16777215"
                           << "FFFFFF" << 16777215;
    // The channel hex is not padded (10 shows as A), while html keeps two digits per channel.
    QTest::newRow("only red to 10") << 10 << 0 << 0 << 0 << "10"
                                    << "A"
                                    << "3"
                                    << "10"
                                    << "0A0000" << 10;
    QTest::newRow("only blue to 1") << 0 << 0 << 1 << 2 << "1"
                                    << "1"
                                    << "0"
                                    << "65536"
                                    << "000001" << 65536;
    QTest::newRow("only green to 255") << 0 << 255 << 0 << 1 << "255"
                                       << "FF"
                                       << "100"
                                       << "65280"
                                       << "00FF00" << 65280;
}

void TestReadouts::compositionTexts()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QFETCH(int, changed);
    // changed is the index of the moved channel: 0 red, 1 green, 2 blue.
    const CompositionTexts texts = compositionReadouts({red, green, blue}, changed);
    QTEST(str(texts.decimal), "decimal");
    QTEST(str(texts.hex), "hex");
    QTEST(str(texts.percent), "percent");
    QTEST(str(texts.packed), "packed");
    QTEST(str(texts.html), "html");
    QTEST(texts.swatch, "swatch");
}

void TestReadouts::hexForms_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("short");
    QTest::addColumn<QString>("pair");
    const std::tuple<int, const char*, const char*> cases[] = {
        {0, "0", "00"},   {9, "9", "09"},    {10, "A", "0A"},   {15, "F", "0F"},
        {16, "10", "10"}, {171, "AB", "AB"}, {255, "FF", "FF"},
    };
    // The rows sit around the one-to-two-digit boundary: 9 and 15 pad to 09 and 0F, and 16 is 10
    // in both forms.
    for (const auto& [value, shortForm, pair] : cases)
        QTest::addRow("%d", value) << value << shortForm << pair;
}

void TestReadouts::hexForms()
{
    QFETCH(int, value);
    QTEST(str(hexText(value)), "short");
    QTEST(str(hexPair(value)), "pair");
}

QTEST_APPLESS_MAIN(TestReadouts)
#include "tst_readouts.moc"
