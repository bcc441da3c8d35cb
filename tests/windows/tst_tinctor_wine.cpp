// The real tinctor.exe, built for Windows against the cached Qt, run under Wine on a private X
// server with openbox, and driven from outside as a user would: real X input, known root colours,
// and the X clipboard, which Wine bridges to the Windows one. One prefix serves the whole run (made
// by the windows_e2e_prefix fixture), its server kept up from the first test to the last as a
// Windows session would be, so that the Windows clipboard outlives each program.

#include "tinctordriver.h"
#include "xsession.h"

#include "pixelboxes.h"

#include "ui/form/formbuilder.h"
#include "ui/mainwindowform.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

using namespace tinctor::e2e;

namespace {

constexpr QSize Screen{1280, 1024};
// The main window's area and the information window's, in design pixels: as on Linux.
constexpr QSize MainWindowSize{364, 265};
constexpr QSize InformationSize{321, 193};
// The tallest title bar Windows draws at 96 dpi, in pixels.
constexpr int MaxTitleBar = 32;
// The packed-number readout of the capture panel, in the window's design pixels.
constexpr QPoint CapturePackedNumber{8 + 1 + 64 + 72, 32 + 1 + 112 + 8};

const QString MainTitle = QStringLiteral("Tinctor");
const QString RefusalTitle = QStringLiteral("Rileva istanza attiva");
const QString FindTitle = QStringLiteral("Trova Colore");

// Every wait ends at its event. The bounds keep a hung Wine from holding the run until CTest
// kills it without a word; they are not a guess at speed. Wine's first program on a display also
// starts the prefix's desktop and services, which on a busy machine takes tens of seconds.
constexpr int FirstWindowMs = 120000;
constexpr int WindowMs = 30000;
constexpr int EndMs = 30000;

bool waitForCount(const XSession& session, const QString& title, int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return session.mappedWindows(title).size() == count; }, timeoutMs);
}

// Until that window of the title is gone: another of the same title may follow it at once, before
// a count of none could be seen.
bool waitForGone(const XSession& session, const QString& title, WindowId window, int timeoutMs)
{
    return QTest::qWaitFor([&] { return !session.mappedWindows(title).contains(window); },
                           timeoutMs);
}

// Whether the program has taken a minimise that the window manager made: Wine marks the window's
// hints Iconic once the program's window is minimised, where the window manager has only unmapped
// it.
bool minimiseTaken(const XSession& session, WindowId window)
{
    const ToolResult hints =
        session.run(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::number(window), QStringLiteral("WM_HINTS")});
    return hints.ok() && hints.out.contains("Initial state is Iconic State");
}

bool ended(QProcess& program)
{
    return program.state() == QProcess::NotRunning || program.waitForFinished(EndMs);
}

// The window's shot once ready says it shows what is wanted; as it is at the bound otherwise, for
// a person to look at.
template <typename Ready>
QImage shotWhen(const XSession& session, WindowId window, Ready ready)
{
    QImage shot;
    const bool shown = QTest::qWaitFor(
        [&] {
            shot = session.screenshot(window);
            return ready(shot);
        },
        WindowMs);
    Q_UNUSED(shown); // not shown: what is there is kept all the same
    return shot;
}

// The window as it shows once something is drawn in it: an all-black image until then.
QImage drawnShot(const XSession& session, WindowId window)
{
    return shotWhen(session, window, [](const QImage& image) {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                if (qGray(rgb.pixel(x, y)) != 0)
                    return true;
        return false;
    });
}

// Whether shot, at ratio, shows colour at a point of the window given in design pixels.
bool shows(const QImage& shot, qreal ratio, QPoint designPixel, const QColor& colour)
{
    const QPoint device =
        tinctor::test::devicePlace(QRect(designPixel, QSize(1, 1)), ratio).topLeft();
    return shot.rect().contains(device) && shot.pixelColor(device) == colour;
}

