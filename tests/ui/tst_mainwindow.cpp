/*
 * Checks ui::MainWindow against its design table, ui::mainWindowForm(): each designed control
 * becomes one data row (twips turned into pixels, colours, alignment, border, transparency,
 * boldness), and controls finds the widget with that name and compares its kind, container,
 * geometry and label looks. The remaining tests check the window's size and flags, the bands of
 * the generated icon, the start state, the scroll bar ranges, the copy menu, the tab order in both
 * modes, the access keys, the focus mark on the bars, and Return and Enter clicking the focused
 * button. m_window, m_dialogs and the lookups come from the test::WindowTestCase base.
 */
#include "ui/form/formlabel.h"
#include "ui/form/swatch.h"
#include "ui/mainwindow.h"
#include "ui/mainwindowform.h"
#include "ui/texts.h"

#include "capture/captureloop.h"

#include "windowtestcase.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <utility>

using namespace tinctor;

namespace {

// The test's own reading of a design's twips: 15 to a pixel, to the nearest, halves up.
int pixels(int twips)
{
    // Example: 1343 twips / 15 = 89.53, which rounds to 90 pixels.
    return qRound(twips / 15.0);
}

QColor colourOf(ui::Rgb rgb)
{
    // An unset colour becomes an invalid QColor, which controls reads as "keep the palette's".
    return rgb.isSet() ? QColor(rgb.red, rgb.green, rgb.blue) : QColor();
}

// The names match kindOf's strings exactly, so the kind column compares directly with the widget
// found; any kind not listed counts as a label.
const char* kindName(ui::Kind kind)
{
    switch (kind) {
    case ui::Kind::Button:
        return "command button";
    case ui::Kind::ScrollBar:
        return "horizontal scroll bar";
    case ui::Kind::Swatch:
        return "picture box (swatch)";
    case ui::Kind::Image:
        return "image";
    case ui::Kind::Panel:
        return "panel";
    default:
        return "label";
    }
}

// Centre wins over RightText; with neither, the text is left-aligned.
int alignmentOf(unsigned look)
{
    if (look & ui::Centre)
        return Qt::AlignHCenter;
    return look & ui::RightText ? Qt::AlignRight : Qt::AlignLeft;
}

// One control as the main window was designed, in pixels of its container's inner area.
void row(const ui::ControlDesign& design)
{
    // The control's name becomes the row's data tag, which controls reads back with
    // QTest::currentDataTag.
    const QString name = design.name.toString();
    const QString container = design.container.toString();
    const QRect place(pixels(design.left), pixels(design.top), pixels(design.width),
                      pixels(design.height));
    const QString text =
        design.kind == ui::Kind::Image ? QString() : QString::fromUtf8(design.text);
    QTest::newRow(qPrintable(name))
        << QString::fromLatin1(kindName(design.kind))
        << (container == QStringLiteral("Form1") ? QStringLiteral("window") : container) << place
        << text << colourOf(design.back) << colourOf(design.fore) << alignmentOf(design.look)
        << bool(design.look & ui::Border) << bool(design.look & ui::Transparent)
        << (design.font == ui::FontKind::SansBold);
}

// The order of the checks matters: QLabel derives from QFrame, so labels must be recognised before
// the panel case catches them.
const char* kindOf(const QWidget& widget)
{
    if (qobject_cast<const QPushButton*>(&widget))
        return "command button";
    if (qobject_cast<const QScrollBar*>(&widget))
        return "horizontal scroll bar";
    if (qobject_cast<const ui::Swatch*>(&widget))
        return "picture box (swatch)";
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->pixmap().isNull() ? "label" : "image";
    if (qobject_cast<const QFrame*>(&widget))
        return "panel";
    return "?";
}

} // namespace

