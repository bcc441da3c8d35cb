/*
 * Tests the find command that Command2 starts. Most tests put scripted answers into the dialogs
 * the base test case builds, click the button, then read back the bars, the readouts, the swatch,
 * the clipboard and what the dialogs recorded: the prompts, the beeps and whether the busy pointer
 * was on. Two tests use the real Qt dialogs instead, answering live input boxes from a timer, or
 * setting the busy pointer directly. cleanup checks after every row that no override cursor is
 * left.
 */
#include "ui/form/swatch.h"
#include "ui/mainwindow.h"
#include "ui/qtdialogs.h"
#include "ui/texts.h"

#include "windowtestcase.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace tinctor;

// The find command: prompts, the search with its beeps, the busy pointer, and the mode guard.
class TestFindCommand final : public test::WindowTestCase {
    Q_OBJECT

private slots:
    void cleanup();

    void answers_data();
    void answers();
    void promptsAndBusyPointer();
    void readoutsFollowTheSearch();
    void foundColourIsShown_data();
    void foundColourIsShown();
    void refusedInCaptureMode();
    void realPointerIsBackAfterEveryPath_data();
    void realPointerIsBackAfterEveryPath();
    void busyPointerDoesNotStack();

private:
    QList<int> bars() const { return {bar(0)->value(), bar(1)->value(), bar(2)->value()}; }
};

