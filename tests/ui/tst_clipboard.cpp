/*
 * Drives the window's copy paths and reads the system clipboard after each: the copy menu's
 * actions, triggered directly or through the menu that Command6 opens, and mouse clicks on single
 * readouts. Every test starts on the composition panel, and Command3 switches to the capture
 * panel, whose readouts a tick of the scripted screen fills. Copies from the capture panel show no
 * message. Menu copies from composition show the format's message before copying, while a readout
 * click copies and then shows an Information message. The whileMessageShown hook looks at the
 * clipboard, or ticks, while a message is up, which tells the two orders apart.
 */
#include "ui/mainwindow.h"
#include "ui/texts.h"

#include "capture/captureloop.h"
#include "colour/readouts.h"

#include "windowtestcase.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace tinctor;

// Copies to the clipboard: the copy menu from either panel, and a click on a single readout.
class TestClipboard final : public test::WindowTestCase {
    Q_OBJECT

private slots:
    void init();

    void menuFromCapturePanel_data();
    void menuFromCapturePanel();
    void menuFromCompositionPanel_data();
    void menuFromCompositionPanel();
    void menuRightAfterStartCopiesDesignCaptions();
    void menuAndCopyFollowTheFormatTable();
    void copiesReadTheStateNotTheLabels();
    void menuFollowsTheModeSwitch();
    void copyButtonOpensTheMenu();
    void dismissedMenuCopiesNothing();
    void openMenuHoldsTheSample_data();
    void openMenuHoldsTheSample();
    void clickCopiesReadout_data();
    void clickCopiesReadout();
    void clickOnOtherLabelsDoesNothing_data();
    void clickOnOtherLabelsDoesNothing();
    void copyIsOnClipboardWhileMessageShows();

private:
    // Triggers the action without opening the menu; the indexes follow the copy-format table: 0
    // RGB, 1 Hex, 2 Percent, 3 Lungo, 4 HTML.
    void chooseItem(int index) { find<QAction>(QStringLiteral("col(%1)").arg(index))->trigger(); }
    static QString clipboard() { return QGuiApplication::clipboard()->text(); }
};

void TestClipboard::init()
{
    makeWindow();
    // A marker: a clipboard that still reads before shows that nothing was copied.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
}

void TestClipboard::menuFromCapturePanel_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("copied");
    // Packed with red in the low byte: 240 * 65536 + 171 * 256 + 18 = 15772434, the Lungo row.
    // Percent truncates: 171 * 100 / 255 = 67.06 gives 67.
    const int blueish = packColour(18, 171, 240);
    QTest::newRow("RGB") << blueish << 0 << "18-171-240";
    QTest::newRow("Hex") << blueish << 1 << "12-AB-F0";
    QTest::newRow("Percent") << blueish << 2 << "7-67-94";
    QTest::newRow("Lungo") << blueish << 3 << "15772434";
    QTest::newRow("HTML") << blueish << 4 << "12ABF0";
    QTest::newRow("black Hex keeps its zeros") << 0 << 1 << "00-00-00";
    QTest::newRow("black Percent") << 0 << 2 << "0-0-0";
    // A failed read is packed as -1, and Lungo copies it as such.
    QTest::newRow("failed read Lungo") << -1 << 3 << "-1";
}

void TestClipboard::menuFromCapturePanel()
{
    QFETCH(int, sample);
    QFETCH(int, item);
    // The window starts on the composition panel; this switches to capture.
    find<QPushButton>("Command3")->click();
    this->sample(sample);
    chooseItem(item);
    QTEST(clipboard(), "copied");
    QVERIFY(m_dialogs->messages().empty()); // silent in capture mode
}

void TestClipboard::menuFromCompositionPanel_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("message");
    QTest::newRow("RGB") << 0 << "10-0-255"
                         << QString::fromUtf8(ui::text::CopyFormats[0].compositionMessage);
    QTest::newRow("Hex") << 1 << "A-0-FF"
                         << QString::fromUtf8(ui::text::CopyFormats[1].compositionMessage);
    QTest::newRow("Percent") << 2 << "3-0-100"
                             << QString::fromUtf8(ui::text::CopyFormats[2].compositionMessage);
    QTest::newRow("Lungo") << 3 << "16711690"
                           << QString::fromUtf8(ui::text::CopyFormats[3].compositionMessage);
    QTest::newRow("HTML") << 4 << "0A00FF"
                          << QString::fromUtf8(ui::text::CopyFormats[4].compositionMessage);
}

