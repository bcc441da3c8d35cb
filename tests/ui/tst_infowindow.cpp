/*
 * Tests the information window ui::InfoWindow opened over a ui::MainWindow: its fixed texts, the
 * names and places of its widgets, the gradient background, the picture that swaps on clicks,
 * which keys and clicks close it, that each opening through the main window starts with the same
 * contents, and that list lines are drawn whole without scroll bars at several device pixel
 * ratios. init builds the scripted dialogs, the main window and the card afresh for every test,
 * and cleanup destroys them in the reverse order. Tests call showCard before looking, since it
 * runs prepare and then waits until the window is active.
 */
#include "ui/form/formlabel.h"
#include "ui/infowindow.h"
#include "ui/mainwindow.h"

#include "pixelboxes.h"
#include "scripteddialogs.h"

#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tinctor;

namespace {

// Collects the item texts in row order so a whole list can be compared at once.
QStringList items(const QListWidget& list)
{
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines << list.item(i)->text();
    return lines;
}

QStringList items(const QComboBox& box)
{
    QStringList lines;
    for (int i = 0; i < box.count(); ++i)
        lines << box.itemText(i);
    return lines;
}

} // namespace

// The information window: its texts, its pictures and the ways it closes.
class TestInfoWindow final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void contents();
    void window();
    void iconSwapsOnClicks();
    void closes_data();
    void closes();
    void everyOpeningStartsAfresh();
    void linesWholeWithoutScrollBars_data();
    void linesWholeWithoutScrollBars();

private:
    std::unique_ptr<test::ScriptedDialogs> m_dialogs;
    std::unique_ptr<ui::MainWindow> m_main;
    std::unique_ptr<ui::InfoWindow> m_card;

    // Looks a widget up by object name anywhere below the card; it returns null when no child has
    // that name or the type does not match.
    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return m_card->findChild<T*>(QString::fromLatin1(name));
    }
    void showCard()
    {
        m_card->prepare();
        m_card->show();
        QVERIFY(QTest::qWaitForWindowActive(m_card.get()));
    }
    // The picture currently shown in the "Image1" label, as an image so that icons can be compared
    // by pixels.
    QImage pictureOfIcon() const { return find<QLabel>("Image1")->pixmap().toImage(); }
};

void TestInfoWindow::init()
{
    m_dialogs = std::make_unique<test::ScriptedDialogs>();
    m_main = std::make_unique<ui::MainWindow>(*m_dialogs);
    m_main->show();
    // The card is built on the main window but not shown; showCard shows it.
    m_card = std::make_unique<ui::InfoWindow>(*m_main);
}

void TestInfoWindow::cleanup()
{
    m_card.reset();
    m_main.reset();
    m_dialogs.reset();
}

