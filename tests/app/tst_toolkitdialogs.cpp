/*
 * Checks that the program's input and message boxes and the scroll bar's context menu come up with
 * the toolkit's Italian texts, and that message boxes are wide enough for their titles. Each test
 * arms whenShown before making a blocking call, because that call returns only after the box
 * closes. A polling timer then finds the box, lets a lambda record what it shows into locals
 * captured by reference, and closes it so the call returns and the test can compare. initTestCase
 * has to pass first, since the button and menu checks expect the Italian translation to be
 * installed.
 */
#include "app/startup.h"
#include "ui/mainwindow.h"
#include "ui/qtdialogs.h"
#include "ui/texts.h"

#include "scripteddialogs.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

using namespace tinctor;

// Lets ui::MessageIcon serve as a column type in QTest data tables and be read back with QFETCH.
Q_DECLARE_METATYPE(tinctor::ui::MessageIcon)

namespace {

// Runs look on the first widget that found gives, once the toolkit shows one, then closes it; a
// box that never comes is closed by the fail-safe so that the test ends instead of hanging.
void whenShown(const std::function<QWidget*()>& found, const std::function<void(QWidget&)>& look)
{
    // The timer has no parent and deletes itself through deleteLater once it has found a visible
    // widget.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, found, look] {
        QWidget* widget = found();
        // found may return null before the box exists, or a widget that is still hidden while it
        // is being set up; polling goes on every 10 ms until the widget is visible.
        if (widget == nullptr || !widget->isVisible())
            return;
        // Stopping before look runs means look runs at most once, even if it takes longer than one
        // poll interval.
        poll->stop();
        poll->deleteLater();
        look(*widget);
        // Closing the box ends its modal loop, so the blocking call that opened it returns to the
        // test.
        widget->close();
    });
    poll->start(10);
    // After 20 s this closes whatever popup and modal widget are active, whether or not look ran;
    // qApp is its context, so it fires even after the test function has returned.
    QTimer::singleShot(20000, qApp, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
}

// Used as whenShown's finder for dialogs opened with exec or the static helpers.
QWidget* modalBox()
{
    return QApplication::activeModalWidget();
}

// Returns null unless the active popup is a QMenu, so whenShown keeps waiting through any other
// popup.
QWidget* popupMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

} // namespace

// The toolkit's own boxes and menus as the program shows them: in Italian, and wide enough for
// their titles.
class TestToolkitDialogs final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void findPromptIsItalian();
    void scrollBarMenuIsItalian();
    void messageBoxesShowTheirTitles_data();
    void messageBoxesShowTheirTitles();
};

void TestToolkitDialogs::initTestCase()
{
    // Stops the whole test case when useItalianToolkitTexts returns false, and names the
    // translations directory in the message.
    QVERIFY2(app::useItalianToolkitTexts(*qApp),
             qPrintable(QStringLiteral("no qtbase_it.qm in %1 (Debian: qt6-translations-l10n)")
                            .arg(QLibraryInfo::path(QLibraryInfo::TranslationsPath))));
}

void TestToolkitDialogs::findPromptIsItalian()
{
    QStringList buttons;
    // Armed before askText, because askText blocks until the dialog closes.
    whenShown(modalBox, [&](QWidget& box) {
        // A failed check here records the failure and leaves only the lambda; whenShown still
        // closes the box.
        QVERIFY(qobject_cast<QInputDialog*>(&box) != nullptr);
        const auto* row = box.findChild<QDialogButtonBox*>();
        QVERIFY(row != nullptr);
        for (QAbstractButton* button : row->buttons())
            buttons << button->text();
    });
    ui::QtDialogs dialogs;
    // Uses the first find stage's prompt and default answer, as the program would.
    dialogs.askText(nullptr, QString::fromUtf8(ui::text::FindStages[0].prompt),
                    QString::fromUtf8(ui::text::FindTitle),
                    QString::fromUtf8(ui::text::FindStages[0].defaultAnswer));

    // Sorting removes the platform's button order from the comparison.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Annulla"), QStringLiteral("OK")}));
}

