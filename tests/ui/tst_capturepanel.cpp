#include "ui/form/swatch.h"
#include "ui/mainwindow.h"

#include "capture/captureloop.h"
#include "capture/capturetoggle.h"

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

    void readouts_data();
    void readouts();
    void failedReadShowsNoColour();
    void toggleSwitchesTimerAndCaption();
    void unknownCaptionSwitchesNothing();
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

void TestCapturePanel::readouts_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<QStringList>("decimal");
    QTest::addColumn<QStringList>("hex");
    QTest::addColumn<QStringList>("percent");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("packed");
    QTest::addColumn<QString>("colourText");

    QTest::newRow("18/171/240") << 15772434 << QStringList{"18", "171", "240"}
                                << QStringList{"12", "AB", "F0"} << QStringList{"7", "67", "94"}
                                << "12ABF0"
                                << "15772434"
                                << "F0AB12";
    QTest::newRow("12/11/10") << 658188 << QStringList{"12", "11", "10"}
                              << QStringList{"0C", "0B", "0A"} << QStringList{"4", "4", "3"}
                              << "0C0B0A"
                              << "658188"
                              << "0A0B0C";
    QTest::newRow("black") << 0 << QStringList{"0", "0", "0"} << QStringList{"00", "00", "00"}
                           << QStringList{"0", "0", "0"} << "000000"
                           << "0"
                           << "000000";
    QTest::newRow("failed read") << -1 << QStringList{"255", "255", "255"}
                                 << QStringList{"FF", "FF", "FF"}
                                 << QStringList{"100", "100", "100"} << "FFFFFF"
                                 << "-1"
                                 << "FFFFFF";
}

void TestCapturePanel::readouts()
{
    QFETCH(int, sample);
    m_screen->setColour(sample);
    m_window->captureLoop().tick();

    QTEST(texts("RG"), "decimal");
    QTEST(texts("ex"), "hex");
    QTEST(texts("perr"), "percent");
    QTEST(text("label3"), "html");
    QTEST(text("Label4"), "packed");
    QTEST(text("Colore"), "colourText");
    QCOMPARE(m_window->findChild<ui::Swatch*>("Picture2")->colour(), std::optional<int>(sample));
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
    QCOMPARE(toggle->text(), QStringLiteral("&Disattiva Capture"));
    QCOMPARE(m_window->captureLoop().interval(), 200);
    toggle->click();
    QCOMPARE(toggle->text(), QStringLiteral("&Attiva Capture"));
    QCOMPARE(m_window->captureLoop().interval(), 0);
}

void TestCapturePanel::unknownCaptionSwitchesNothing()
{
    auto* toggle = button("Command1");
    toggle->setText(QStringLiteral("Attiva Capture"));
    toggle->click();
    QCOMPARE(toggle->text(), QStringLiteral("Attiva Capture"));
    QCOMPARE(m_window->captureLoop().interval(), 0);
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
    QCOMPARE(button("Command1")->text(), QStringLiteral("&Disattiva Capture"));
    QCOMPARE(m_window->captureLoop().interval(), 200);
}

void TestCapturePanel::screenNoticeShowsOnceAfterTheToggle()
{
    button("Command1")->click();
    m_screen->tellUnavailable("Schermo non disponibile");
    QVERIFY(m_dialogs->messages().empty()); // not in the middle of another handler
    QTRY_COMPARE(m_dialogs->messages().size(), std::size_t(1));
    const auto& shown = m_dialogs->messages().front();
    QCOMPARE(shown.prompt, QStringLiteral("Schermo non disponibile"));
    QCOMPARE(shown.icon, ui::MessageIcon::Warning);
    QCOMPARE(shown.title, QStringLiteral("Tinctor"));
}

QTEST_MAIN(TestCapturePanel)
#include "tst_capturepanel.moc"
