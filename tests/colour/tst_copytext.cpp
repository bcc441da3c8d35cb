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
    QCOMPARE(CopyText({"18", "171", "240"}), "18-171-240");
    QCOMPARE(CopyText({"12", "AB", "F0"}), "12-AB-F0");
    QCOMPARE(CopyText({"00", "00", "00"}), "00-00-00");
    QCOMPARE(CopyText({"A", "0", "FF"}), "A-0-FF");
    QCOMPARE(CopyText({"15772434"}), "15772434");
    QCOMPARE(CopyText({"-1"}), "-1");
    QCOMPARE(CopyText({"", "", ""}), "--");
    QCOMPARE(CopyText({" a", "b ", "c"}), " a-b -c");
}

QTEST_APPLESS_MAIN(TestCopyText)
#include "tst_copytext.moc"
