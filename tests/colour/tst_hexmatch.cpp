/*
 * Checks how a typed answer is read as a channel value. valueNamedBy must turn one or two hex
 * digits, in either case, into 0–255 and refuse anything else. hexAnswerMatches must be true for
 * exactly the value valueNamedBy names and for no other. The table rows drive both checks, and the
 * second test walks all 256 values through the hex forms textforms produces.
 */
#include "colour/hexmatch.h"
#include "colour/textforms.h"

#include <QTest>

#include <string>

using namespace tinctor;

class TestHexMatch final : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void everyValueHasExactlyItsOwnSpellings();
};

void TestHexMatch::answers_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("value"); // -1: names no value

    // Three-digit texts name no value even when their number fits a byte, as "0FF" and "000" show.
    const std::pair<const char*, int> cases[] = {
        {"AA", 170}, {"AB", 171}, {"AC", 172}, // the prompts' default answers
        {"00", 0},   {"0", 0},    {"A", 10},   {"0A", 10},  {"0a", 10},  {"a", 10},
        {"ff", 255}, {"FF", 255}, {"fF", 255}, {"05", 5},   {"5", 5},    {"10", 16},
        {"0FF", -1}, {"G1", -1},  {" FF", -1}, {"FF ", -1}, {"", -1},    {"000", -1},
        {"100", -1}, {"-1", -1},  {"+F", -1},  {"0x1", -1}, {"F F", -1}, {"00A", -1},
    };
    for (const auto& [answer, value] : cases)
        QTest::addRow("\"%s\"", answer) << QByteArray(answer) << value;
    // Bytes of other alphabets never match, whatever upper-casing would do to them.
    QTest::newRow("latin-1 y with diaeresis") << QByteArray("\xC3\xBF") << -1;
    QTest::newRow("fullwidth A") << QByteArray("\xEF\xBC\xA1") << -1;
    QTest::newRow("embedded NUL") << QByteArray("F\0F", 3) << -1;
}

void TestHexMatch::answers()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, value);
    const std::string_view text(answer.constData(), std::size_t(answer.size()));
    const std::optional<int> named = valueNamedBy(text);
    QCOMPARE(named.value_or(-1), value);
    // All 256 values are tried, so an answer matches only the value it names, and a -1 row matches
    // none.
    for (int v = 0; v <= 255; ++v)
        QCOMPARE(hexAnswerMatches(text, v), v == value);
}

void TestHexMatch::everyValueHasExactlyItsOwnSpellings()
{
    for (int v = 0; v <= 255; ++v) {
        const std::string digits(hexText(v).view());
        std::string lower = digits;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        QCOMPARE(valueNamedBy(digits), std::optional<int>(v));
        QCOMPARE(valueNamedBy(lower), std::optional<int>(v));
        QCOMPARE(valueNamedBy(std::string(hexPair(v).view())), std::optional<int>(v));
        // WORKAROUND: GCC 12 at -O3 (the Windows build) takes "0" + std::string for an
        // overlapping copy (-Wrestrict, a false alarm): the text is built up instead.
        std::string padded = "0";
        padded += hexPair(v).view();
        QVERIFY(!hexAnswerMatches(padded, v));
    }
    // Values outside 0–255 match nothing, not even "100", whose hex value is 256.
    QVERIFY(!hexAnswerMatches("0", -1));
    QVERIFY(!hexAnswerMatches("100", 256));
}

QTEST_APPLESS_MAIN(TestHexMatch)
#include "tst_hexmatch.moc"