void TestClipboard::menuFromCompositionPanel()
{
    QFETCH(int, item);
    QFETCH(QString, message);
    compose(10, 5, 255);
    // Green goes to 5 and back to 0, so it has moved and reads 0 rather than its design caption
    // 00, giving 10-0-255. Hex is unpadded here (A-0-FF), percent truncates 10 * 100 / 255 = 3.9
    // to 3, and packed is 255 * 65536 + 10 = 16711690.
    find<QScrollBar>("Scrol(1)")->setValue(0);
    // Capture runs behind the composition panel: its readouts must not be the ones copied.
    sample(0x123456);

    QString clipboardWhileShown;
    m_dialogs->whileMessageShown = [&] { clipboardWhileShown = clipboard(); };
    chooseItem(item);

    QTEST(clipboard(), "copied");
    QCOMPARE(m_dialogs->messages().size(), std::size_t(1));
    const auto& shown = m_dialogs->messages().front();
    QCOMPARE(shown.prompt, message);
    QCOMPARE(shown.icon, ui::MessageIcon::None);
    QCOMPARE(shown.title, QString::fromUtf8(ui::text::ApplicationTitle));
    QCOMPARE(clipboardWhileShown, QStringLiteral("before")); // the copy comes after the message
}

void TestClipboard::menuRightAfterStartCopiesDesignCaptions()
{
    // With no bar moved, the composition readouts still hold their design captions, so decimal and
    // hex give 00-00-00 and percent gives 0-0-0.
    const QStringList copied{"00-00-00", "00-00-00", "0-0-0", "0", "0"};
    for (int item = 0; item < 5; ++item) {
        chooseItem(item);
        QCOMPARE(clipboard(), copied.at(item));
    }
}

// Each row of the copy-format table is one menu item, in the table's order, with its text and
// object name, and copies what the row makes of the panel's texts; from composition the row's
// message comes first.
void TestClipboard::menuAndCopyFollowTheFormatTable()
{
    const auto* menu = find<QMenu>("mcop");
    const QList<QAction*> items = menu->actions();
    QCOMPARE(items.size(), qsizetype(ui::text::CopyFormats.size()));
    const SampledColour colour = packColour(18, 171, 240);
    // The expected copy is built from the colour library's own texts for the sample and passed
    // through the row's own copied function, so the test checks the wiring rather than the
    // formats.
    const CaptureTexts made = captureReadouts(colour);
    const ui::ReadoutTexts texts{made.decimal, made.hex, made.percent, made.packed, made.html};
    find<QPushButton>("Command3")->click(); // capture mode: the copy is silent
    sample(colour);
    for (std::size_t row = 0; row < ui::text::CopyFormats.size(); ++row) {
        const ui::text::CopyFormat& format = ui::text::CopyFormats[row];
        QAction* item = items.at(static_cast<qsizetype>(row));
        QCOMPARE(item->text(), QString::fromUtf8(format.menuText));
        QCOMPARE(item->objectName(), format.objectName.toString());
        item->trigger();
        QCOMPARE(clipboard(), QString::fromStdString(format.copied(texts)));
    }
    QVERIFY(m_dialogs->messages().empty());
    // Back to composition: every trigger now adds a message, and the newest one must be the row's.
    find<QPushButton>("Command3")->click();
    for (std::size_t row = 0; row < ui::text::CopyFormats.size(); ++row) {
        items.at(static_cast<qsizetype>(row))->trigger();
        QCOMPARE(m_dialogs->messages().back().prompt,
                 QString::fromUtf8(ui::text::CopyFormats[row].compositionMessage));
    }
}