class TestMainWindow final : public test::WindowTestCase {
    Q_OBJECT

private slots:
    void controls_data();
    void controls();
    void window();
    void icon_data();
    void icon();
    void startState();
    void scrollBars();
    void focusedBarShowsIt();
    void copyMenu();
    void tabOrder_data();
    void tabOrder();
    void accessKeys();
    void returnClicksFocusedButton_data();
    void returnClicksFocusedButton();

private:
    QStringList focusWalk(int steps);
};

void TestMainWindow::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("fore");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("border");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("bold");

    for (const ui::ControlDesign& design : ui::mainWindowForm().controls)
        row(design);
}

void TestMainWindow::controls()
{
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QFETCH(QString, container);
    QFETCH(QRect, place);
    auto* control = find(name);
    QVERIFY2(control, "no such control");
    QTEST(QString::fromLatin1(kindOf(*control)), "kind");

    QWidget* parent = control->parentWidget();
    QCOMPARE(parent->objectName(), container == "window" ? QStringLiteral("Form1") : container);
    // The design places controls in the container's inner area, so the expected place is shifted
    // by the parent's contents rect.
    QCOMPARE(control->geometry(), place.translated(parent->contentsRect().topLeft()));

    if (auto* button = qobject_cast<QPushButton*>(control))
        QTEST(button->text(), "text");
    // Only FormLabels without a pixmap go on to the label checks; other controls end here.
    auto* label = qobject_cast<ui::FormLabel*>(control);
    if (!label || !label->pixmap().isNull())
        return;

    QTEST(label->text(), "text");
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QFETCH(QColor, back);
    QFETCH(QColor, fore);
    QFETCH(bool, transparent);
    // The background is filled only when a back colour is given and the control is not marked
    // transparent.
    QCOMPARE(label->autoFillBackground(), back.isValid() && !transparent);
    if (back.isValid())
        QCOMPARE(label->palette().color(QPalette::Window), back);
    // With no fore colour the label must show the window's own text colour.
    QCOMPARE(label->palette().color(QPalette::WindowText),
             fore.isValid() ? fore : m_window->palette().color(QPalette::WindowText));
    QTEST(int(label->alignment() & Qt::AlignHorizontal_Mask), "alignment");
    QTEST(label->hasBorder(), "border");
    QTEST(label->font().bold(), "bold");
}

void TestMainWindow::window()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("Form1"));
    QCOMPARE(m_window->windowTitle(), QString::fromUtf8(ui::text::ApplicationTitle));
    QCOMPARE(m_window->size(), QSize(364, 265));
    QCOMPARE(m_window->minimumSize(), QSize(364, 265));
    QCOMPARE(m_window->maximumSize(), QSize(364, 265));
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::MSWindowsFixedSizeDialogHint);
    QVERIFY(m_window->autoFillBackground());
    QCOMPARE(m_window->palette().color(QPalette::Window), QColor(Qt::white));

    const auto* title = find<QLabel>(QStringLiteral("Image1"));
    QCOMPARE(title->pixmap().size(), QSize(124, 28));

    // The scratch label lies wholly beyond the right edge.
    QVERIFY(find(QStringLiteral("Colore"))->x() >= m_window->width());
}

void TestMainWindow::icon_data()
{
    // Three full-height bands, red, dark green and blue, at every size drawn for: the outer two
    // alike, 10/32 of the size each, a half pixel going to the middle.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("outer");
    // Example: at 24 pixels 10/32 gives 7.5, so each outer band is 7 pixels and the middle takes
    // 24 - 14 = 10.
    for (const auto& [size, outer] :
         {std::pair{16, 5}, {20, 6}, {24, 7}, {32, 10}, {40, 12}, {48, 15}, {64, 20}, {256, 80}})
        QTest::addRow("%d", size) << size << outer;
}

