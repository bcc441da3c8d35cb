#include "ui/form/formlabel.h"
#include "ui/form/swatch.h"
#include "ui/mainwindow.h"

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

// One control as the main window was designed, in pixels of its container's inner area.
void row(const char* name, const char* kind, const char* container, QRect place, const char* text,
         QColor back, QColor fore, Qt::Alignment alignment, bool border, bool transparent,
         bool bold)
{
    QTest::newRow(name) << QString::fromLatin1(kind) << QString::fromLatin1(container) << place
                        << QString::fromLatin1(text) << back << fore << int(alignment) << border
                        << transparent << bold;
}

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

    // clang-format off
    row("Image1", "image", "window", {8, 3, 124, 28}, "", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("Command3", "command button", "window", {268, 4, 89, 25}, "CA&PTURE", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("CAPT", "panel", "window", {8, 32, 350, 193}, "", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("COLO", "panel", "window", {8, 32, 350, 193}, "", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("Command4", "command button", "window", {8, 232, 89, 25}, "&INFO", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("Command2", "command button", "window", {97, 232, 89, 25}, "&Trova Hex", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("Command6", "command button", "window", {192, 232, 73, 25}, "&Copia", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("Command5", "command button", "window", {268, 232, 89, 25}, "&ESCI", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("Colore", "label", "window", {376, 8, 81, 25}, "colore capture", QColor(255,255,255), QColor(), Qt::AlignHCenter, false, false, false);
    row("Label5(1)", "label", "CAPT", {8, 15, 75, 13}, "CAPTURE", QColor(), QColor(), Qt::AlignLeft, false, true, false);
    row("Label1(9)", "label", "CAPT", {96, 16, 41, 13}, "RGB", QColor(), QColor(), Qt::AlignHCenter, false, true, false);
    row("Label1(8)", "label", "CAPT", {184, 16, 41, 13}, "HEX", QColor(), QColor(), Qt::AlignHCenter, false, true, false);
    row("Label1(15)", "label", "CAPT", {272, 16, 41, 13}, "%", QColor(), QColor(), Qt::AlignHCenter, false, true, false);
    row("Label1(14)", "label", "CAPT", {8, 40, 49, 17}, "ROSSO", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("RG(0)", "label", "CAPT", {64, 40, 89, 17}, "0", QColor(255,0,0), QColor(), Qt::AlignHCenter, true, false, true);
    row("ex(0)", "label", "CAPT", {160, 40, 89, 17}, "0", QColor(255,128,128), QColor(), Qt::AlignHCenter, true, false, true);
    row("perr(0)", "label", "CAPT", {256, 40, 81, 17}, "0", QColor(255,128,128), QColor(), Qt::AlignHCenter, true, false, false);
    row("Label1(13)", "label", "CAPT", {8, 64, 49, 17}, "VERDE", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("RG(1)", "label", "CAPT", {64, 64, 89, 17}, "0", QColor(0,255,0), QColor(), Qt::AlignHCenter, true, false, true);
    row("ex(1)", "label", "CAPT", {160, 64, 89, 17}, "0", QColor(128,255,128), QColor(), Qt::AlignHCenter, true, false, true);
    row("perr(1)", "label", "CAPT", {256, 64, 81, 17}, "0", QColor(128,255,128), QColor(), Qt::AlignHCenter, true, false, false);
    row("Label1(12)", "label", "CAPT", {8, 88, 49, 17}, "BLU", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("RG(2)", "label", "CAPT", {64, 88, 89, 17}, "0", QColor(0,0,255), QColor(255,255,255), Qt::AlignHCenter, true, false, true);
    row("ex(2)", "label", "CAPT", {160, 88, 89, 17}, "0", QColor(128,128,255), QColor(), Qt::AlignHCenter, true, false, true);
    row("perr(2)", "label", "CAPT", {256, 88, 81, 17}, "0", QColor(128,128,255), QColor(), Qt::AlignHCenter, true, false, false);
    row("Label1(11)", "label", "CAPT", {8, 112, 49, 17}, "LUNGO", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("Label4", "label", "CAPT", {64, 112, 145, 17}, "0", QColor(224,224,224), QColor(), Qt::AlignHCenter, true, false, true);
    row("Label1(10)", "label", "CAPT", {216, 112, 33, 17}, "HTML", QColor(), QColor(), Qt::AlignRight, false, false, false);
    row("label3", "label", "CAPT", {256, 112, 81, 17}, "000000", QColor(255,255,255), QColor(), Qt::AlignHCenter, true, false, false);
    row("Command1", "command button", "CAPT", {8, 136, 105, 49}, "&Attiva Capture", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("Picture2", "picture box (swatch)", "CAPT", {120, 136, 217, 49}, "", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("Label5(0)", "label", "COLO", {8, 15, 75, 13}, "COMPOSITION", QColor(), QColor(), Qt::AlignLeft, false, true, false);
    row("Label1(5)", "label", "COLO", {208, 14, 41, 13}, "RGB", QColor(), QColor(), Qt::AlignHCenter, false, true, false);
    row("Label1(7)", "label", "COLO", {256, 14, 41, 13}, "HEX", QColor(), QColor(), Qt::AlignHCenter, false, true, false);
    row("Label1(6)", "label", "COLO", {304, 16, 33, 13}, "%", QColor(), QColor(), Qt::AlignHCenter, false, true, false);
    row("Label1(0)", "label", "COLO", {8, 40, 49, 17}, "ROSSO", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("Scrol(0)", "horizontal scroll bar", "COLO", {64, 40, 137, 17}, "", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("DEC(0)", "label", "COLO", {208, 40, 41, 17}, "00", QColor(255,0,0), QColor(), Qt::AlignHCenter, true, false, true);
    row("ESA(0)", "label", "COLO", {256, 40, 41, 17}, "00", QColor(255,128,128), QColor(), Qt::AlignHCenter, true, false, true);
    row("per(0)", "label", "COLO", {304, 40, 33, 17}, "0", QColor(255,128,128), QColor(), Qt::AlignHCenter, true, false, false);
    row("Label1(1)", "label", "COLO", {8, 64, 49, 17}, "VERDE", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("Scrol(1)", "horizontal scroll bar", "COLO", {64, 64, 137, 17}, "", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("DEC(1)", "label", "COLO", {208, 64, 41, 17}, "00", QColor(0,255,0), QColor(), Qt::AlignHCenter, true, false, true);
    row("ESA(1)", "label", "COLO", {256, 64, 41, 17}, "00", QColor(128,255,128), QColor(), Qt::AlignHCenter, true, false, true);
    row("per(1)", "label", "COLO", {304, 64, 33, 17}, "0", QColor(128,255,128), QColor(), Qt::AlignHCenter, true, false, false);
    row("Label1(2)", "label", "COLO", {8, 88, 49, 17}, "BLU", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("Scrol(2)", "horizontal scroll bar", "COLO", {64, 88, 137, 17}, "", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("DEC(2)", "label", "COLO", {208, 88, 41, 17}, "00", QColor(0,0,255), QColor(255,255,255), Qt::AlignHCenter, true, false, true);
    row("ESA(2)", "label", "COLO", {256, 88, 41, 17}, "00", QColor(128,128,255), QColor(), Qt::AlignHCenter, true, false, true);
    row("per(2)", "label", "COLO", {304, 88, 33, 17}, "0", QColor(128,128,255), QColor(), Qt::AlignHCenter, true, false, false);
    row("Label1(3)", "label", "COLO", {8, 112, 49, 17}, "LUNGO", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    row("INTE", "label", "COLO", {64, 112, 137, 17}, "0", QColor(224,224,224), QColor(), Qt::AlignHCenter, true, false, true);
    row("Label1(4)", "label", "COLO", {208, 112, 33, 17}, "HTML", QColor(), QColor(), Qt::AlignRight, false, false, false);
    row("HTM", "label", "COLO", {256, 112, 81, 17}, "0", QColor(255,255,255), QColor(), Qt::AlignHCenter, true, false, false);
    row("Picture1", "picture box (swatch)", "COLO", {8, 136, 329, 49}, "", QColor(), QColor(), Qt::AlignLeft, false, false, false);
    // clang-format on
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
    QCOMPARE(control->geometry(), place.translated(parent->contentsRect().topLeft()));

    if (auto* button = qobject_cast<QPushButton*>(control))
        QTEST(button->text(), "text");
    auto* label = qobject_cast<ui::FormLabel*>(control);
    if (!label || !label->pixmap().isNull())
        return;

    QTEST(label->text(), "text");
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QFETCH(QColor, back);
    QFETCH(QColor, fore);
    QFETCH(bool, transparent);
    QCOMPARE(label->autoFillBackground(), back.isValid() && !transparent);
    if (back.isValid())
        QCOMPARE(label->palette().color(QPalette::Window), back);
    QCOMPARE(label->palette().color(QPalette::WindowText),
             fore.isValid() ? fore : m_window->palette().color(QPalette::WindowText));
    QTEST(int(label->alignment() & Qt::AlignHorizontal_Mask), "alignment");
    QTEST(label->hasBorder(), "border");
    QTEST(label->font().bold(), "bold");
}

void TestMainWindow::window()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("Form1"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Tinctor"));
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
    QVERIFY(!find(QStringLiteral("COLO"))->isHidden());
    QVERIFY(find(QStringLiteral("CAPT"))->isHidden());
    QCOMPARE(find<QPushButton>(QStringLiteral("Command3"))->text(), QStringLiteral("CA&PTURE"));
    QCOMPARE(find<QPushButton>(QStringLiteral("Command1"))->text(),
             QStringLiteral("&Attiva Capture"));
    auto* timer = m_window->findChild<QTimer*>(QStringLiteral("Timer"));
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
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
        QVERIFY(!bar->hasTracking()); // a drag reports only when the thumb is let go
    }
}

void TestMainWindow::copyMenu()
{
    auto* menu = m_window->findChild<QMenu*>(QStringLiteral("mcop"));
    QVERIFY(menu);
    QCOMPARE(menu->title(), QStringLiteral("copia"));
    QVERIFY(menu->isHidden());
    const QStringList captions{"Colore RGB", "Colore Hex", "Colore Percent.", "Colore Lungo",
                               "Colore HTML"};
    QCOMPARE(menu->actions().size(), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        QAction* item = menu->actions().at(i);
        QCOMPARE(item->objectName(), QStringLiteral("col(%1)").arg(i));
        QCOMPARE(item->text(), captions.at(i));
    }
}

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

    QTest::keyClick(m_window->windowHandle(), Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(mode->text(), QStringLiteral("&MAKE"));
    QTest::keyClick(m_window->windowHandle(), Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(capture->text(), QStringLiteral("&Disattiva Capture"));
    QTest::keyClick(m_window->windowHandle(), Qt::Key_D, Qt::AltModifier);
    QTRY_COMPARE(capture->text(), QStringLiteral("&Attiva Capture"));
    QTest::keyClick(m_window->windowHandle(), Qt::Key_M, Qt::AltModifier);
    QTRY_COMPARE(mode->text(), QStringLiteral("CA&PTURE"));

    // A button's access key clicks it after a short press animation.
    // Alt+T asks for the red digits (the script cancels at once).
    QTest::keyClick(m_window->windowHandle(), Qt::Key_T, Qt::AltModifier);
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
        const QImage without = bar(i)->grab().toImage();
        for (int step = i; step < 3; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTRY_VERIFY(bar(i)->hasFocus());
        const QImage with = bar(i)->grab().toImage();

        // A mark all round the bar, not a pixel or two.
        int changed = 0;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x)
                changed += with.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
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
    QTRY_COMPARE(button("Command3")->text(), QStringLiteral("&MAKE"));
    press("Command1");
    QTRY_COMPARE(button("Command1")->text(), QStringLiteral("&Disattiva Capture"));
    // A held key clicks once, like a held Space: its repeats press nothing.
    QKeyEvent repeat(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), true);
    QApplication::sendEvent(button("Command1"), &repeat);
    QVERIFY(!button("Command1")->isDown());

    press("Command6");
    QTRY_VERIFY(m_window->copyMenu().isVisible());
    m_window->copyMenu().close();

    // With a modifier it is another key, and no press.
    button("Command3")->setFocus();
    QTest::keyClick(button("Command3"), Qt::Key(key), Qt::ControlModifier);
    QVERIFY(!button("Command3")->isDown());
    QCOMPARE(button("Command3")->text(), QStringLiteral("&MAKE"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