// A screen whose every pixel says where it is: red the low byte of x, green the low byte of y,
// blue their high bits. Reading the wrong pixel, even one over, reads another colour.
QImage placeCodedScreen()
{
    QImage screen(Screen, QImage::Format_RGB32);
    for (int y = 0; y < Screen.height(); ++y)
        for (int x = 0; x < Screen.width(); ++x)
            screen.setPixel(x, y, qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8)));
    return screen;
}

QColor placeColour(QPoint place)
{
    return placeCodedScreen().pixelColor(place);
}

// The faults of the boxes of the main window's form, with panel panel shown, in shot: a picture
// of its client area at ratio. The frames' and lines' shades are the Windows style's, taken from
// the shot; the readouts' colours are the form's own.
QStringList boxFaults(const QImage& shot, qreal ratio, const char* panel)
{
    QWidget form;
    tinctor::ui::buildForm(tinctor::ui::mainWindowForm(), form);
    for (const char* name : {"CAPT", "COLO"})
        form.findChild<QWidget*>(QLatin1String(name))->setVisible(qstrcmp(name, panel) == 0);
    QStringList faults;
    for (const tinctor::test::PixelBox& box : tinctor::test::boxesOf(form))
        faults +=
            tinctor::test::faultsOf(shot, ratio, tinctor::test::withColoursOf(shot, ratio, box));
    return faults;
}

} // namespace

class TestTinctorWine final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void mapsCentredAsDesigned();
    void readsKnownColours_data();
    void readsKnownColours();
    void solidColourInEveryForm();
    void clickedReadoutIsCopied();
    void findSetsTheComposition();
    void secondStartIsRefused();
    void informationThenExit();
    void copyOutlivesTheProgram();
    void startAfterAKillIsNotRefused();
    // Last: each row restarts the prefix at its own dots per inch.
    void drawnAndReadAtDotsPerInch_data();
    void drawnAndReadAtDotsPerInch();

private:
    QStringList wineEnvironment() const;
    QProcess& startProgram();
    // Starts a copy and drives it once its main window is up.
    std::unique_ptr<TinctorDriver> startDriven();
    QString wineServer() const;
    void keepShot(const QImage& shot, const QString& name) const;
    QStringList lockFiles() const;

    XSession m_session{{Screen, true}};
    QList<QProcess*> m_started;
};

QString TestTinctorWine::wineServer() const
{
    return QFileInfo(QStringLiteral(WINE_LOADER)).dir().filePath(QStringLiteral("wineserver"));
}

QStringList TestTinctorWine::wineEnvironment() const
{
    QString path;
    for (const QString& folder : QStringLiteral(WINDOWS_DLL_PATH).split(QLatin1Char(':')))
        path += QStringLiteral("Z:") + QDir::toNativeSeparators(folder).replace('/', '\\') + ';';
    return {QStringLiteral("WINEPREFIX=" WINE_PREFIX), QStringLiteral("WINEDEBUG=-all"),
            QStringLiteral("WINEDLLOVERRIDES=mscoree=;mshtml="),
            QStringLiteral("WINEPATH=") + path};
}

void TestTinctorWine::initTestCase()
{
    QVERIFY2(m_session.isReady(), qPrintable(m_session.errorString()));
    QVERIFY2(QFile::exists(QStringLiteral(TINCTOR_EXE)), "tinctor.exe is not built");
    // WORKAROUND: Wine ends its desktop process, and the Windows clipboard it serves to X with it,
    // a moment after the prefix's last program ends; a Windows session keeps its clipboard. A
    // command prompt that waits on its input stands for the rest of the session until the run
    // ends, so that a copy can outlive the program as it does on Windows.
    QProcess& shell = m_session.startClient(
        QStringLiteral(WINE_LOADER),
        {.arguments = {QStringLiteral("cmd.exe")}, .environment = wineEnvironment()});
    QVERIFY(shell.waitForStarted());
    QDir().mkpath(QStringLiteral(WINE_SHOTS));
}

