/*
 * Drives the composition panel's three bars, Scrol(0) to Scrol(2) for red, green and blue, by
 * value, keys, arrow clicks and a thumb drag. It checks the decimal, hex and percent readout
 * arrays, the packed and HTML labels and the Picture1 swatch. A bar that has never moved keeps its
 * design captions, which is why several rows move a bar away and back. Command3 swaps the capture
 * panel CAPT and the composition panel COLO, and the tests check that the program's own mode, not
 * the button's caption, decides each swap.
 */
#include "ui/form/swatch.h"
#include "ui/mainwindow.h"
#include "ui/texts.h"

#include "windowtestcase.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

using namespace tinctor;

using Moves = QList<QPair<int, int>>; // bar, value; in the order the bars are set

// The composition panel's bars and readouts, and the mode button that swaps the two panels.
class TestComposition final : public test::WindowTestCase {
    Q_OBJECT

private slots:
    void readouts_data();
    void readouts();
    void keysAndArrowsUpdateAtOnce();
    void everyKeyMovesTheBar_data();
    void everyKeyMovesTheBar();
    void dragUpdatesOnlyOnRelease();
    void modeSwitch();
    void modeFollowsTheStateNotTheCaption();
    void composedColourSurvivesCaptureMode();

private:
    QStringList allReadouts() const
    {
        // Eleven texts in one list: decimal, hex and percent for red, green and blue, then packed
        // and HTML.
        return texts("DEC") + texts("ESA") + texts("per") + QStringList{text("INTE"), text("HTM")};
    }
};

void TestComposition::readouts_data()
{
    QTest::addColumn<Moves>("moves");
    QTest::addColumn<QStringList>("decimal");
    QTest::addColumn<QStringList>("hex");
    QTest::addColumn<QStringList>("percent");
    QTest::addColumn<QString>("packed");
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("swatch"); // -2: the swatch was never given a colour

    // A bar that never moved keeps its design captions.
    QTest::newRow("start") << Moves{} << QStringList{"00", "00", "00"}
                           << QStringList{"00", "00", "00"} << QStringList{"0", "0", "0"} << "0"
                           << "0" << -2;
    // Only red's readouts change channel by channel, but HTML is padded whole to 0A0000 and packed
    // is 10. Percent truncates 10 * 100 / 255 = 3.9 to 3.
    QTest::newRow("only red to 10")
        << Moves{{0, 10}} << QStringList{"10", "00", "00"} << QStringList{"A", "00", "00"}
        << QStringList{"3", "0", "0"} << "10"
        << "0A0000" << 10;
    // Green and blue go to 5 and back: a bar already at 0 and set to 0 does not move, and would
    // keep its 00 captions. Once moved, they read 0.
    QTest::newRow("255/0/0, every bar moved")
        << Moves{{0, 255}, {1, 5}, {1, 0}, {2, 5}, {2, 0}} << QStringList{"255", "0", "0"}
        << QStringList{"FF", "0", "0"} << QStringList{"100", "0", "0"} << "255"
        << "FF0000" << 255;
    // Packed is 3 * 65536 + 2 * 256 + 1 = 197121. Percent truncates 2 * 100 / 255 = 0.78 to 0, and
    // 3 gives 1.
    QTest::newRow("1/2/3") << Moves{{0, 1}, {1, 2}, {2, 3}} << QStringList{"1", "2", "3"}
                           << QStringList{"1", "2", "3"} << QStringList{"0", "0", "1"} << "197121"
                           << "010203" << 197121;
    QTest::newRow("18/171/240") << Moves{{0, 18}, {1, 171}, {2, 240}}
                                << QStringList{"18", "171", "240"} << QStringList{"12", "AB", "F0"}
                                << QStringList{"7", "67", "94"} << "15772434"
                                << "12ABF0" << 15772434;
    QTest::newRow("white") << Moves{{0, 255}, {1, 255}, {2, 255}}
                           << QStringList{"255", "255", "255"} << QStringList{"FF", "FF", "FF"}
                           << QStringList{"100", "100", "100"} << "16777215"
                           << "FFFFFF" << 16777215;
    // Blue alone moved: its readouts read 0 and the others keep 00, while HTML, packed and the
    // swatch now show black.
    QTest::newRow("blue alone, then back to 0")
        << Moves{{2, 200}, {2, 0}} << QStringList{"00", "00", "0"} << QStringList{"00", "00", "0"}
        << QStringList{"0", "0", "0"} << "0"
        << "000000" << 0;
}

