#include "ui/form/swatch.h"
#include "ui/mainwindow.h"
#include "ui/texts.h"

#include "capture/captureloop.h"

#include "windowtestcase.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace tinctor;

// The capture panel driven by a scripted screen: the toggle, the timer and every readout.
class TestCapturePanel final : public test::WindowTestCase {
    Q_OBJECT

private slots:
    void init();

    void readoutsGoToTheirControls();
    void failedReadShowsNoColour();
    void toggleSwitchesTimerAndCaption();
    void buttonFollowsTheStateNotItsCaption();
    void nothingSampledWhileOff();
    void firstSampleComesOneIntervalAfterTheClick();
    void switchingOffKeepsLastSample();
    void ticksGoOnWhileCompositionShows();
    void screenNoticeShowsOnceAfterTheToggle();

private:
    QStringList designTexts() const { return {"0", "0", "0"}; }
    const QTimer& captureTimer() const { return *find<QTimer>(QStringLiteral("Timer")); }
};

void TestCapturePanel::init()
{
    makeWindow();
    button("Command3")->click(); // capture mode, where the capture button is
}

// Which control shows which text. The texts of each colour are the colour library's own (tested
// there); this one gives every readout a different text, in every channel, so a text shown in
// the wrong control, or a channel in another's place, shows here.
void TestCapturePanel::readoutsGoToTheirControls()
{
    m_screen->setColour(15772434);
    m_window->captureLoop().tick();

    QCOMPARE(texts("RG"), (QStringList{"18", "171", "240"}));
    QCOMPARE(texts("ex"), (QStringList{"12", "AB", "F0"}));
    QCOMPARE(texts("perr"), (QStringList{"7", "67", "94"}));
    QCOMPARE(text("label3"), QStringLiteral("12ABF0"));
    QCOMPARE(text("Label4"), QStringLiteral("15772434"));
    QCOMPARE(text("Colore"), QStringLiteral("F0AB12"));
    QCOMPARE(m_window->findChild<ui::Swatch*>("Picture2")->colour(), std::optional<int>(15772434));
}

void TestCapturePanel::failedReadShowsNoColour()
{
    auto* swatch = m_window->findChild<ui::Swatch*>("Picture2");
    m_screen->setColour(0xFFFFFF);
    m_window->captureLoop().tick();
    QVERIFY(swatch->showsColour());
    m_screen->setColour(FailedRead);
    m_window->captureLoop().tick();
    // White and a failed read have the same texts; only the swatch tells them apart.
    QVERIFY(!swatch->showsColour());
    const QImage picture = swatch->grab().toImage();
    const QRect inside = swatch->contentsRect();
    QSet<QRgb> colours;
    for (int x = inside.left(); x < inside.left() + 8; ++x)
        colours.insert(picture.pixel(x, inside.top() + 4));
    QVERIFY2(colours.size() > 1, "a failed read must not paint one flat colour");
}

void TestCapturePanel::toggleSwitchesTimerAndCaption()
{
    auto* toggle = button("Command1");
    QCOMPARE(m_window->captureLoop().interval(), 0);
    toggle->click();
    QCOMPARE(toggle->text(), QString::fromUtf8(ui::text::CaptureOn));
    QCOMPARE(m_window->captureLoop().interval(), CaptureIntervalMs);
    toggle->click();
    QCOMPARE(toggle->text(), QString::fromUtf8(ui::text::CaptureOff));
    QCOMPARE(m_window->captureLoop().interval(), 0);
}

// Whether capture is on is the program's state, which the caption only shows: a caption changed
// behind the program's back changes nothing of what the next click does.
void TestCapturePanel::buttonFollowsTheStateNotItsCaption()
{
    auto* toggle = button("Command1");
    toggle->setText(QStringLiteral("Attiva Capture"));
    toggle->click();
    QCOMPARE(m_window->captureLoop().interval(), CaptureIntervalMs);
    QCOMPARE(toggle->text(), QString::fromUtf8(ui::text::CaptureOn));
    toggle->setText(QString::fromUtf8(ui::text::CaptureOff));
    toggle->click();
    QCOMPARE(m_window->captureLoop().interval(), 0);
    QCOMPARE(toggle->text(), QString::fromUtf8(ui::text::CaptureOff));
}

