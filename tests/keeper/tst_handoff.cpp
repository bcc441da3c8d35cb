#include "keeper/handoff.h"

#include <QTest>

using namespace tinctor::keeper;

// The keeper's one argument: the server time at which the program took the clipboard. Anything
// but one real time must be refused, for the keeper would then take the clipboard at a time that
// is not the program's.
class TestHandOff final : public QObject {
    Q_OBJECT

private slots:
    void timeOf_data();
    void timeOf();
};

void TestHandOff::timeOf_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<uint>("time");

    QTest::newRow("a time") << QByteArray("123456") << true << 123456u;
    QTest::newRow("one") << QByteArray("1") << true << 1u;
    QTest::newRow("the last 32-bit time") << QByteArray("4294967295") << true << 4294967295u;
    QTest::newRow("past 32 bits") << QByteArray("4294967296") << false << 0u;
    QTest::newRow("CurrentTime") << QByteArray("0") << false << 0u;
    QTest::newRow("empty") << QByteArray() << false << 0u;
    QTest::newRow("signed") << QByteArray("-1") << false << 0u;
    QTest::newRow("plus") << QByteArray("+5") << false << 0u;
    QTest::newRow("space before") << QByteArray(" 5") << false << 0u;
    QTest::newRow("more after") << QByteArray("5 ") << false << 0u;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << false << 0u;
}

void TestHandOff::timeOf()
{
    QFETCH(QByteArray, argument);
    QFETCH(bool, taken);
    QFETCH(uint, time);

    const auto got =
        handoff::timeOf(std::string_view(argument.constData(), std::size_t(argument.size())));
    QCOMPARE(got.has_value(), taken);
    if (taken)
        QCOMPARE(*got, time);
}

QTEST_APPLESS_MAIN(TestHandOff)
#include "tst_handoff.moc"