void TestComposition::readouts()
{
    QFETCH(Moves, moves);
    // Applied in order, so a bar's later move overrides its earlier one.
    for (const auto& [index, value] : moves)
        bar(index)->setValue(value);

    QTEST(texts("DEC"), "decimal");
    QTEST(texts("ESA"), "hex");
    QTEST(texts("per"), "percent");
    QTEST(text("INTE"), "packed");
    QTEST(text("HTM"), "html");
    QFETCH(int, swatch);
    // -2 stands for no colour ever given, an empty optional.
    QCOMPARE(m_window->findChild<ui::Swatch*>("Picture1")->colour(),
             swatch == -2 ? std::nullopt : std::optional<int>(swatch));
}

void TestComposition::keysAndArrowsUpdateAtOnce()
{
    m_window->show();
    // Key events reach the bar only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QScrollBar* red = bar(0);
    red->setFocus();
    QTest::keyClick(red, Qt::Key_Right);
    QCOMPARE(text("DEC(0)"), QStringLiteral("1"));
    QTest::keyClick(red, Qt::Key_PageDown);
    // PageDown adds a page of 8: 1 + 8 = 9.
    QCOMPARE(text("DEC(0)"), QStringLiteral("9"));
    QTest::keyClick(red, Qt::Key_End);
    QCOMPARE(text("ESA(0)"), QStringLiteral("FF"));

    // A click on the left arrow steps down by one.
    QStyleOptionSlider option;
    // The style option copies the bar's range, value and steps, so the style places the left arrow
    // where the bar draws it.
    option.initFrom(red);
    option.orientation = Qt::Horizontal;
    option.minimum = red->minimum();
    option.maximum = red->maximum();
    option.sliderPosition = option.sliderValue = red->value();
    option.singleStep = red->singleStep();
    option.pageStep = red->pageStep();
    const QRect arrow = red->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                     QStyle::SC_ScrollBarSubLine, red);
    QTest::mouseClick(red, Qt::LeftButton, {}, arrow.center());
    // From 255 after End, one step down gives 254.
    QCOMPARE(text("DEC(0)"), QStringLiteral("254"));
}

void TestComposition::everyKeyMovesTheBar_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("hex");

    // One step is 1, a page 8; the bar stops at 0 and 255.
    QTest::newRow("Left") << 100 << int(Qt::Key_Left) << 99 << "63";
    // Per these rows, Up and Left step down while Down and Right step up; hex 63 is 99 and 65 is
    // 101.
    QTest::newRow("Up") << 100 << int(Qt::Key_Up) << 99 << "63";
    QTest::newRow("Right") << 100 << int(Qt::Key_Right) << 101 << "65";
    QTest::newRow("Down") << 100 << int(Qt::Key_Down) << 101 << "65";
    QTest::newRow("PageUp") << 100 << int(Qt::Key_PageUp) << 92 << "5C";
    QTest::newRow("PageDown") << 100 << int(Qt::Key_PageDown) << 108 << "6C";
    QTest::newRow("Home") << 100 << int(Qt::Key_Home) << 0 << "0";
    QTest::newRow("End") << 100 << int(Qt::Key_End) << 255 << "FF";
    QTest::newRow("Left at 1") << 1 << int(Qt::Key_Left) << 0 << "0";
    // 5 - 8 stops at 0, and 250 + 8 stops at 255.
    QTest::newRow("PageUp short of a page") << 5 << int(Qt::Key_PageUp) << 0 << "0";
    QTest::newRow("PageDown short of a page") << 250 << int(Qt::Key_PageDown) << 255 << "FF";
    QTest::newRow("Up at 255") << 255 << int(Qt::Key_Up) << 254 << "FE";
}

void TestComposition::everyKeyMovesTheBar()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QScrollBar* green = bar(1);
    // The bar is set directly first, so the key always starts from a known value.
    green->setValue(from);
    green->setFocus();
    QTest::keyClick(green, Qt::Key(key));
    QCOMPARE(green->value(), to);
    QCOMPARE(text("DEC(1)"), QString::number(to));
    QTEST(text("ESA(1)"), "hex");
}