void TestInfoWindow::contents()
{
    showCard();
    QCOMPARE(find<QLabel>("Label2")->text(), QStringLiteral("Tinctor - Elaborazione Colore"));
    QCOMPARE(find<QLabel>("Label3")->text(), QStringLiteral("RunFile"));
    QCOMPARE(find<QLabel>("Label1(0)")->text(), QStringLiteral("Tinctor"));
    QCOMPARE(find<QLabel>("Label1(1)")->text(), QStringLiteral("Tinctor"));
    QCOMPARE(find<QLabel>("Label1(0)")->font().pointSizeF(), 18.0);
    QVERIFY(find<QLabel>("Label1(0)")->font().bold());
    // The light copy sits just right of and below the name, behind it, and fits the whole name.
    const QRect name = find("Label1(0)")->geometry();
    // The copy is offset by (1, 2) pixels, and the name must be at least as wide as its size hint,
    // so no letter is cut.
    QCOMPARE(find("Label1(1)")->geometry().topLeft() - name.topLeft(), QPoint(1, 2));
    QVERIFY(name.width() >= find<QLabel>("Label1(0)")->sizeHint().width());
    // Siblings paint in the order of the parent's children list, so the copy coming first puts it
    // behind the name.
    QVERIFY(m_card->children().indexOf(find("Label1(1)")) <
            m_card->children().indexOf(find("Label1(0)")));

    auto* list = find<QListWidget>("List1");
    QCOMPARE(items(*list),
             (QStringList{" COD. 857           09 Mar 2008 ", " VER  010                CP 750 "}));
    QVERIFY(!list->isEnabled());

    auto* dropDown = find<QComboBox>("Combo1");
    // Every line of the drop-down list is 23 characters long, spaces and underscores included, as
    // the loop below checks.
    const QString blank(23, u' ');
    const QString rule(23, u'_');
    QCOMPARE(
        items(*dropDown),
        (QStringList{"FILE ________| Rec | Ft", blank, rule, "FILE SYSTEM DLL/WAV/...", blank, rule,
                     "NOTES |________________", blank, rule, "INFO |_________________", blank}));
    for (const QString& line : items(*dropDown))
        QCOMPARE(line.size(), 23);
    // No item is chosen when the window opens, so the drop-down shows nothing.
    QCOMPARE(dropDown->currentIndex(), -1);
    QVERIFY(dropDown->currentText().isEmpty());
    QVERIFY(!dropDown->isEditable());
    QCOMPARE(QApplication::focusWidget(), dropDown);
}

void TestInfoWindow::window()
{
    showCard();
    QCOMPARE(m_card->objectName(), QStringLiteral("Varnel"));
    QCOMPARE(m_card->windowTitle(), QStringLiteral("Varnel"));
    // Minimum and maximum size are the same, so the 321 by 193 window cannot be resized.
    QCOMPARE(m_card->size(), QSize(321, 193));
    QCOMPARE(m_card->minimumSize(), m_card->maximumSize());
    const Qt::WindowFlags flags = m_card->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(flags & Qt::MSWindowsFixedSizeDialogHint);

    // The gradient covers the window, pale at the top edge and dark a third of the way down.
    auto* background = find<QLabel>("Image2");
    QVERIFY(background->hasScaledContents());
    // A 2 by 89 pixmap stretched by scaled contents over the label, which covers the whole window
    // from its top-left corner.
    QCOMPARE(background->pixmap().size(), QSize(2, 89));
    const QImage gradient = background->pixmap().toImage();
    QCOMPARE(gradient.pixelColor(0, 0), QColor(224, 224, 240));
    QCOMPARE(gradient.pixelColor(0, 29), QColor(15, 48, 144));
    QCOMPARE(background->geometry().topLeft(), QPoint(0, 0));
    QVERIFY(background->width() >= m_card->width() && background->height() >= m_card->height());
    // The sunken frame: dark top and left, light bottom and right.
    QCOMPARE(m_card->findChildren<QWidget*>(QRegularExpression("^Line[34]\\(\\d\\)$")).size(), 4);
    // The off-screen button is never seen and never takes the focus.
    QVERIFY(find("Command1")->x() >= m_card->width());
    QCOMPARE(find("Command1")->focusPolicy(), Qt::NoFocus);
}

void TestInfoWindow::iconSwapsOnClicks()
{
    showCard();
    // The main window's icon and the card's own must differ, or the swaps below would prove
    // nothing.
    const QImage program = m_main->windowIcon().pixmap(32, 32).toImage();
    const QImage own = m_card->windowIcon().pixmap(32, 32).toImage();
    QVERIFY(program != own);
    QCOMPARE(pictureOfIcon(), program);
    // Clicking the picture shows the card's own icon, and clicking either copy of the name shows
    // the program's again; the window stays open throughout.
    QTest::mouseClick(find("Image1"), Qt::LeftButton);
    QCOMPARE(pictureOfIcon(), own);
    QTest::mouseClick(find("Label1(1)"), Qt::LeftButton);
    QCOMPARE(pictureOfIcon(), program);
    QTest::mouseClick(find("Image1"), Qt::LeftButton);
    QCOMPARE(pictureOfIcon(), own);
    QTest::mouseClick(find("Label1(0)"), Qt::LeftButton);
    QCOMPARE(pictureOfIcon(), program);
    QVERIFY(m_card->isVisible());
}

