/*
 * Table-driven tests of the keeper's text offer and of isUtf8. Each row of answers builds a fresh
 * TextOffer over its text, owned since OwnedSince and limited to a reply size, and sends it one
 * ConversionRequest whose atoms come from the fixed Atoms table. render flattens the Answer into
 * one string of property writes and the notify property, so a row states the whole reply as text.
 * utf8 checks the validator alone over well-formed and malformed byte sequences.
 */
#include "keeper/textoffer.h"

#include <QStringList>
#include <QTest>

#include <cstring>
#include <map>

using namespace tinctor::keeper;

namespace {

// The keeper's ownership time: timed rows are measured from it, and TIMESTAMP answers it as
// [1000].
constexpr Timestamp OwnedSince = 1000;
// 65536 bytes, so that only the sized rows, which pass their own limit, ever hit the reply limit.
constexpr std::size_t Roomy = 1 << 16;

// Atoms as a server might number them, and the names the rows use for them.
const std::map<QString, Atom> Atoms{
    {QStringLiteral("None"), NoAtom},
    {QStringLiteral("PRIMARY"), 1},
    {QStringLiteral("ATOM"), AtomType},
    {QStringLiteral("INTEGER"), IntegerType},
    {QStringLiteral("STRING"), StringType},
    {QStringLiteral("CLIPBOARD"), 300},
    {QStringLiteral("TARGETS"), 301},
    {QStringLiteral("MULTIPLE"), 302},
    {QStringLiteral("TIMESTAMP"), 303},
    {QStringLiteral("ATOM_PAIR"), 304},
    {QStringLiteral("UTF8_STRING"), 305},
    {QStringLiteral("text/plain;charset=utf-8"), 306},
    {QStringLiteral("text/plain"), 307},
    {QStringLiteral("TEXT"), 308},
    {QStringLiteral("COMPOUND_TEXT"), 309},
    {QStringLiteral("image/png"), 400},
    {QStringLiteral("SAVE_TARGETS"), 401},
    {QStringLiteral("P1"), 500},
    {QStringLiteral("P2"), 501},
    {QStringLiteral("P3"), 502},
};

// at() throws on a name missing from the table, so a misspelt row fails instead of sending some
// other atom.
Atom atom(const QString& name)
{
    return Atoms.at(name);
}

// Linear search by value; a number with no name, such as an integer, falls back to its decimal
// text.
QString nameOf(Atom value)
{
    for (const auto& [name, number] : Atoms)
        if (number == value)
            return name;
    return QString::number(value);
}

// The atoms are given in the order OfferAtoms takes them; the numbers come from Atoms, so rows and
// offer agree.
OfferAtoms offerAtoms()
{
    return {atom(QStringLiteral("CLIPBOARD")),
            atom(QStringLiteral("TARGETS")),
            atom(QStringLiteral("MULTIPLE")),
            atom(QStringLiteral("TIMESTAMP")),
            atom(QStringLiteral("ATOM_PAIR")),
            atom(QStringLiteral("UTF8_STRING")),
            atom(QStringLiteral("text/plain;charset=utf-8")),
            atom(QStringLiteral("text/plain")),
            atom(QStringLiteral("TEXT")),
            atom(QStringLiteral("COMPOUND_TEXT"))};
}

// "P1=UTF8_STRING/8 '12ABF0'; ... -> P1": each property written, then the one the SelectionNotify
// names; "refused" for None. 32-bit data is written as names where it holds atoms.
QString render(const Answer& answer)
{
    // A refusal that still writes properties renders differently from a plain refusal, so no row
    // can pass with it.
    if (answer.refused())
        return answer.writes.empty() ? QStringLiteral("refused")
                                     : QStringLiteral("refused, yet writes");
    QStringList writes;
    for (const PropertyWrite& write : answer.writes) {
        QString data;
        if (write.format == 32) {
            QStringList values;
            // Each whole 4-byte group is one value in native byte order; trailing bytes short of
            // four are not shown.
            for (std::size_t at = 0; at + 4 <= write.data.size(); at += 4) {
                Atom value = 0;
                std::memcpy(&value, write.data.data() + at, 4);
                // INTEGER data is shown as numbers, so TIMESTAMP's 1000 renders as [1000] even
                // where a number might match a named atom.
                values << (write.type == IntegerType ? QString::number(value) : nameOf(value));
            }
            data = QLatin1Char('[') + values.join(QLatin1Char(' ')) + QLatin1Char(']');
        } else {
            const QByteArray bytes(write.data.data(), static_cast<qsizetype>(write.data.size()));
            // Space and ';' stay literal, letters and digits too, and other bytes become %XX: the
            // bytes 63 61 66 E9 render as 'caf%E9'.
            data = QLatin1Char('\'') + QString::fromLatin1(bytes.toPercentEncoding(" ;")) +
                   QLatin1Char('\'');
        }
        writes << QStringLiteral("%1=%2/%3 %4")
                      .arg(nameOf(write.property), nameOf(write.type))
                      .arg(write.format)
                      .arg(data);
    }
    // Writes appear in the order the answer made them, joined by "; ", then " -> " and the
    // property the SelectionNotify names.
    return writes.join(QStringLiteral("; ")) + QStringLiteral(" -> ") +
           nameOf(answer.notifyProperty);
}

} // namespace