void TestComposition::dragUpdatesOnlyOnRelease()
{
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QScrollBar* green = bar(1);
    QStyleOptionSlider option;
    option.initFrom(green);
    option.orientation = Qt::Horizontal;
    option.minimum = 0;
    option.maximum = 255;
    option.pageStep = green->pageStep();
    // The option keeps the default position 0, where the fresh bar stands, so this is where the
    // thumb sits before any move.
    const QRect thumb = green->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                       QStyle::SC_ScrollBarSlider, green);

    QTest::mousePress(green, Qt::LeftButton, {}, thumb.center());
    // Sent synchronously with the left button held, as a drag 60 pixels to the right.
    QMouseEvent move(QEvent::MouseMove, QPointF(thumb.center() + QPoint(60, 0)),
                     green->mapToGlobal(QPointF(thumb.center() + QPoint(60, 0))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(green, &move);
    QVERIFY(green->sliderPosition() > 0);
    QCOMPARE(text("DEC(1)"), QStringLiteral("00")); // nothing yet while the thumb is held
    QTest::mouseRelease(green, Qt::LeftButton, {}, thumb.center() + QPoint(60, 0));
    // On release the readout catches up with wherever the bar ended.
    QCOMPARE(text("DEC(1)"), QString::number(green->value()));
    QVERIFY(green->value() > 0);
}

void TestComposition::modeSwitch()
{
    auto* mode = m_window->findChild<QPushButton*>("Command3");
    auto* capture = m_window->findChild<QWidget*>("CAPT");
    auto* composition = m_window->findChild<QWidget*>("COLO");

    mode->click();
    QCOMPARE(mode->text(), QString::fromUtf8(ui::text::ModeToCompose));
    // isHidden checks each panel's own hidden flag, which holds though the window itself is never
    // shown; isVisibleTo likewise asks within the window.
    QVERIFY(!capture->isHidden());
    QVERIFY(composition->isHidden());
    QVERIFY(m_window->findChild<QWidget*>("Command1")->isVisibleTo(m_window.get()));

    mode->click();
    QCOMPARE(mode->text(), QString::fromUtf8(ui::text::ModeToCapture));
    QVERIFY(capture->isHidden());
    QVERIFY(!composition->isHidden());
}

// The mode is the program's state, which the button's caption only shows: a caption changed
// behind the program's back changes nothing of what the next click does.
void TestComposition::modeFollowsTheStateNotTheCaption()
{
    auto* mode = m_window->findChild<QPushButton*>("Command3");
    auto* capture = m_window->findChild<QWidget*>("CAPT");
    auto* composition = m_window->findChild<QWidget*>("COLO");
    // One caption carries an & mnemonic. Each caption is written before every click, and the next
    // click still goes by the mode.
    for (const char* caption : {"CAPTURE", "ca&pture", "MAKE"}) {
        mode->setText(QString::fromLatin1(caption));
        mode->click();
        QCOMPARE(mode->text(), QString::fromUtf8(ui::text::ModeToCompose));
        QVERIFY(!capture->isHidden());
        QVERIFY(composition->isHidden());
        mode->setText(QString::fromLatin1(caption));
        mode->click();
        QCOMPARE(mode->text(), QString::fromUtf8(ui::text::ModeToCapture));
        QVERIFY(capture->isHidden());
        QVERIFY(!composition->isHidden());
    }
}

void TestComposition::composedColourSurvivesCaptureMode()
{
    bar(0)->setValue(18);
    bar(1)->setValue(171);
    bar(2)->setValue(240);
    const QStringList before = allReadouts();
    auto* mode = m_window->findChild<QPushButton*>("Command3");
    // To capture and back again.
    mode->click();
    mode->click();
    QCOMPARE(allReadouts(), before);
    QCOMPARE(bar(1)->value(), 171);
    // 18 + 171 * 256 + 240 * 65536 = 15772434.
    QCOMPARE(m_window->findChild<ui::Swatch*>("Picture1")->colour(), std::optional<int>(15772434));
}

QTEST_MAIN(TestComposition)
#include "tst_composition.moc"