void TestMainWindow::icon()
{
    QFETCH(int, size);
    QFETCH(int, outer);
    QVERIFY(m_window->windowIcon().availableSizes().contains(QSize(size, size)));
    const QImage icon = m_window->windowIcon().pixmap(size, size).toImage();
    QCOMPARE(icon.size(), QSize(size, size));
    // Only the top, middle and bottom rows are checked, every column of each.
    for (int y : {0, size / 2, size - 1}) {
        for (int x = 0; x < size; ++x) {
            const QColor want = x < outer          ? QColor(255, 0, 0)
                                : x < size - outer ? QColor(0, 128, 0)
                                                   : QColor(0, 0, 255);
            QCOMPARE(icon.pixelColor(x, y), want);
        }
    }
}

void TestMainWindow::startState()
{
    // At start the window is in composition mode: COLO shows, CAPT is hidden and the capture
    // button reads off.
    QVERIFY(!find(QStringLiteral("COLO"))->isHidden());
    QVERIFY(find(QStringLiteral("CAPT"))->isHidden());
    QCOMPARE(find<QPushButton>(QStringLiteral("Command3"))->text(),
             QString::fromUtf8(ui::text::ModeToCapture));
    QCOMPARE(find<QPushButton>(QStringLiteral("Command1"))->text(),
             QString::fromUtf8(ui::text::CaptureOff));
    auto* timer = m_window->findChild<QTimer*>(QStringLiteral("Timer"));
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    // The capture loop has no interval and the timer is stopped until capture is switched on.
    QCOMPARE(m_window->captureLoop().interval(), 0);
    for (const char* swatch : {"Picture1", "Picture2"})
        QVERIFY(!find<ui::Swatch>(QString::fromLatin1(swatch))->colour().has_value());
    QCOMPARE(m_window->focusWidget(), find(QStringLiteral("Scrol(0)")));
}

void TestMainWindow::scrollBars()
{
    for (int i = 0; i < 3; ++i) {
        auto* bar = find<QScrollBar>(QStringLiteral("Scrol(%1)").arg(i));
        QCOMPARE(bar->orientation(), Qt::Horizontal);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 255);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(bar->singleStep(), 1);
        QCOMPARE(bar->pageStep(), 8);
        // With tracking off, the value changes only when the thumb is released, not during the
        // drag.
        QVERIFY(!bar->hasTracking()); // a drag reports only when the thumb is let go
    }
}