// Runs after each row. The window is destroyed before the dialogs it was built with.
void TestFindCommand::cleanup()
{
    m_window.reset();
    m_dialogs.reset();
    // Whatever way the command ended, the pointer is the normal one again.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Answers are hexadecimal. Each found value beeps once. A cancelled prompt leaves that bar and
// every later bar at 0, and asks nothing more.
void TestFindCommand::answers_data()
{
    QTest::addColumn<QList<int>>("before");   // the bars when the command starts
    QTest::addColumn<QStringList>("answers"); // fewer than three: the next prompt is cancelled
    QTest::addColumn<QList<int>>("after");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("prompts");

    const QList<int> zero{0, 0, 0};
    // "AA", "AB" and "AC" read as 170, 171 and 172. All three are found, so there are three beeps
    // and three prompts.
    QTest::newRow("the default answers")
        << zero << QStringList{"AA", "AB", "AC"} << QList<int>{170, 171, 172} << 3 << 3;
    QTest::newRow("lower case, one digit, zero")
        << zero << QStringList{"ff", "A", "0"} << QList<int>{255, 10, 0} << 3 << 3;
    QTest::newRow("one or two digits name the same value")
        << zero << QStringList{"0A", "05", "5"} << QList<int>{10, 5, 5} << 3 << 3;
    // "0" finds 0 even on a bar whose readout still shows its design caption "00".
    QTest::newRow("zero on a bar never moved")
        << zero << QStringList{"0", "00", "0"} << zero << 3 << 3;
    // None of these answers is ever matched: there are three characters, a non-hex digit and a
    // leading space. Each search runs to the end and leaves its bar at 255.
    QTest::newRow("no match leaves 255 and no beep")
        << zero << QStringList{"0FF", "G1", " FF"} << QList<int>{255, 255, 255} << 0 << 3;
    QTest::newRow("cancel at the first prompt resets the bars")
        << QList<int>{9, 99, 199} << QStringList{} << zero << 0 << 1;
    // "AB" is found at 171 and beeps once. The second prompt is cancelled, so green and blue drop
    // from 99 and 199 to 0.
    QTest::newRow("cancel at the second")
        << QList<int>{9, 99, 199} << QStringList{"AB"} << QList<int>{171, 0, 0} << 1 << 2;
    QTest::newRow("cancel at the second after a miss")
        << zero << QStringList{"XY"} << QList<int>{255, 0, 0} << 0 << 2;
    QTest::newRow("cancel at the third")
        << zero << QStringList{"AB", "cd"} << QList<int>{171, 205, 0} << 2 << 3;
    // "12" is found at 18 and the empty second answer ends the command, so there are two prompts
    // and one beep.
    QTest::newRow("an empty answer is a cancel")
        << zero << QStringList{"12", ""} << QList<int>{18, 0, 0} << 1 << 2;
}

void TestFindCommand::answers()
{
    QFETCH(QList<int>, before);
    QFETCH(QStringList, answers);
    for (int i = 0; i < 3; ++i)
        bar(i)->setValue(before.at(i));
    m_dialogs->scriptAnswers(answers);

    // The checks that follow come straight after the click, so the whole command, scripted prompts
    // included, has finished inside it.
    button("Command2")->click();

    QTEST(bars(), "after");
    QTEST(m_dialogs->beeps(), "beeps");
    QTEST(int(m_dialogs->questions().size()), "prompts");
    QVERIFY(!m_dialogs->busy());
}

void TestFindCommand::promptsAndBusyPointer()
{
    m_dialogs->scriptAnswers({"AA", "AB", "AC"});
    button("Command2")->click();

    const auto& asked = m_dialogs->questions();
    QCOMPARE(asked.size(), std::size_t(3));
    const char* prompts[] = {ui::text::FindStages[0].prompt, ui::text::FindStages[1].prompt,
                             ui::text::FindStages[2].prompt};
    const char* defaults[] = {"AA", "AB", "AC"};
    for (std::size_t i = 0; i < 3; ++i) {
        QCOMPARE(asked[i].prompt, QString::fromLatin1(prompts[i]));
        QCOMPARE(asked[i].title, QString::fromUtf8(ui::text::FindTitle));
        QCOMPARE(asked[i].defaultAnswer, QString::fromLatin1(defaults[i]));
    }
    // Busy from the first search to the end, the later prompts included.
    QVERIFY(!asked[0].busyWhileAsked);
    QVERIFY(asked[1].busyWhileAsked);
    QVERIFY(asked[2].busyWhileAsked);
    QVERIFY(!m_dialogs->busy());
    // INTE puts blue in the high byte: 172·65536 + 171·256 + 170 = 11316138. HTM shows red first.
    QCOMPARE(text("INTE"), QStringLiteral("11316138"));
    QCOMPARE(text("HTM"), QStringLiteral("AAABAC"));
}

void TestFindCommand::readoutsFollowTheSearch()
{
    // "G" is no hex digit, so green runs to 255. The third prompt has no scripted answer and is
    // cancelled, so blue is 0.
    m_dialogs->scriptAnswers({"1B", "G"});
    button("Command2")->click();
    QCOMPARE(text("DEC(0)"), QStringLiteral("27"));
    QCOMPARE(text("ESA(0)"), QStringLiteral("1B"));
    QCOMPARE(text("DEC(1)"), QStringLiteral("255")); // searched to the end
    QCOMPARE(text("per(1)"), QStringLiteral("100"));
    QCOMPARE(text("HTM"), QStringLiteral("1BFF00"));
}

void TestFindCommand::foundColourIsShown_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("decimal");
    QTest::addColumn<QStringList>("hex");
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("swatch");
    QTest::addColumn<QString>("rgbCopy");

    // Right after start every bar already stands at 0: finding 0 moves none of them.
    QTest::newRow("black at start")
        << QStringList{"0", "0", "0"} << QStringList{"0", "0", "0"} << QStringList{"0", "0", "0"}
        << QStringLiteral("000000") << 0 << QStringLiteral("0-0-0");
    QTest::newRow("two digits") << QStringList{"00", "00", "00"} << QStringList{"0", "0", "0"}
                                << QStringList{"0", "0", "0"} << QStringLiteral("000000") << 0
                                << QStringLiteral("0-0-0");
    // A bar whose prompt was cancelled was not searched, so shows what it showed.
    QTest::newRow("cancelled after red")
        << QStringList{"0"} << QStringList{"0", "00", "00"} << QStringList{"0", "00", "00"}
        << QStringLiteral("000000") << 0 << QStringLiteral("0-00-00");
    // The swatch value holds blue high and red low: red 0x10 and green 0xFF give 0x00FF10.
    QTest::newRow("blue found at 0 after red and green moved")
        << QStringList{"10", "FF", "0"} << QStringList{"16", "255", "0"}
        << QStringList{"10", "FF", "0"} << QStringLiteral("10FF00") << 0x00FF10
        << QStringLiteral("16-255-0");
}