void TestTinctorWine::cleanupTestCase()
{
    m_session.run(wineServer(), {QStringLiteral("-k")}, wineEnvironment());
}

void TestTinctorWine::cleanup()
{
    for (QProcess* program : std::as_const(m_started))
        if (program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(EndMs);
        }
    m_started.clear();
    // The next test starts from no window at all; the session's command prompt stays.
    QVERIFY(waitForCount(m_session, MainTitle, 0, WindowMs));
}

QProcess& TestTinctorWine::startProgram()
{
    QProcess& program = m_session.startClient(
        QStringLiteral(WINE_LOADER),
        {.arguments = {QStringLiteral(TINCTOR_EXE)}, .environment = wineEnvironment()});
    m_started << &program;
    return program;
}

std::unique_ptr<TinctorDriver> TestTinctorWine::startDriven()
{
    const qsizetype before = m_session.mappedWindows(MainTitle).size();
    QProcess& program = startProgram();
    if (!waitForCount(m_session, MainTitle, int(before) + 1, FirstWindowMs))
        return nullptr;
    return std::make_unique<TinctorDriver>(m_session, program);
}

void TestTinctorWine::keepShot(const QImage& shot, const QString& name) const
{
    // Kept for a person to look at: fonts, frames and layout as Wine draws them.
    shot.save(QStringLiteral(WINE_SHOTS "/") + name + QStringLiteral(".png"));
}

QStringList TestTinctorWine::lockFiles() const
{
    // Where an earlier version kept its lock: the program's folder in the local application data
    // of whoever Wine says the user is.
    QStringList found;
    const QDir users(QStringLiteral(WINE_PREFIX "/drive_c/users"));
    for (const QString& user : users.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString lock =
            users.filePath(user + QStringLiteral("/AppData/Local/Tinctor/tinctor.lock"));
        if (QFile::exists(lock))
            found << lock;
    }
    return found;
}

void TestTinctorWine::mapsCentredAsDesigned()
{
    const auto tinctor = startDriven();
    QVERIFY(tinctor && tinctor->isReady());
    const auto place = m_session.geometry(tinctor->window());
    QVERIFY(place);
    QCOMPARE(place->client.size(), MainWindowSize);
    // WORKAROUND: under Wine the program centres the frame Windows would draw (Wine's, from the
    // window's styles), and openbox then draws its own instead. Both frames are as wide on either
    // side, so across the window is centred by its outer size to the pixel. Down, the Windows
    // frame's title bar makes it taller at the top than at the bottom: the client area's middle
    // lies below the screen's by half the difference, no more than half a title bar.
    const QRect outer = place->outer();
    const QRect client = place->client;
    const int lowerBy = (2 * client.y() + client.height()) - Screen.height(); // twice, in pixels
    const QString seen = QStringLiteral("outer %1,%2 %3x%4, frame %5 %6 %7 %8")
                             .arg(outer.x())
                             .arg(outer.y())
                             .arg(outer.width())
                             .arg(outer.height())
                             .arg(place->frame.left())
                             .arg(place->frame.top())
                             .arg(place->frame.right())
                             .arg(place->frame.bottom());
    QVERIFY2(outer.x() == (Screen.width() - outer.width()) / 2, qPrintable(seen));
    QVERIFY2(lowerBy >= 0 && lowerBy <= MaxTitleBar, qPrintable(seen));
    // Wine maps the window before it draws in it: the shot waits for the first paint.
    keepShot(drawnShot(m_session, tinctor->window()), QStringLiteral("composition"));
    QVERIFY(tinctor->keys(QStringLiteral("alt+p")));
    keepShot(m_session.screenshot(tinctor->window()), QStringLiteral("capture"));
    // The capture panel's swatch stands where the design puts it: capture on over a known colour
    // shows it there.
    QVERIFY(m_session.paintRoot(QStringLiteral("#406080")));
    QVERIFY(m_session.movePointer({20, 20}));
    QVERIFY(tinctor->keys(QStringLiteral("alt+a")));
    QVERIFY(tinctor->waitForCaptureSwatch(QColor(0x40, 0x60, 0x80), WindowMs));
    // A named mutex knows the running copy: no lock file is made, where an earlier version made
    // one.
    QVERIFY(lockFiles().isEmpty());
}

