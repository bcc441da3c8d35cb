#include "tinctordriver.h"
#include "xsession.h"

#include "pixelboxes.h"

#include "ui/form/formbuilder.h"
#include "ui/form/swatch.h"
#include "ui/mainwindowform.h"

#include <QFile>
#include <QTest>

#include <memory>

using namespace tinctor;
using namespace tinctor::e2e;

namespace {

constexpr QSize Screen{1280, 1024};

} // namespace

// Live capture in the real program on a real X server: the swatch and the readouts follow the
// exact pixel under the pointer, at the toolkit's scale 1 and 2 and at the scales a desktop sets
// through Xft.dpi (1.25, 1.5, 1.75), where the window is drawn on whole device pixels too.
// One X server for all.
class TestCaptureE2E final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_session.reset(); }
    void followsThePixelUnderThePointer_data();
    void followsThePixelUnderThePointer();
    void solidColourReadouts();

private:
    // The X resources every program started from now on reads: Xft.dpi, or none for 0.
    bool setDotsPerInch(int dpi) const;

    std::unique_ptr<XSession> m_session;
};

void TestCaptureE2E::initTestCase()
{
    m_session = std::make_unique<XSession>(XSession::Options{Screen, true});
    QVERIFY2(m_session->isReady(), qPrintable(m_session->errorString()));
}

bool TestCaptureE2E::setDotsPerInch(int dpi) const
{
    QFile resources(QDir(m_session->runtimeDir()).filePath(QStringLiteral("resources")));
    if (!resources.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (dpi > 0)
        resources.write(QStringLiteral("Xft.dpi: %1\n").arg(dpi).toLatin1());
    resources.close();
    return m_session->run(QStringLiteral("xrdb"), {QStringLiteral("-load"), resources.fileName()})
        .ok();
}

void TestCaptureE2E::followsThePixelUnderThePointer_data()
{
    QTest::addColumn<QString>("scale"); // QT_SCALE_FACTOR, or empty
    QTest::addColumn<int>("dpi");       // Xft.dpi, or 0
    QTest::addColumn<qreal>("ratio");   // the device pixel ratio that makes
    QTest::newRow("scale 1") << "1" << 0 << 1.0;
    QTest::newRow("scale 2") << "2" << 0 << 2.0;
    QTest::newRow("Xft.dpi 120") << "" << 120 << 1.25;
    QTest::newRow("Xft.dpi 144") << "" << 144 << 1.5;
    QTest::newRow("Xft.dpi 168") << "" << 168 << 1.75;
}

void TestCaptureE2E::followsThePixelUnderThePointer()
{
    QFETCH(QString, scale);
    QFETCH(int, dpi);
    QFETCH(qreal, ratio);
    XSession& session = *m_session;
    QVERIFY(session.paintRootColumns());
    QVERIFY(setDotsPerInch(dpi));
    ClientOptions options;
    if (!scale.isEmpty())
        options.environment = {QStringLiteral("QT_SCALE_FACTOR=") + scale};
    TinctorDriver tinctor(session, options);
    QVERIFY2(tinctor.isReady(), qPrintable(tinctor.errorString()));
    const auto end = qScopeGuard([&] {
        tinctor.process().kill();
        tinctor.process().waitForFinished(10000);
    });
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

    // The capture panel as the screen shows it, over red: every box on whole device pixels.
    QWidget form;
    ui::buildForm(ui::mainWindowForm(), form);
    form.findChild<QWidget*>(QStringLiteral("COLO"))->hide();
    form.findChild<ui::Swatch*>(QStringLiteral("Picture2"))->setColour(0x0000FF);
    const QImage shown = session.screenshot(tinctor.window());
    QCOMPARE(shown.size(), form.size() * ratio);
    QStringList faults;
    for (const test::PixelBox& box : test::boxesOf(form))
        faults += test::faultsOf(shown, ratio, box);
    if (!faults.isEmpty()) {
        const QString file = QDir::temp().filePath(
            QStringLiteral("tst_capture_e2e-%1.png").arg(QTest::currentDataTag()));
        shown.save(file);
        QFAIL(qPrintable(QStringLiteral("%1 faults, the first: %2 (picture: %3)")
                             .arg(faults.size())
                             .arg(faults.first(), file)));
    }
}

void TestCaptureE2E::solidColourReadouts()
{
    XSession& session = *m_session;
    QVERIFY(setDotsPerInch(0));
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

QTEST_MAIN(TestCaptureE2E)
#include "tst_capture_e2e.moc"