void TestFindCommand::foundColourIsShown()
{
    QFETCH(QStringList, answers);
    m_dialogs->scriptAnswers(answers);
    button("Command2")->click();

    QTEST(texts("DEC"), "decimal");
    QTEST(texts("ESA"), "hex");
    QTEST(text("HTM"), "html");
    // A swatch without a colour yields -1, which no row expects, so an unset swatch never passes
    // as black.
    QTEST(m_window->findChild<ui::Swatch*>("Picture1")->colour().value_or(-1), "swatch");

    // The copy menu copies what the readouts show.
    m_window->findChild<QAction*>("col(0)")->trigger();
    QTEST(QGuiApplication::clipboard()->text(), "rgbCopy");
    m_window->findChild<QAction*>("col(4)")->trigger();
    QTEST(QGuiApplication::clipboard()->text(), "html");
}

void TestFindCommand::refusedInCaptureMode()
{
    // The window must be active for the focus check at the end to mean anything.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    bar(0)->setValue(40);
    // Command3 switches to capture mode. Focus then moves away, so the check at the end shows that
    // the refused command put focus on Command3.
    button("Command3")->click();
    button("Command4")->setFocus();
    m_dialogs->scriptAnswers({"AA", "AB", "AC"});

    button("Command2")->click();

    QVERIFY(m_dialogs->questions().empty());
    // Bar 0 keeps 40: a refused command does not reset the bars the way a cancel does.
    QCOMPARE(bars(), (QList<int>{40, 0, 0}));
    QCOMPARE(QApplication::focusWidget(), button("Command3"));
}

void TestFindCommand::realPointerIsBackAfterEveryPath_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("cancel at once") << QStringList{};
    QTest::newRow("cancel at the second") << QStringList{"AB"};
    QTest::newRow("cancel at the third") << QStringList{"AB", "CD"};
    QTest::newRow("all three answered") << QStringList{"AB", "CD", "EF"};
}

void TestFindCommand::realPointerIsBackAfterEveryPath()
{
    QFETCH(QStringList, answers);
    // The real dialogs show real input boxes and set the application's override cursor.
    ui::QtDialogs dialogs;
    ui::MainWindow window(dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Answer the real input boxes as they come up, then cancel the next one.
    int answered = 0;
    bool busyAtLaterPrompt = true;
    // The click blocks inside each box's modal loop. This timer fires within that loop every 10 ms
    // and acts on whichever input box is active.
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        // Any prompt after the first that is shown without an override cursor clears the flag
        // checked at the end.
        if (answered > 0 && QApplication::overrideCursor() == nullptr)
            busyAtLaterPrompt = false;
        if (answered < answers.size()) {
            box->setTextValue(answers.at(answered++));
            box->accept();
        } else {
            box->reject();
        }
    });
    answerer.start(10);
    // A fail-safe: should a box never close, the test ends instead of hanging.
    QTimer::singleShot(20000, &window, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });

    window.findChild<QPushButton*>("Command2")->click();

    QCOMPARE(answered, int(answers.size()));
    QVERIFY(busyAtLaterPrompt);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

// Override cursors stack in QApplication. Two busy calls followed by one release must leave none,
// and a second release must be harmless.
void TestFindCommand::busyPointerDoesNotStack()
{
    ui::QtDialogs dialogs;
    dialogs.setBusyPointer(true);
    dialogs.setBusyPointer(true);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    dialogs.setBusyPointer(false);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    dialogs.setBusyPointer(false);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(TestFindCommand)
#include "tst_findcommand.moc"