void TestTinctorWine::readsKnownColours_data()
{
    // A root of one-pixel columns, red on even x and blue on odd x: only the exact pixel is right,
    // at the screen's first and last columns too.
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QByteArray>("html");
    QTest::newRow("first column") << QPoint(0, 100) << QColor(Qt::red) << QByteArray("FF0000");
    QTest::newRow("odd column") << QPoint(101, 100) << QColor(Qt::blue) << QByteArray("0000FF");
    QTest::newRow("even column") << QPoint(1200, 901) << QColor(Qt::red) << QByteArray("FF0000");
    QTest::newRow("last column") << QPoint(Screen.width() - 1, Screen.height() - 1)
                                 << QColor(Qt::blue) << QByteArray("0000FF");
}

void TestTinctorWine::readsKnownColours()
{
    QFETCH(QPoint, place);
    QFETCH(QColor, colour);
    QFETCH(QByteArray, html);
    QVERIFY(m_session.paintRootColumns());
    const auto tinctor = startDriven();
    QVERIFY(tinctor && tinctor->isReady());
    QVERIFY(tinctor->startCapture());
    QVERIFY(m_session.movePointer(place));
    QVERIFY2(tinctor->waitForCaptureSwatch(colour, WindowMs),
             qPrintable(tinctor->captureSwatch().name()));
    // Capture stays on: the copy menu opens over the pointer and copies what lay there.
    QCOMPARE(tinctor->copy(TinctorDriver::Copy::Html), std::optional<QByteArray>(html));
}

void TestTinctorWine::solidColourInEveryForm()
{
    QVERIFY(m_session.paintRoot(QStringLiteral("#12abf0")));
    const auto tinctor = startDriven();
    QVERIFY(tinctor && tinctor->isReady());
    QVERIFY(tinctor->startCapture());
    QVERIFY(m_session.movePointer({20, 20}));
    QVERIFY(tinctor->waitForCaptureSwatch(QColor(0x12, 0xab, 0xf0), WindowMs));
    QVERIFY(tinctor->keys(QStringLiteral("alt+d")));
    keepShot(m_session.screenshot(tinctor->window()), QStringLiteral("captured-12abf0"));

    using Copy = TinctorDriver::Copy;
    QCOMPARE(tinctor->copy(Copy::Rgb), std::optional<QByteArray>("18-171-240"));
    QCOMPARE(tinctor->copy(Copy::Hex), std::optional<QByteArray>("12-AB-F0"));
    QCOMPARE(tinctor->copy(Copy::Percent), std::optional<QByteArray>("7-67-94"));
    QCOMPARE(tinctor->copy(Copy::Packed), std::optional<QByteArray>("15772434"));
    QCOMPARE(tinctor->copy(Copy::Html), std::optional<QByteArray>("12ABF0"));
}

void TestTinctorWine::clickedReadoutIsCopied()
{
    QVERIFY(m_session.paintRoot(QStringLiteral("#12abf0")));
    const auto tinctor = startDriven();
    QVERIFY(tinctor && tinctor->isReady());
    QVERIFY(tinctor->startCapture());
    QVERIFY(m_session.movePointer({15, 15}));
    QVERIFY(tinctor->waitForCaptureSwatch(QColor(0x12, 0xab, 0xf0), WindowMs));
    QVERIFY(tinctor->keys(QStringLiteral("alt+d")));

    QVERIFY(m_session.movePointer(tinctor->onScreen(CapturePackedNumber)));
    QVERIFY(m_session.run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")})
                .ok());
    // "Codice in Memoria" comes up under the program's title, the copy already made.
    QVERIFY(waitForCount(m_session, MainTitle, 2, WindowMs));
    QCOMPARE(m_session.clipboard(), std::optional<QByteArray>("15772434"));
    QList<WindowId> windows = m_session.mappedWindows(MainTitle);
    windows.removeAll(tinctor->window());
    QCOMPARE(windows.size(), 1);
    QVERIFY(m_session.pressKeys(windows.front(), QStringLiteral("Return")));
    QVERIFY(waitForCount(m_session, MainTitle, 1, WindowMs));
}