void TestInfoWindow::closes_data()
{
    // action is either a key name or the object name of the widget to click; closes is whether the
    // window must finish.
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter in the drop-down list") << "enter" << true;
    QTest::newRow("Return in the drop-down list") << "return" << true;
    QTest::newRow("another key in the drop-down list") << "down" << false;
    QTest::newRow("click on the background") << "Image2" << true;
    QTest::newRow("click on the off-screen button") << "Command1" << true;
    QTest::newRow("click on the description") << "Label2" << false;
    QTest::newRow("click on the RunFile box") << "Label3" << false;
    QTest::newRow("click on the box around the description") << "Label4" << false;
}

void TestInfoWindow::closes()
{
    QFETCH(QString, action);
    QFETCH(bool, closes);
    showCard();
    // Counts QDialog::finished, so a close shows as exactly one signal and a kept window as none.
    QSignalSpy finished(m_card.get(), &QDialog::finished);
    auto* dropDown = find<QComboBox>("Combo1");
    if (action == "enter")
        QTest::keyClick(dropDown, Qt::Key_Enter);
    else if (action == "return")
        QTest::keyClick(dropDown, Qt::Key_Return);
    else if (action == "down")
        QTest::keyClick(dropDown, Qt::Key_Down);
    else if (action == "Command1")
        find<QPushButton>("Command1")->click();
    else
        QTest::mouseClick(find(action.toLatin1().constData()), Qt::LeftButton, {}, QPoint(2, 2));
    QCOMPARE(finished.count(), closes ? 1 : 0);
    QCOMPARE(m_card->isVisible(), !closes);
}

void TestInfoWindow::everyOpeningStartsAfresh()
{
    // Open twice through the INFO button; each time look inside (it is the modal window), then
    // close with Enter.
    m_card.reset();
    QList<QPair<int, int>> seen;
    QTimer closer;
    // Every 10 ms tick looks for a visible InfoWindow as the active modal widget, records its list
    // and drop-down counts, then presses Return in the drop-down, which closes it.
    connect(&closer, &QTimer::timeout, this, [&] {
        auto* card = qobject_cast<ui::InfoWindow*>(QApplication::activeModalWidget());
        if (card == nullptr || !card->isVisible())
            return;
        seen.append({card->findChild<QListWidget*>("List1")->count(),
                     card->findChild<QComboBox*>("Combo1")->count()});
        QTest::keyClick(card->findChild<QComboBox*>("Combo1"), Qt::Key_Return);
    });
    // Started before the clicks so the timer is already running while each window is open.
    closer.start(10);
    QTimer::singleShot(20000, this, [] { // fail-safe: never hang on a window left open
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });

    auto* info = m_main->findChild<QPushButton*>("Command4");
    info->click();
    info->click();
    // Both openings see 2 list lines and 11 drop-down items, so the second opening does not add to
    // what the first left behind.
    QCOMPARE(seen, (QList<QPair<int, int>>{{2, 11}, {2, 11}}));
    QVERIFY(m_main->findChildren<ui::InfoWindow*>().isEmpty()); // unloaded on closing
}

void TestInfoWindow::linesWholeWithoutScrollBars_data()
{
    QTest::addColumn<qreal>("ratio");
    // Fractional ratios are included because rounding of line positions at those ratios can cut or
    // shift text.
    for (const qreal ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0})
        QTest::addRow("at %g", ratio) << ratio;
}

namespace {

// The columns of ink, in device pixels, between the first and the last that differ from the
// ground in rows of picture; -1 with no ink.
int inkSpan(const QImage& picture, const QRect& rows, QRgb ground)
{
    // Example: a row with ink in columns 3 and 7 only gives 7 - 3 + 1 = 5; a row equal to the
    // ground everywhere leaves first at -1 and gives -1.
    int first = -1;
    int last = -1;
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        for (int x = rows.left(); x <= rows.right(); ++x) {
            // Setting the alpha byte on both sides compares only red, green and blue.
            if ((picture.pixel(x, y) | 0xff000000u) == (ground | 0xff000000u))
                continue;
            first = first < 0 ? x : std::min(first, x);
            last = std::max(last, x);
        }
    }
    return first < 0 ? -1 : last - first + 1;
}