// What the keeper answers each request that the selection protocol allows a requestor to make.
class TestTextOffer final : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void utf8_data();
    void utf8();
};

void TestTextOffer::answers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("property");
    QTest::addColumn<uint>("time");
    QTest::addColumn<QStringList>("pairs"); // MULTIPLE's list; "unreadable" when it cannot be read
    // The most bytes one reply may carry.
    QTest::addColumn<qulonglong>("largest");
    QTest::addColumn<QString>("expected");

    const QByteArray hex("12ABF0");
    const QString clipboard = QStringLiteral("CLIPBOARD");
    const QString p1 = QStringLiteral("P1");
    const QStringList none;
    // Common rows: CLIPBOARD, CurrentTime, no MULTIPLE pairs and the roomy limit.
    const auto row = [&](const char* name, const QByteArray& text, const QString& target,
                         const QString& property, const char* expected) {
        // CurrentTime is accepted here, while the timed rows refuse a real time before OwnedSince.
        QTest::newRow(name) << text << clipboard << target << property << uint(CurrentTime) << none
                            << qulonglong(Roomy) << QString::fromUtf8(expected);
    };

    // Target negotiation: what an ASCII text offers, and each offer taken.
    row("targets", hex, QStringLiteral("TARGETS"), p1,
        "P1=ATOM/32 [TARGETS TIMESTAMP MULTIPLE UTF8_STRING text/plain;charset=utf-8 TEXT "
        "text/plain STRING COMPOUND_TEXT] -> P1");
    row("utf8", hex, QStringLiteral("UTF8_STRING"), p1, "P1=UTF8_STRING/8 '12ABF0' -> P1");
    row("mime utf8", hex, QStringLiteral("text/plain;charset=utf-8"), p1,
        "P1=text/plain;charset=utf-8/8 '12ABF0' -> P1");
    row("mime ascii", hex, QStringLiteral("text/plain"), p1, "P1=text/plain/8 '12ABF0' -> P1");
    row("string", hex, QStringLiteral("STRING"), p1, "P1=STRING/8 '12ABF0' -> P1");
    row("compound text", hex, QStringLiteral("COMPOUND_TEXT"), p1,
        "P1=COMPOUND_TEXT/8 '12ABF0' -> P1");
    // TEXT is answered as STRING when the text fits it, and as UTF8_STRING for text beyond
    // Latin-1.
    row("text", hex, QStringLiteral("TEXT"), p1, "P1=STRING/8 '12ABF0' -> P1");
    row("timestamp", hex, QStringLiteral("TIMESTAMP"), p1, "P1=INTEGER/32 [1000] -> P1");
    row("unknown target", hex, QStringLiteral("image/png"), p1, "refused");
    // SAVE_TARGETS is refused, like any target not offered.
    row("save targets is a manager's", hex, QStringLiteral("SAVE_TARGETS"), p1, "refused");
    // Empty text is still delivered, as zero bytes, not refused.
    row("empty text", "", QStringLiteral("UTF8_STRING"), p1, "P1=UTF8_STRING/8 '' -> P1");
    // A client older than ICCCM 2.0 names no property: the target is the property.
    row("no property", hex, QStringLiteral("UTF8_STRING"), QStringLiteral("None"),
        "UTF8_STRING=UTF8_STRING/8 '12ABF0' -> UTF8_STRING");
    row("no property, targets", hex, QStringLiteral("TARGETS"), QStringLiteral("None"),
        "TARGETS=ATOM/32 [TARGETS TIMESTAMP MULTIPLE UTF8_STRING text/plain;charset=utf-8 TEXT "
        "text/plain STRING COMPOUND_TEXT] -> TARGETS");

    // Text beyond ASCII: text/plain has no charset to say so; STRING holds Latin-1 only.
    const QByteArray cafe("caf\xc3\xa9");
    // é fits Latin-1, so only text/plain leaves the list; STRING and COMPOUND_TEXT stay.
    row("latin-1 targets", cafe, QStringLiteral("TARGETS"), p1,
        "P1=ATOM/32 [TARGETS TIMESTAMP MULTIPLE UTF8_STRING text/plain;charset=utf-8 TEXT "
        "STRING COMPOUND_TEXT] -> P1");
    // STRING converts the two UTF-8 bytes of é to the single Latin-1 byte E9.
    row("latin-1 as string", cafe, QStringLiteral("STRING"), p1, "P1=STRING/8 'caf%E9' -> P1");
    row("latin-1 as utf8", cafe, QStringLiteral("UTF8_STRING"), p1,
        "P1=UTF8_STRING/8 'caf%C3%A9' -> P1");
    row("latin-1 not as ascii", cafe, QStringLiteral("text/plain"), p1, "refused");
    const QByteArray euro("\xe2\x82\xac"
                          "5");
    // The euro sign is beyond Latin-1, so STRING, COMPOUND_TEXT and text/plain all leave the list.
    row("unicode targets", euro, QStringLiteral("TARGETS"), p1,
        "P1=ATOM/32 [TARGETS TIMESTAMP MULTIPLE UTF8_STRING text/plain;charset=utf-8 TEXT] "
        "-> P1");
    row("unicode not as string", euro, QStringLiteral("STRING"), p1, "refused");
    row("unicode not as compound text", euro, QStringLiteral("COMPOUND_TEXT"), p1, "refused");
    row("unicode text", euro, QStringLiteral("TEXT"), p1, "P1=UTF8_STRING/8 '%E2%82%AC5' -> P1");
    // Carriage return is refused as STRING, while tab and newline are allowed.
    row("control character not as string", "a\rb", QStringLiteral("STRING"), p1, "refused");
    row("tab and newline as string", "a\tb\n", QStringLiteral("STRING"), p1,
        "P1=STRING/8 'a%09b%0A' -> P1");

    // Only the one selection, and only from the time the keeper took it.
    const auto timed = [&](const char* name, const QString& selection, uint time,
                           const char* expected) {
        QTest::newRow(name) << hex << selection << QStringLiteral("UTF8_STRING") << p1 << time
                            << none << qulonglong(Roomy) << QString::fromUtf8(expected);
    };
    // Another selection is refused even with CurrentTime.
    timed("primary", QStringLiteral("PRIMARY"), CurrentTime, "refused");
    timed("before the keeper", clipboard, OwnedSince - 1, "refused");
    timed("when the keeper took it", clipboard, OwnedSince, "P1=UTF8_STRING/8 '12ABF0' -> P1");
    timed("later", clipboard, OwnedSince + 5000, "P1=UTF8_STRING/8 '12ABF0' -> P1");
    // The server's clock wraps after 49.7 days: half its range before ownership is the past.
    timed("the past across the wrap", clipboard, OwnedSince - 0x7FFFFFFFu, "refused");
    timed("the future across the wrap", clipboard, OwnedSince + 0x80000000u - 1,
          "P1=UTF8_STRING/8 '12ABF0' -> P1");

    // MULTIPLE: each pair converted in place; a pair that fails gets None for its property.
    const auto multiple = [&](const char* name, const QString& property, const QStringList& pairs,
                              const char* expected) {
        QTest::newRow(name) << hex << clipboard << QStringLiteral("MULTIPLE") << property
                            << uint(CurrentTime) << pairs << qulonglong(Roomy)
                            << QString::fromUtf8(expected);
    };
    // UTF8_STRING is written to P2 and TIMESTAMP to P3, while image/png fails and its property
    // becomes None; the rewritten pair list is written to P1 last.
    multiple("multiple", p1,
             {QStringLiteral("UTF8_STRING"), QStringLiteral("P2"), QStringLiteral("image/png"),
              QStringLiteral("P3"), QStringLiteral("TIMESTAMP"), QStringLiteral("P3")},
             "P2=UTF8_STRING/8 '12ABF0'; P3=INTEGER/32 [1000]; "
             "P1=ATOM_PAIR/32 [UTF8_STRING P2 image/png None TIMESTAMP P3] -> P1");
    // A MULTIPLE nested in a pair gets None, so it is not converted.
    multiple("multiple within multiple", p1,
             {QStringLiteral("MULTIPLE"), QStringLiteral("P2"), QStringLiteral("STRING"),
              QStringLiteral("P3")},
             "P3=STRING/8 '12ABF0'; P1=ATOM_PAIR/32 [MULTIPLE None STRING P3] -> P1");
    // A pair with no property gets no write, unlike a top-level request, where the target names
    // the property.
    multiple("multiple pair without property", p1,
             {QStringLiteral("UTF8_STRING"), QStringLiteral("None")},
             "P1=ATOM_PAIR/32 [UTF8_STRING None] -> P1");
    // MULTIPLE needs a property to answer in, so without one it is refused.
    multiple("multiple without property", QStringLiteral("None"),
             {QStringLiteral("UTF8_STRING"), QStringLiteral("P2")}, "refused");
    // The keeper refuses when it has no pair list, when the list is empty, and when the list has
    // an odd count.
    multiple("multiple unreadable", p1, {QStringLiteral("unreadable")}, "refused");
    multiple("multiple empty", p1, {}, "refused");
    multiple("multiple odd", p1, {QStringLiteral("UTF8_STRING")}, "refused");

    // No incremental transfers: what one request cannot carry is refused.
    const auto sized = [&](const char* name, const QString& target, qulonglong largest,
                           const char* expected) {
        QTest::newRow(name) << hex << clipboard << target << p1 << uint(CurrentTime) << none
                            << largest << QString::fromUtf8(expected);
    };
    // The 6 bytes of "12ABF0" fit a limit of exactly 6; a limit of 5 refuses them.
    sized("text fits exactly", QStringLiteral("UTF8_STRING"), 6, "P1=UTF8_STRING/8 '12ABF0' -> P1");
    sized("text too long", QStringLiteral("UTF8_STRING"), 5, "refused");
    // Nine 4-byte atoms make 36 bytes, over a limit of 35.
    sized("targets too long", QStringLiteral("TARGETS"), 35, "refused");
}