void TestTinctorWine::findSetsTheComposition()
{
    const auto tinctor = startDriven();
    QVERIFY(tinctor && tinctor->isReady());
    QVERIFY(tinctor->keys(QStringLiteral("alt+t")));
    // Three prompts, one after the other, for red, green and blue.
    for (const QString& digits :
         {QStringLiteral("1 2"), QStringLiteral("A B"), QStringLiteral("F 0")}) {
        const auto prompt = m_session.waitForWindow(FindTitle, WindowMs);
        QVERIFY(prompt);
        if (digits.startsWith(QLatin1Char('1'))) // its buttons: "OK" and "Annulla"
            keepShot(m_session.screenshot(*prompt), QStringLiteral("find-prompt"));
        QVERIFY(m_session.pressKeys(*prompt, QStringLiteral("ctrl+a ") + digits +
                                                 QStringLiteral(" Return")));
        QVERIFY(waitForGone(m_session, FindTitle, *prompt, WindowMs));
    }
    QVERIFY(waitForCount(m_session, FindTitle, 0, WindowMs));
    keepShot(m_session.screenshot(tinctor->window()), QStringLiteral("found-12abf0"));
    // The composition holds the colour found: the copy menu, from the composition panel, copies
    // it once its message is answered.
    QCOMPARE(tinctor->copy(TinctorDriver::Copy::Html, true), std::optional<QByteArray>("12ABF0"));
    QCOMPARE(tinctor->copy(TinctorDriver::Copy::Hex, true), std::optional<QByteArray>("12-AB-F0"));
}

void TestTinctorWine::secondStartIsRefused()
{
    const auto tinctor = startDriven();
    QVERIFY(tinctor && tinctor->isReady());
    // Minimised, the running copy is brought back by the second start.
    QVERIFY(m_session
                .run(QStringLiteral("xdotool"),
                     {QStringLiteral("windowminimize"), QString::number(tinctor->window())})
                .ok());
    QVERIFY2(waitForCount(m_session, MainTitle, 0, WindowMs), "the window was not minimised");
    // WORKAROUND: Wine: the window manager unmaps the window at once, and Wine tells the program
    // only when it next reads its X events; a second start made before then was seen to leave the
    // running copy minimised. A user starts the second copy long after.
    QVERIFY2(QTest::qWaitFor([&] { return minimiseTaken(m_session, tinctor->window()); }, WindowMs),
             "the program did not take the minimise");
    QProcess& second = startProgram();
    const auto refusal = m_session.waitForWindow(RefusalTitle, FirstWindowMs);
    QVERIFY2(refusal, "the second copy showed no refusal");
    keepShot(m_session.screenshot(*refusal), QStringLiteral("refusal"));
    QVERIFY2(waitForCount(m_session, MainTitle, 1, WindowMs),
             "the second start did not bring the running copy back");
    QCOMPARE(m_session.mappedWindows(MainTitle).size(), 1); // no second main window
    QVERIFY(m_session.pressKeys(*refusal, QStringLiteral("Return")));
    QVERIFY(ended(second));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // The running copy carries on, and still answers.
    QCOMPARE(tinctor->process().state(), QProcess::Running);
    QCOMPARE(m_session.mappedWindows(MainTitle), QList<WindowId>{tinctor->window()});
    QVERIFY(tinctor->keys(QStringLiteral("alt+i")));
    QVERIFY(m_session.waitForWindow(QStringLiteral("Varnel"), WindowMs));
}

