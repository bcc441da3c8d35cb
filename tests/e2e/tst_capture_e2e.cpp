#include "tinctordriver.h"
#include "xsession.h"

#include <QTest>

using namespace tinctor::e2e;

namespace {

constexpr QSize Screen{1280, 1024};

} // namespace

// Live capture in the real program on a real X server: the swatch and the readouts follow the
// exact pixel under the pointer, at the toolkit's scale 1 and 2.
class TestCaptureE2E final : public QObject {
    Q_OBJECT

private slots:
    void followsThePixelUnderThePointer_data();
    void followsThePixelUnderThePointer();
    void solidColourReadouts();
};

void TestCaptureE2E::followsThePixelUnderThePointer_data()
{
    QTest::addColumn<QString>("scale");
    QTest::newRow("scale 1") << "1";
    QTest::newRow("scale 2") << "2";
}

void TestCaptureE2E::followsThePixelUnderThePointer()
{
    QFETCH(QString, scale);
    XSession session({Screen, true});
    QVERIFY2(session.isReady(), qPrintable(session.errorString()));
    QVERIFY(session.paintRootColumns());
    ClientOptions options;
    options.environment = {QStringLiteral("QT_SCALE_FACTOR=") + scale};
    TinctorDriver tinctor(session, options);
    QVERIFY2(tinctor.isReady(), qPrintable(tinctor.errorString()));
    QVERIFY(tinctor.startCapture());

    // Corners away from the window, on even and odd columns, twice over.
    const struct {
        QPoint place;
        QColor colour;
        QByteArray html;
    } places[] = {
        {{100, 100}, Qt::red, "FF0000"},
        {{101, 100}, Qt::blue, "0000FF"},
        {{1201, 900}, Qt::blue, "0000FF"},
        {{1200, 901}, Qt::red, "FF0000"},
    };
    for (const auto& [place, colour, html] : places) {
        QVERIFY(session.movePointer(place));
        QVERIFY2(tinctor.waitForCaptureSwatch(colour),
                 qPrintable(QStringLiteral("swatch at %1,%2 shows %3")
                                .arg(place.x())
                                .arg(place.y())
                                .arg(tinctor.captureSwatch().name())));
        // Capture stays on: the copy menu opens over the pointer, and copies what lay there.
        QCOMPARE(tinctor.copy(TinctorDriver::Copy::Html), std::optional<QByteArray>(html));
    }
    QCOMPARE(tinctor.process().state(), QProcess::Running);
}

void TestCaptureE2E::solidColourReadouts()
{
    XSession session({Screen, true});
    QVERIFY2(session.isReady(), qPrintable(session.errorString()));
    QVERIFY(session.paintRoot(QStringLiteral("#12abf0")));
    TinctorDriver tinctor(session);
    QVERIFY2(tinctor.isReady(), qPrintable(tinctor.errorString()));
    QVERIFY(tinctor.startCapture());
    QVERIFY(session.movePointer({20, 20}));
    QVERIFY(tinctor.waitForCaptureSwatch(QColor(0x12, 0xab, 0xf0)));
    QVERIFY(tinctor.keys(QStringLiteral("alt+d")));

    using Copy = TinctorDriver::Copy;
    QCOMPARE(tinctor.copy(Copy::Rgb), std::optional<QByteArray>("18-171-240"));
    QCOMPARE(tinctor.copy(Copy::Hex), std::optional<QByteArray>("12-AB-F0"));
    QCOMPARE(tinctor.copy(Copy::Percent), std::optional<QByteArray>("7-67-94"));
    QCOMPARE(tinctor.copy(Copy::Packed), std::optional<QByteArray>("15772434"));
    QCOMPARE(tinctor.copy(Copy::Html), std::optional<QByteArray>("12ABF0"));

    // Switched off, the panel keeps the last sample whatever the pointer is over now. The copy
    // menu is the proof: with capture on, opening it reads the pixel under the pointer (black
    // now) before it copies; switched off, it copies what the panel kept. (The clipboard holds
    // the HTML code, so this copy shows as a change.)
    QVERIFY(session.paintRoot(QStringLiteral("#000000")));
    QVERIFY(session.movePointer({30, 30}));
    QCOMPARE(tinctor.copy(Copy::Rgb), std::optional<QByteArray>("18-171-240"));
    QCOMPARE(tinctor.captureSwatch(), QColor(0x12, 0xab, 0xf0));
}

QTEST_GUILESS_MAIN(TestCaptureE2E)
#include "tst_capture_e2e.moc"