// The ink of text drawn alone, with room to spare, at ratio.
int inkOfText(const QString& text, const QFont& font, qreal ratio)
{
    // The picture leaves 10 logical pixels on each side and 2 above and below; at ratio 1.5 a text
    // 100 pixels wide gives an image 180 device pixels wide.
    const QFontMetrics metrics(font);
    const QSize room(metrics.horizontalAdvance(text) + 20, metrics.height() + 4);
    QImage picture(room * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(10, 2 + metrics.ascent()), text);
    painter.end();
    return inkSpan(picture, picture.rect(), qRgb(255, 255, 255));
}

// Whether every line of view shows whole, with no scroll bar: as drawn at ratio, each line's
// text leaves as much ink as drawn alone (nothing cut, nothing elided), and none of it in the
// view's last device column.
void checkLinesWhole(QAbstractItemView& view, qreal ratio)
{
    // Either scroll bar visible fails at once, naming the view.
    QVERIFY2(!view.horizontalScrollBar()->isVisible(), qPrintable(view.objectName()));
    QVERIFY2(!view.verticalScrollBar()->isVisible(), qPrintable(view.objectName()));
    QWidget& viewport = *view.viewport();
    const QImage picture = test::pictureOf(viewport, ratio);
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        const QModelIndex index = view.model()->index(row, 0);
        const QString text = index.data().toString();
        // A line may be laid out wider than the view; what counts is what the view shows.
        const QRect place = view.visualRect(index);
        // Only the part of the line inside the viewport counts, as the comment above says.
        const QRect shown = place & viewport.rect();
        const QRect device = test::devicePlace(shown, ratio) & picture.rect();
        // The ground is read from the top-left device pixel of the line's shown area, which is
        // taken to be free of ink.
        const QRgb ground = picture.pixel(device.left(), device.top());
        const int ink = inkSpan(picture, device, ground);
        const int whole = inkOfText(text, view.font(), ratio);
        const QString where =
            QStringLiteral("%1 line %2 \"%3\": %4 device px of ink, %5 drawn alone")
                .arg(view.objectName())
                .arg(row + 1)
                .arg(text)
                .arg(ink)
                .arg(whole);
        // A line whose height is cut by the viewport's edge fails here.
        QVERIFY2(shown.height() == place.height(), qPrintable(where));
        // One device pixel of difference is allowed for rounding of glyph positions at fractional
        // ratios.
        QVERIFY2(std::abs(ink - whole) <= 1, qPrintable(where));
        // Ink in the viewport's last device column, in this line's rows, fails the line even when
        // the width matched.
        for (int y = device.top(); y <= device.bottom(); ++y)
            QVERIFY2(picture.pixel(picture.width() - 1, y) == ground, qPrintable(where));
    }
}

} // namespace

void TestInfoWindow::linesWholeWithoutScrollBars()
{
    QFETCH(qreal, ratio);
    showCard();
    checkLinesWhole(*find<QListWidget>("List1"), ratio);
    // Stops before opening the popup, so a failure on the list leaves no popup open.
    if (QTest::currentTestFailed())
        return;
    // All eleven lines of the drop-down list at once, when it opens.
    auto* dropDown = find<QComboBox>("Combo1");
    dropDown->showPopup();
    // The popup's view is only drawn once its window is exposed, so the picture waits for that.
    QVERIFY(QTest::qWaitForWindowExposed(dropDown->view()->window()));
    checkLinesWhole(*dropDown->view(), ratio);
    dropDown->hidePopup();
}

QTEST_MAIN(TestInfoWindow)
#include "tst_infowindow.moc"