void TestTinctorWine::informationThenExit()
{
    const auto tinctor = startDriven();
    QVERIFY(tinctor && tinctor->isReady());
    QVERIFY(tinctor->keys(QStringLiteral("alt+i")));
    const auto card = m_session.waitForWindow(QStringLiteral("Varnel"), WindowMs);
    QVERIFY(card);
    const auto place = m_session.geometry(*card);
    QVERIFY(place);
    QCOMPARE(place->client.size(), InformationSize);
    keepShot(m_session.screenshot(*card), QStringLiteral("information"));
    QVERIFY(m_session.pressKeys(*card, QStringLiteral("Return")));
    QVERIFY(waitForCount(m_session, QStringLiteral("Varnel"), 0, WindowMs));
    QCOMPARE(tinctor->process().state(), QProcess::Running);

    QVERIFY(tinctor->keys(QStringLiteral("alt+e")));
    QVERIFY(ended(tinctor->process()));
    QCOMPARE(tinctor->process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(tinctor->process().exitCode(), 0);
}

void TestTinctorWine::copyOutlivesTheProgram()
{
    // A colour no other test copies: what stands on the clipboard at the end is this program's
    // copy, not one an earlier program left there.
    QVERIFY(m_session.paintRoot(QStringLiteral("#5a3c1e")));
    const auto tinctor = startDriven();
    QVERIFY(tinctor && tinctor->isReady());
    QVERIFY(tinctor->startCapture());
    QVERIFY(m_session.movePointer({25, 25}));
    QVERIFY(tinctor->waitForCaptureSwatch(QColor(0x5a, 0x3c, 0x1e), WindowMs));
    QVERIFY(tinctor->keys(QStringLiteral("alt+d")));
    QCOMPARE(tinctor->copy(TinctorDriver::Copy::Hex), std::optional<QByteArray>("5A-3C-1E"));
    QVERIFY(tinctor->keys(QStringLiteral("alt+e")));
    QVERIFY(ended(tinctor->process()));
    QCOMPARE(tinctor->process().exitCode(), 0);
    // Wine's own clipboard holds it now, as Windows' would.
    QCOMPARE(m_session.clipboard(), std::optional<QByteArray>("5A-3C-1E"));
}

void TestTinctorWine::startAfterAKillIsNotRefused()
{
    const auto killed = startDriven();
    QVERIFY(killed && killed->isReady());
    killed->process().kill(); // kill -9: the system lets go of its mutex all the same
    QVERIFY(ended(killed->process()));
    QVERIFY(waitForCount(m_session, MainTitle, 0, WindowMs));

    const auto next = startDriven();
    QVERIFY2(next && next->isReady(), "no main window after the kill");
    QVERIFY(m_session.mappedWindows(RefusalTitle).isEmpty());
    QCOMPARE(next->process().state(), QProcess::Running);
}

void TestTinctorWine::drawnAndReadAtDotsPerInch_data()
{
    QTest::addColumn<int>("dpi");
    for (const int dpi : {120, 144, 168, 192})
        QTest::addRow("%d dpi", dpi) << dpi;
}

void TestTinctorWine::drawnAndReadAtDotsPerInch()
{
    QFETCH(int, dpi);
    const qreal ratio = dpi / 96.0;
    // The prefix's dots per inch, read as a program starts: the prefix is ended first, its
    // session's command prompt with it (the copies are tested by now).
    QVERIFY(m_session.run(wineServer(), {QStringLiteral("-k")}, wineEnvironment()).finished);
    QVERIFY(m_session.run(wineServer(), {QStringLiteral("-w")}, wineEnvironment(), EndMs).ok());
    QVERIFY(
        m_session
            .run(QStringLiteral(WINE_LOADER),
                 {QStringLiteral("reg"), QStringLiteral("add"),
                  QStringLiteral("HKCU\\Control Panel\\Desktop"), QStringLiteral("/v"),
                  QStringLiteral("LogPixels"), QStringLiteral("/t"), QStringLiteral("REG_DWORD"),
                  QStringLiteral("/d"), QString::number(dpi), QStringLiteral("/f")},
                 wineEnvironment(), FirstWindowMs)
            .ok());
    QVERIFY(m_session.paintRoot(placeCodedScreen()));
    QVERIFY(m_session.movePointer({0, 0}));

    // Laid out whole, at the ratio.
    const auto tinctor = startDriven();
    QVERIFY(tinctor && tinctor->isReady());
    const auto place = m_session.geometry(tinctor->window());
    QVERIFY(place);
    QCOMPARE(place->client.size(), MainWindowSize * ratio);
    const QString tag = QStringLiteral("%1dpi-").arg(dpi);

    // Both panels drawn on whole device pixels.
    // Each panel once its red readout shows: the red decimal one, left of its text, in design
    // pixels.
    const struct {
        const char* name;
        QPoint redReadout;
    } panels[]{{"COLO", {9 + 208 + 3, 33 + 40 + 8}}, {"CAPT", {9 + 64 + 3, 33 + 40 + 8}}};
    for (const auto& [panel, redReadout] : panels) {
        if (qstrcmp(panel, "CAPT") == 0)
            QVERIFY(tinctor->keys(QStringLiteral("alt+p")));
        const QImage shot = shotWhen(m_session, tinctor->window(), [&](const QImage& image) {
            return shows(image, ratio, redReadout, Qt::red);
        });
        const QString name = tag + (qstrcmp(panel, "CAPT") == 0 ? "capture" : "composition");
        keepShot(shot, name);
        const QStringList faults = boxFaults(shot, ratio, panel);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1: %2 faults, the first: %3")
                                                  .arg(name)
                                                  .arg(faults.size())
                                                  .arg(faults.value(0))));
    }

    // The exact pixel under the pointer, the screen's corners included.
    QVERIFY(tinctor->keys(QStringLiteral("alt+a")));
    for (const QPoint point : {QPoint(0, 0), QPoint(Screen.width() - 1, Screen.height() - 1),
                               QPoint(101, 100), QPoint(1200, 901)}) {
        QVERIFY(m_session.movePointer(point));
        QVERIFY2(tinctor->waitForCaptureSwatch(placeColour(point), WindowMs),
                 qPrintable(QStringLiteral("at %1,%2 the swatch shows %3, not %4")
                                .arg(point.x())
                                .arg(point.y())
                                .arg(tinctor->captureSwatch().name(), placeColour(point).name())));
    }
    QCOMPARE(tinctor->copy(TinctorDriver::Copy::Html),
             std::optional<QByteArray>(QByteArray("B08543")));

    // The information window, whole at the ratio too.
    QVERIFY(tinctor->keys(QStringLiteral("alt+d alt+i")));
    const auto card = m_session.waitForWindow(QStringLiteral("Varnel"), WindowMs);
    QVERIFY(card);
    const auto cardPlace = m_session.geometry(*card);
    QVERIFY(cardPlace);
    QCOMPARE(cardPlace->client.size(), InformationSize * ratio);
    // Once its gradient shows: pale at the top edge, unlike any colour of the screen's.
    keepShot(shotWhen(m_session, *card,
                      [&](const QImage& image) {
                          return shows(image, ratio, {1, 0}, QColor(224, 224, 240));
                      }),
             tag + QStringLiteral("information"));
    QVERIFY(m_session.pressKeys(*card, QStringLiteral("Return")));
}

// Without Wine or the Windows build the test is skipped, and says so: CTest takes 77 as a skip.
int main(int argc, char** argv)
{
    // The forms are built here too, offscreen, to know where their boxes lie.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!QFile::exists(QStringLiteral(WINE_LOADER))) {
        std::fprintf(stderr, "SKIP: Wine is not installed\n");
        return 77;
    }
    TestTinctorWine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tinctor_wine.moc"