void TestTextOffer::answers()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, selection);
    QFETCH(QString, target);
    QFETCH(QString, property);
    QFETCH(uint, time);
    QFETCH(QStringList, pairs);
    QFETCH(qulonglong, largest);
    QFETCH(QString, expected);

    // A fresh offer per row, so no row depends on another.
    const TextOffer offer(offerAtoms(), text.toStdString(), OwnedSince, largest);
    ConversionRequest request{atom(selection), atom(target), atom(property), time};
    // Only MULTIPLE rows get a pair list; for the "unreadable" row the optional stays disengaged,
    // while an empty QStringList gives an engaged, empty list.
    if (target == QStringLiteral("MULTIPLE") &&
        pairs != QStringList{QStringLiteral("unreadable")}) {
        request.multiplePairs.emplace();
        for (const QString& name : pairs)
            request.multiplePairs->push_back(atom(name));
    }
    QCOMPARE(render(offer.answer(request)), expected);
}

// Rows cover each sequence length, the U+10FFFF boundary, overlong forms, a surrogate, stray or
// cut continuations and a lone Latin-1 byte.
void TestTextOffer::utf8_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("wellFormed");

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ascii") << QByteArray("18-171-240") << true;
    QTest::newRow("two to four bytes")
        << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xa8") << true;
    // F4 8F BF BF is U+10FFFF, the last code point; the next row's F4 90 80 80 lies just beyond
    // it.
    QTest::newRow("last code point") << QByteArray("\xf4\x8f\xbf\xbf") << true;
    QTest::newRow("past the last code point") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << false;
    // ED A0 80 would encode U+D800, a surrogate, which UTF-8 may not carry.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("lone continuation") << QByteArray("a\x80") << false;
    QTest::newRow("cut short") << QByteArray("\xe2\x82") << false;
    QTest::newRow("lead then ascii") << QByteArray("\xc3"
                                                   "a")
                                     << false;
    QTest::newRow("latin-1 byte") << QByteArray("caf\xe9") << false;
}

void TestTextOffer::utf8()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, wellFormed);
    QCOMPARE(isUtf8(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))),
             wellFormed);
}

// No QApplication is made, since nothing here needs widgets or an event loop.
QTEST_APPLESS_MAIN(TestTextOffer)
#include "tst_textoffer.moc"
