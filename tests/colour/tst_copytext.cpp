/*
 * Checks that copyText joins the captions with a hyphen between each pair and adds nothing else: a
 * single caption comes out alone, and empty captions still keep their separators, so three empties
 * give two hyphens.
 */
#include "colour/copytext.h"

#include <QTest>

using namespace tinctor;

class TestCopyText final : public QObject {
    Q_OBJECT

private slots:
    void texts();
};

void TestCopyText::texts()
{
    // Captions are taken as they stand: nothing trimmed, padded or re-cased.
    QCOMPARE(copyText({"18", "171", "240"}), "18-171-240");
    QCOMPARE(copyText({"12", "AB", "F0"}), "12-AB-F0");
    QCOMPARE(copyText({"00", "00", "00"}), "00-00-00");
    QCOMPARE(copyText({"A", "0", "FF"}), "A-0-FF");
    QCOMPARE(copyText({"15772434"}), "15772434");
    QCOMPARE(copyText({"-1"}), "-1");
    QCOMPARE(copyText({"", "", ""}), "--");
    QCOMPARE(copyText({" a", "b ", "c"}), " a-b -c");
}

QTEST_APPLESS_MAIN(TestCopyText)
#include "tst_copytext.moc"