void TestMainWindow::copyMenu()
{
    auto* menu = m_window->findChild<QMenu*>(QStringLiteral("mcop"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QString::fromUtf8(ui::text::CopyMenuTitle));
    QVERIFY(menu->isHidden());
    // One action per copy format, in the same order, named col(0), col(1) and so on.
    QCOMPARE(menu->actions().size(), qsizetype(ui::text::CopyFormats.size()));
    for (int i = 0; i < menu->actions().size(); ++i) {
        QAction* item = menu->actions().at(i);
        QCOMPARE(item->objectName(), QStringLiteral("col(%1)").arg(i));
        QCOMPARE(item->text(),
                 QString::fromUtf8(ui::text::CopyFormats.at(std::size_t(i)).menuText));
    }
}

// Records the focused widget before each Tab, so the first name is where the walk starts and the
// list has exactly steps names.
QStringList TestMainWindow::focusWalk(int steps)
{
    QStringList names;
    for (int i = 0; i < steps; ++i) {
        names << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return names;
}

void TestMainWindow::tabOrder_data()
{
    QTest::addColumn<bool>("captureMode");
    QTest::addColumn<QStringList>("order");
    // The last name repeats the first to show the order wraps; capture mode leaves out the three
    // bars and adds Command1.
    QTest::newRow("composition") << false << QStringList{"Scrol(0)", "Scrol(1)", "Scrol(2)",
                                                         "Command4", "Command2", "Command6",
                                                         "Command3", "Command5", "Scrol(0)"};
    QTest::newRow("capture") << true << QStringList{"Command4", "Command2", "Command6", "Command3",
                                                    "Command1", "Command5", "Command4"};
}

void TestMainWindow::tabOrder()
{
    QFETCH(bool, captureMode);
    QFETCH(QStringList, order);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    if (captureMode) {
        // The click switches to capture mode, then the walk starts from Command4.
        find<QPushButton>(QStringLiteral("Command3"))->click();
        find(QStringLiteral("Command4"))->setFocus();
    }
    QCOMPARE(focusWalk(int(order.size())), order);
}

void TestMainWindow::accessKeys()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto* mode = find<QPushButton>(QStringLiteral("Command3"));
    auto* capture = find<QPushButton>(QStringLiteral("Command1"));

    // Alt+P goes to compose mode, Alt+A and Alt+D switch capture on and off, Alt+M returns to
    // capture mode; QTRY waits for each click to finish.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(mode->text(), QString::fromUtf8(ui::text::ModeToCompose));
    QTest::keyClick(m_window->windowHandle(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(capture->text(), QString::fromUtf8(ui::text::CaptureOn));
    QTest::keyClick(m_window->windowHandle(), Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(capture->text(), QString::fromUtf8(ui::text::CaptureOff));
    QTest::keyClick(m_window->windowHandle(), Qt::Key_M, Qt::AltModifier);
    QTRY_COMPARE(mode->text(), QString::fromUtf8(ui::text::ModeToCapture));

    // A button's access key clicks it after a short press animation.
    // Alt+T asks for the red digits (the script cancels at once).
    QTest::keyClick(m_window->windowHandle(), Qt::Key_T, Qt::AltModifier);
    // The scripted dialogs record each question asked, so exactly one shows that Alt+T reached its
    // button.
    QTRY_COMPARE(m_dialogs->questions().size(), std::size_t(1));
}

void TestMainWindow::focusedBarShowsIt()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    for (int i = 0; i < 3; ++i) {
        // Backwards with the keys from INFO, the next in the tab order, to the bar.
        button("Command4")->setFocus();
        QTRY_VERIFY(button("Command4")->hasFocus());
        // The picture without focus is taken while Command4 holds it.
        const QImage without = bar(i)->grab().toImage();
        // From Command4, 3 - i Backtabs reach Scrol(i): for i = 0 the focus goes through Scrol(2)
        // and Scrol(1) to Scrol(0).
        for (int step = i; step < 3; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTRY_VERIFY(bar(i)->hasFocus());
        const QImage with = bar(i)->grab().toImage();

        // A mark all round the bar, not a pixel or two.
        int changed = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                changed += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
        // At least as many changed pixels as the bar is wide, so a few stray pixels do not count
        // as a mark.
        QVERIFY2(
            changed >= with.width(),
            qPrintable(
                QStringLiteral("Scrol(%1): %2 pixels change with the focus").arg(i).arg(changed)));
    }
}

void TestMainWindow::returnClicksFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    // Enter carries the keypad modifier, as it does when it comes from the numeric keypad.
    QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void TestMainWindow::returnClicksFocusedButton()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto press = [&](const char* name) {
        QPushButton* focused = button(QString::fromLatin1(name));
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    };

    press("Command3");
    QTRY_COMPARE(button("Command3")->text(), QString::fromUtf8(ui::text::ModeToCompose));
    press("Command1");
    QTRY_COMPARE(button("Command1")->text(), QString::fromUtf8(ui::text::CaptureOn));
    // A held key clicks once, like a held Space: its repeats press nothing.
    QKeyEvent repeat(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), true);
    QApplication::sendEvent(button("Command1"), &repeat);
    QVERIFY(!button("Command1")->isDown());

    press("Command6");
    // Command6 opens the copy menu, which is closed again so the later presses are not blocked.
    QTRY_VERIFY(m_window->copyMenu().isVisible());
    m_window->copyMenu().close();

    // With a modifier it is another key, and no press.
    button("Command3")->setFocus();
    // Control with Return or Enter must not press the button, and the mode text stays as the first
    // press left it.
    QTest::keyClick(button("Command3"), Qt::Key(key), Qt::ControlModifier);
    QVERIFY(!button("Command3")->isDown());
    QCOMPARE(button("Command3")->text(), QString::fromUtf8(ui::text::ModeToCompose));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