// A copy takes the panels' own texts: a label whose text something else has changed is copied
// as the panel knows it, by the menu and by a click alike.
void TestClipboard::copiesReadTheStateNotTheLabels()
{
    compose(18, 171, 240);
    // Both labels are overwritten behind the program; the copies must still give the composed
    // values.
    find<QLabel>("DEC(0)")->setText(QStringLiteral("99"));
    find<QLabel>("HTM")->setText(QStringLiteral("000000"));
    chooseItem(0);
    QCOMPARE(clipboard(), QStringLiteral("18-171-240"));
    chooseItem(4);
    QCOMPARE(clipboard(), QStringLiteral("12ABF0"));
    // A mouse click reaches the label only once the window is on screen.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTest::mouseClick(find<QLabel>("DEC(0)"), Qt::LeftButton);
    QCOMPARE(clipboard(), QStringLiteral("18"));
}

void TestClipboard::menuFollowsTheModeSwitch()
{
    compose(1, 2, 3);
    // The sample and the composed colour differ, so each copy shows which panel it was taken from.
    sample(packColour(200, 100, 50));
    chooseItem(0);
    QCOMPARE(clipboard(), QStringLiteral("1-2-3"));
    find<QPushButton>("Command3")->click();
    chooseItem(0);
    QCOMPARE(clipboard(), QStringLiteral("200-100-50"));
}

void TestClipboard::copyButtonOpensTheMenu()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* menu = find<QMenu>("mcop");
    find<QPushButton>("Command6")->click();
    // The menu opens through the event loop, so its visibility is polled.
    QTRY_VERIFY(menu->isVisible());
    menu->close();
}

void TestClipboard::openMenuHoldsTheSample_data()
{
    QTest::addColumn<bool>("fromComposition");
    QTest::newRow("capture panel") << false;
    // Capture runs on behind the composition panel, and holds there too.
    QTest::newRow("composition panel") << true;
}

void TestClipboard::openMenuHoldsTheSample()
{
    QFETCH(bool, fromComposition);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    find<QPushButton>("Command3")->click();
    find<QPushButton>("Command1")->click();
    CaptureLoop& loop = m_window->captureLoop();
    QCOMPARE(loop.interval(), CaptureIntervalMs);
    // One tick puts 1/2/3 on the capture readouts, so 12ABF0 below can only come from the colour
    // under the pointer when the menu opened.
    sample(packColour(1, 2, 3));
    if (fromComposition)
        find<QPushButton>("Command3")->click();

    // The pointer has just reached a colour no tick has read yet when the menu opens over it.
    const int pointedAt = packColour(18, 171, 240);
    const int menuGrey = packColour(0x95, 0x95, 0x95);
    m_screen->setColour(pointedAt);
    auto* menu = find<QMenu>("mcop");
    find<QPushButton>("Command6")->click();
    QTRY_VERIFY(menu->isVisible());
    // From here the screen shows the menu's own grey. Ticks while the menu is open must neither
    // read the screen nor replace 12ABF0, and capture stays on.
    m_screen->setColour(menuGrey);
    const int readsWhileOpen = m_screen->pixelReads();
    for (int tick = 0; tick < 3; ++tick)
        loop.tick();
    QCOMPARE(m_screen->pixelReads(), readsWhileOpen);
    QCOMPARE(text("label3"), QStringLiteral("12ABF0"));
    QCOMPARE(loop.interval(), CaptureIntervalMs);
    QCOMPARE(find<QPushButton>("Command1")->text(), QString::fromUtf8(ui::text::CaptureOn));

    if (fromComposition) {
        QTest::keyClick(menu, Qt::Key_Escape);
    } else {
        // Down from no item chosen reaches the first, and on to the HTML row.
        constexpr int HtmlRow = 4;
        for (int row = 0; row <= HtmlRow; ++row)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        // From the capture panel the copy is silent and takes the held sample, not the grey.
        QCOMPARE(clipboard(), QStringLiteral("12ABF0"));
    }
    QTRY_VERIFY(!menu->isVisible());

    // Closed, the menu no longer holds the ticks back.
    loop.tick();
    // 0x95 in each channel gives 959595: the first tick after closing reads the screen again.
    QCOMPARE(text("label3"), QStringLiteral("959595"));
}

// Escape dismisses the menu with no item chosen: the clipboard keeps before, and no message is
// shown.
void TestClipboard::dismissedMenuCopiesNothing()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    auto* menu = find<QMenu>("mcop");
    find<QPushButton>("Command6")->click();
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(clipboard(), QStringLiteral("before"));
    QVERIFY(m_dialogs->messages().empty());
}