void TestToolkitDialogs::scrollBarMenuIsItalian()
{
    test::ScriptedDialogs dialogs;
    ui::MainWindow window(dialogs);
    window.show();
    // The window has to be exposed before the bar's size and mapToGlobal give real values.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* bar = window.findChild<QScrollBar*>(QStringLiteral("Scrol(0)"));

    QStringList items;
    // Armed before the event is sent, since QScrollBar runs its menu modally inside the event
    // delivery.
    whenShown(popupMenu, [&](QWidget& menu) {
        for (const QAction* action : menu.actions())
            if (!action->isSeparator())
                items << action->text();
    });
    // The centre of the bar, in the bar's own coordinates, with the matching global position in
    // the event.
    const QPoint inside(bar->width() / 2, bar->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, bar->mapToGlobal(inside));
    QApplication::sendEvent(bar, &event);

    // Separators are skipped, so seven entries match the seven English texts listed below.
    QCOMPARE(items.size(), 7);
    const QStringList english{"Scroll here", "Left edge",   "Right edge",  "Page left",
                              "Page right",  "Scroll left", "Scroll right"};
    // Each item only has to differ from every English text, so no exact Italian wording is
    // assumed.
    for (const QString& item : items)
        QVERIFY2(!english.contains(item), qPrintable(item));
}

void TestToolkitDialogs::messageBoxesShowTheirTitles_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<ui::MessageIcon>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QMessageBox::Icon>("shownIcon");

    // One row per copy format, named after its composition message, shown with no icon under the
    // application title.
    for (const ui::text::CopyFormat& format : ui::text::CopyFormats)
        QTest::newRow(format.compositionMessage)
            << QString::fromUtf8(format.compositionMessage) << ui::MessageIcon::None
            << QString::fromUtf8(ui::text::ApplicationTitle) << QMessageBox::NoIcon;
    QTest::newRow("copied") << QString::fromUtf8(ui::text::ReadoutCopied)
                            << ui::MessageIcon::Information
                            << QString::fromUtf8(ui::text::ApplicationTitle)
                            << QMessageBox::Information;
    QTest::newRow("refusal") << QString::fromUtf8(ui::text::AlreadyRunning)
                             << ui::MessageIcon::Warning
                             << QString::fromUtf8(ui::text::AlreadyRunningTitle)
                             << QMessageBox::Warning;
}

void TestToolkitDialogs::messageBoxesShowTheirTitles()
{
    QFETCH(QString, prompt);
    QFETCH(ui::MessageIcon, icon);
    QFETCH(QString, title);

    // These defaults stay in place if no box is ever shown, and then the comparisons below fail.
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    QString shownTitle;
    QString shownText;
    QStringList buttons;
    int width = 0;
    int screenWidth = 0;
    whenShown(modalBox, [&](QWidget& widget) {
        auto* box = qobject_cast<QMessageBox*>(&widget);
        QVERIFY(box != nullptr);
        shownIcon = box->icon();
        shownTitle = box->windowTitle();
        shownText = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        width = box->width();
        screenWidth = box->screen()->availableGeometry().width();
    });
    ui::QtDialogs dialogs;
    // Blocks until whenShown closes the box, so the values captured above are filled in by then.
    dialogs.showMessage(nullptr, prompt, icon, title);

    // QTEST compares against the shownIcon column of the current row.
    QTEST(shownIcon, "shownIcon");
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownText, prompt);
    QCOMPARE(buttons, QStringList{QStringLiteral("OK")});

    // The title in a bold 11-point face, the largest common window managers use (openbox draws
    // 8 points, GNOME 11), beside the window's icon and three title-bar buttons of 24 pixels.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    titleFont.setPointSize(11);
    // For example, a title whose bold 11-point advance is 200 pixels needs 200 + 96 = 296.
    const int titleBar = QFontMetrics(titleFont).horizontalAdvance(title) + 4 * 24;
    // No box is wider than its screen: Qt's minimal platform, on which the Windows build of this
    // suite runs, has one of 240 pixels.
    QVERIFY2(width >= std::min(titleBar, screenWidth),
             qPrintable(QStringLiteral("the box is %1 pixels wide, its title bar needs %2, the "
                                       "screen has %3")
                            .arg(width)
                            .arg(titleBar)
                            .arg(screenWidth)));
}

// Creates the QApplication that the widgets need, then runs every slot in order.
QTEST_MAIN(TestToolkitDialogs)
#include "tst_toolkitdialogs.moc"