void TestCapturePanel::nothingSampledWhileOff()
{
    m_screen->setColour(15772434);
    // With no timer running nothing can tick: whatever is queued runs, and reads nothing.
    QCoreApplication::processEvents();
    QVERIFY(!captureTimer().isActive());
    QCOMPARE(m_screen->pixelReads(), 0);
    QCOMPARE(texts("RG"), designTexts());
    QCOMPARE(text("label3"), QStringLiteral("000000"));
    QCOMPARE(text("Colore"), QStringLiteral("colore capture"));
}

void TestCapturePanel::firstSampleComesOneIntervalAfterTheClick()
{
    // Counted against the timer itself: the reads there are when it first runs out.
    int readsAtFirstTimeout = -1;
    const QObject counting; // ends the count with this function
    connect(&captureTimer(), &QTimer::timeout, &counting, [&] {
        if (readsAtFirstTimeout < 0)
            readsAtFirstTimeout = m_screen->pixelReads();
    });
    m_screen->setColour(15772434);
    button("Command1")->click();
    QCOMPARE(m_screen->pixelReads(), 0);
    QCOMPARE(texts("RG"), designTexts());
    QVERIFY2(captureTimer().remainingTime() > CaptureIntervalMs / 2,
             "the first tick is not a whole interval away");
    QTRY_COMPARE_WITH_TIMEOUT(texts("RG"), (QStringList{"18", "171", "240"}), 2000);
    QCOMPARE(readsAtFirstTimeout, 1); // the timer's own tick, and none before it
    // And it goes on following the screen.
    m_screen->setColour(0x00FF00);
    QTRY_COMPARE_WITH_TIMEOUT(texts("RG"), (QStringList{"0", "255", "0"}), 2000);
}

void TestCapturePanel::switchingOffKeepsLastSample()
{
    m_screen->setColour(658188);
    button("Command1")->click();
    QTRY_COMPARE_WITH_TIMEOUT(text("Label4"), QStringLiteral("658188"), 2000);
    button("Command1")->click();
    const int reads = m_screen->pixelReads();
    m_screen->setColour(0);
    QCoreApplication::processEvents();
    QVERIFY(!captureTimer().isActive());
    QCOMPARE(m_screen->pixelReads(), reads);
    QCOMPARE(text("Label4"), QStringLiteral("658188"));
    // Two visits to the other panel clear nothing.
    button("Command3")->click();
    button("Command3")->click();
    QCOMPARE(texts("ex"), (QStringList{"0C", "0B", "0A"}));
}

void TestCapturePanel::ticksGoOnWhileCompositionShows()
{
    button("Command1")->click();
    button("Command3")->click(); // to composition; capture keeps running out of sight
    QVERIFY(m_window->findChild<QWidget*>("CAPT")->isHidden());
    m_screen->setColour(16711680);
    QTRY_COMPARE_WITH_TIMEOUT(text("label3"), QStringLiteral("0000FF"), 2000);
    button("Command3")->click();
    QCOMPARE(button("Command1")->text(), QString::fromUtf8(ui::text::CaptureOn));
    QCOMPARE(m_window->captureLoop().interval(), CaptureIntervalMs);
}

void TestCapturePanel::screenNoticeShowsOnceAfterTheToggle()
{
    button("Command1")->click();
    m_screen->tellUnavailable(CaptureFault::NoPipeWire);
    QVERIFY(m_dialogs->messages().empty()); // not in the middle of another handler
    QTRY_COMPARE(m_dialogs->messages().size(), std::size_t(1));
    const auto& shown = m_dialogs->messages().front();
    QCOMPARE(shown.prompt, QString::fromUtf8(ui::text::captureFault(CaptureFault::NoPipeWire)));
    QCOMPARE(shown.icon, ui::MessageIcon::Warning);
    QCOMPARE(shown.title, QString::fromUtf8(ui::text::ApplicationTitle));
}

QTEST_MAIN(TestCapturePanel)
#include "tst_capturepanel.moc"