void TestClipboard::clickCopiesReadout_data()
{
    QTest::addColumn<QString>("readout");
    QTest::addColumn<bool>("onCapturePanel");
    QTest::addColumn<QString>("copied");
    // Capture panel: 12/171/240 sampled. Composition panel: 10/171/255 composed.
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"RG(0)", true, "12"},        {"RG(1)", true, "171"},      {"RG(2)", true, "240"},
        {"ex(0)", true, "0C"},        {"ex(1)", true, "AB"},       {"ex(2)", true, "F0"},
        {"Label4", true, "15772428"}, {"DEC(0)", false, "10"},     {"DEC(1)", false, "171"},
        {"DEC(2)", false, "255"},     {"ESA(0)", false, "A"},      {"ESA(1)", false, "AB"},
        {"ESA(2)", false, "FF"},      {"INTE", false, "16755466"}, {"HTM", false, "0AABFF"},
    };
    // The two panels hold different colours, so a copy from the wrong panel differs. Label4 is 240
    // * 65536 + 171 * 256 + 12 = 15772428, INTE is 255 * 65536 + 171 * 256 + 10 = 16755466, and
    // composition hex stays unpadded (A).
    for (const auto& [readout, capture, copied] : cases)
        QTest::newRow(readout) << QString::fromLatin1(readout) << capture << copied;
}

void TestClipboard::clickCopiesReadout()
{
    QFETCH(QString, readout);
    QFETCH(bool, onCapturePanel);
    sample(packColour(12, 171, 240));
    compose(10, 171, 255);
    // Composition is the starting panel, so only the capture cases switch.
    if (onCapturePanel)
        find<QPushButton>("Command3")->click();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QString clipboardWhileShown;
    m_dialogs->whileMessageShown = [&] { clipboardWhileShown = clipboard(); };
    QTest::mouseClick(find(readout), Qt::LeftButton);

    QTEST(clipboard(), "copied");
    QTEST(clipboardWhileShown, "copied"); // on the clipboard before the message shows
    QCOMPARE(m_dialogs->messages().size(), std::size_t(1));
    const auto& shown = m_dialogs->messages().front();
    QCOMPARE(shown.prompt, QString::fromUtf8(ui::text::ReadoutCopied));
    QCOMPARE(shown.icon, ui::MessageIcon::Information);
    QCOMPARE(shown.title, QString::fromUtf8(ui::text::ApplicationTitle));
}

void TestClipboard::clickOnOtherLabelsDoesNothing_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("onCapturePanel");
    // Percent readouts, the capture HTML label3, other labels and the swatch Picture1 make no copy
    // when clicked.
    for (const char* name : {"perr(0)", "perr(1)", "perr(2)", "label3", "Label1(14)", "Label5(1)"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    for (const char* name :
         {"per(0)", "per(1)", "per(2)", "Label1(0)", "Label1(4)", "Label5(0)", "Picture1"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
}

void TestClipboard::clickOnOtherLabelsDoesNothing()
{
    QFETCH(QString, label);
    QFETCH(bool, onCapturePanel);
    // A sample, but nothing composed: the composition panel keeps its design captions.
    sample(packColour(12, 171, 240));
    if (onCapturePanel)
        find<QPushButton>("Command3")->click();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTest::mouseClick(find(label), Qt::LeftButton);
    QCOMPARE(clipboard(), QStringLiteral("before"));
    QVERIFY(m_dialogs->messages().empty());
}

void TestClipboard::copyIsOnClipboardWhileMessageShows()
{
    // Capture keeps ticking while the message is up; the copy is what the label showed on the
    // click, and every copy replaces the clipboard's whole content.
    find<QPushButton>("Command3")->click();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    sample(packColour(1, 2, 3));
    // The hook ticks a new sample while the message is up, before the test reads the clipboard.
    m_dialogs->whileMessageShown = [&] { sample(packColour(4, 5, 6)); };
    QTest::mouseClick(find("RG(2)"), Qt::LeftButton);
    // 3 is the blue of the sample shown at the click, though RG(2) reads 6 by now.
    QCOMPARE(clipboard(), QStringLiteral("3"));
    QCOMPARE(find<QLabel>("RG(2)")->text(), QStringLiteral("6"));
    // Plain text only: no HTML variant is set alongside it.
    QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasHtml());
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
