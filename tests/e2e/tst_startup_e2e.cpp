// Start-up of the real program under Xvfb and openbox: where the main window appears, how it
// ends, and how a second copy is refused.

#include "tinyfilesystem.h"
#include "waitfor.h"
#include "xsession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include <unistd.h>

using namespace tinctor::e2e;
using tinctor::test::Waited;
using tinctor::test::waitFor;

namespace {

const QString MainTitle = QStringLiteral("Tinctor");
const QString RefusalTitle = QStringLiteral("Rileva istanza attiva");
const QString RefusalText = QStringLiteral("PROGRAMMA GIA' AVVIATO");
constexpr QSize MainClientSize(364, 265);

// Generous, for a loaded machine running the tests in parallel: a start takes a tenth of this.
constexpr int TimeoutMs = 20000;

// Painted on the root window, so that any part of a window not yet drawn shows it. Nothing in
// the program's windows has this colour.
constexpr QRgb RootColour = qRgb(0x6b, 0x2a, 0x5e);
const QString RootColourName = QStringLiteral("#6b2a5e");

bool showsRoot(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == RootColour)
                return true;
    return false;
}

std::optional<WindowId> firstOf(const QList<WindowId>& windows)
{
    if (windows.isEmpty())
        return std::nullopt;
    return windows.first();
}

// The window's picture once it is drawn all over and has stopped changing; a null image if it
// never is.
QImage drawnPicture(const XSession& x, WindowId window)
{
    QImage previous;
    QImage picture;
    const auto settled = [&] {
        previous = std::exchange(picture, x.screenshot(window));
        return !picture.isNull() && !showsRoot(picture) && picture == previous;
    };
    return QTest::qWaitFor(settled, TimeoutMs) ? picture : QImage();
}

// Keeps the picture next to the test's output, to look at when a comparison fails.
QString keep(const QImage& picture, const QString& name)
{
    const QString path =
        QDir::current().filePath(QStringLiteral("tst_startup_e2e-%1.png").arg(name));
    picture.save(path);
    return path;
}

// How many columns of a window's title bar show something other than the bar itself: the icon,
// the buttons and the letters of the title. A title cut short, or left out for want of room,
// shows in fewer; -1 when the bar cannot be seen.
int titleBarInk(const XSession& x, WindowId window)
{
    const auto place = x.geometry(window);
    const QImage screen = x.screenshot();
    if (!place || screen.isNull() || place->frame.top() <= 0)
        return -1;
    const QRect outer = place->outer();
    QHash<QByteArray, int> columns;
    for (int column = outer.left(); column <= outer.right(); ++column) {
        QByteArray pixels;
        for (int row = outer.top(); row < place->client.top(); ++row) {
            const QRgb pixel = screen.pixel(column, row);
            pixels.append(reinterpret_cast<const char*>(&pixel), sizeof pixel);
        }
        ++columns[pixels];
    }
    int bar = 0;
    for (const int count : std::as_const(columns))
        bar = std::max(bar, count);
    return outer.width() - bar;
}

bool endedWithStatusZero(QProcess& process)
{
    return process.waitForFinished(TimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// What the runtime directory lets a left-behind lock be taken over with.
enum class Room { Plenty, Full, ReadOnly };

const QByteArray Unguarded = "cannot guard against a second copy";

// The test's own working directory, changed for as long as this lives: the programs started in
// that time start there.
class WorkingDirectory final {
public:
    explicit WorkingDirectory(const QString& directory)
        : m_previous(QDir::currentPath())
        , m_changed(QDir::setCurrent(directory))
    {}
    ~WorkingDirectory() { QDir::setCurrent(m_previous); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

    bool isChanged() const { return m_changed; }

private:
    QString m_previous;
    bool m_changed;
};

// A display number no server uses.
QString unusedDisplay()
{
    for (int number = 900;; ++number)
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
            return QStringLiteral(":%1").arg(number);
}

} // namespace

Q_DECLARE_METATYPE(Room)

class TestStartupE2e final : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void firstStart_data();
    void firstStart();
    void secondCopyIsRefused_data();
    void secondCopyIsRefused();
    void simultaneousStartsLeaveOneCopy();
    void lockOfKilledCopyIsRecovered_data();
    void lockOfKilledCopyIsRecovered();
    void secondStartFromAnotherFolder_data();
    void secondStartFromAnotherFolder();
    void missingDisplayEndsWithOneLine_data();
    void missingDisplayEndsWithOneLine();
    void displayWithoutTrueColourEndsWithOneLine_data();
    void displayWithoutTrueColourEndsWithOneLine();
    void commandLineBesideARunningCopy();

private:
    bool startSession(const XSession::Options& options = {});
    QByteArray sessionError() const;
    struct Reference {
        QImage picture;
        int titleBarInk = -1;
    };
    Reference referenceRefusal(XSession& x, int width);

    std::unique_ptr<XSession> m_session;
};

void TestStartupE2e::cleanup()
{
    m_session.reset();
}

bool TestStartupE2e::startSession(const XSession::Options& options)
{
    m_session = std::make_unique<XSession>(options);
    // The pointer goes out of every window, so that no button is drawn hovered.
    return m_session->isReady() && m_session->paintRoot(RootColourName) &&
           m_session->movePointer({0, 0});
}

QByteArray TestStartupE2e::sessionError() const
{
    const QString reason = m_session->errorString();
    return (reason.isEmpty() ? QStringLiteral("cannot paint the root or move the pointer") : reason)
        .toLocal8Bit();
}

// The toolkit's own warning box with the refusal's title and text and one OK button, as the
// program's refusal must look, pixel for pixel, when it is width pixels wide.
TestStartupE2e::Reference TestStartupE2e::referenceRefusal(XSession& x, int width)
{
    QProcess& reference =
        x.startClient(QStringLiteral(REFERENCE_BOX),
                      {.arguments = {RefusalTitle, RefusalText, QString::number(width)}});
    const auto box = x.waitForWindow(RefusalTitle, TimeoutMs);
    if (!box || !x.focus(*box))
        return {};
    Reference drawn{drawnPicture(x, *box), titleBarInk(x, *box)};
    x.pressKeys(*box, QStringLiteral("Return"));
    return endedWithStatusZero(reference) ? drawn : Reference{};
}

void TestStartupE2e::firstStart_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1280x1024") << QSize(1280, 1024);
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("odd differences") << QSize(1279, 1023);
}

void TestStartupE2e::firstStart()
{
    QFETCH(QSize, screen);
    QVERIFY2(startSession({.screen = screen}), sessionError().constData());
    XSession& x = *m_session;
    QProcess& tinctor = x.startTinctor();
    const auto window = x.waitForWindow(MainTitle, TimeoutMs);
    QVERIFY2(window, "the main window did not appear");

    const auto geometry = x.geometry(*window);
    QVERIFY(geometry);
    QCOMPARE(geometry->client.size(), MainClientSize);
    QVERIFY2(!geometry->frame.isNull(), "openbox put no frame around the main window");
    // The frame's outer edge, not the client area, is centred; an odd difference leaves one
    // pixel more on one side.
    const QRect outer = geometry->outer();
    const int left = outer.left();
    const int right = screen.width() - 1 - outer.right();
    const int top = outer.top();
    const int bottom = screen.height() - 1 - outer.bottom();
    const QByteArray message = QStringLiteral("outer frame %1x%2, free pixels left %3 right %4 "
                                              "above %5 below %6")
                                   .arg(outer.width())
                                   .arg(outer.height())
                                   .arg(left)
                                   .arg(right)
                                   .arg(top)
                                   .arg(bottom)
                                   .toLocal8Bit();
    QVERIFY2(std::abs(left - right) <= (screen.width() - outer.width()) % 2, message.constData());
    QVERIFY2(std::abs(top - bottom) <= (screen.height() - outer.height()) % 2, message.constData());

    const QImage picture = drawnPicture(x, *window);
    QVERIFY2(!picture.isNull(), "the main window was never drawn all over");
    QCOMPARE(picture.size(), MainClientSize);

    QVERIFY(x.pressKeys(*window, QStringLiteral("alt+e")));
    QVERIFY2(endedWithStatusZero(tinctor), "ESCI did not end the program with status 0");
}

void TestStartupE2e::secondCopyIsRefused_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("Return") << QStringLiteral("Return");
    QTest::newRow("Escape") << QStringLiteral("Escape");
}

void TestStartupE2e::secondCopyIsRefused()
{
    QFETCH(QString, answer);
    QVERIFY2(startSession(), sessionError().constData());
    XSession& x = *m_session;

    QProcess& first = x.startTinctor();
    const auto mainWindow = x.waitForWindow(MainTitle, TimeoutMs);
    QVERIFY2(mainWindow, "the first copy's main window did not appear");
    const QList<WindowId> onlyTheFirst{*mainWindow};

    QProcess& second = x.startTinctor();
    std::optional<WindowId> box;
    const Waited refused =
        waitFor([&] { return (box = firstOf(x.mappedWindows(RefusalTitle))).has_value(); },
                [&] {
                    return x.mappedWindows(MainTitle) == onlyTheFirst &&
                           second.state() != QProcess::NotRunning;
                },
                TimeoutMs);
    QVERIFY2(refused != Waited::Broken,
             "a second main window showed, or the second copy ended without a word");
    QVERIFY2(refused == Waited::Done, "the second copy showed no refusal");
    QCOMPARE(x.windowPid(*box).value_or(-1), second.processId());
    QVERIFY(x.focus(*box));
    const QImage shown = drawnPicture(x, *box);
    QVERIFY2(!shown.isNull(), "the refusal box was never drawn all over");
    const int shownInk = titleBarInk(x, *box);

    QVERIFY(x.pressKeys(*box, answer));
    const Waited ended =
        waitFor([&] { return second.state() == QProcess::NotRunning; },
                [&] { return x.mappedWindows(MainTitle) == onlyTheFirst; }, TimeoutMs);
    QVERIFY2(ended != Waited::Broken, "the first copy's main window changed");
    QVERIFY2(ended == Waited::Done, "the refused copy did not end");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(x.mappedWindows(MainTitle), onlyTheFirst);

    // Title, text, icon and the one OK button, compared as the user sees them with the toolkit's
    // own box of the same width.
    const Reference expected = referenceRefusal(x, shown.width());
    QVERIFY2(!expected.picture.isNull(), "the reference box could not be drawn");
    QVERIFY2(shown == expected.picture,
             qPrintable(QStringLiteral("the refusal box (%1) does not look like a warning box "
                                       "saying \"%2\" with one OK button (%3)")
                            .arg(keep(shown, QStringLiteral("refusal")), RefusalText,
                                 keep(expected.picture, QStringLiteral("expected")))));
    // The whole title shows in openbox's title bar: as much of it as in a box far wider.
    const Reference wide = referenceRefusal(x, shown.width() + 300);
    QVERIFY(wide.titleBarInk > 0);
    QCOMPARE(shownInk, wide.titleBarInk);
}

void TestStartupE2e::simultaneousStartsLeaveOneCopy()
{
    QVERIFY2(startSession(), sessionError().constData());
    XSession& x = *m_session;
    for (int round = 1; round <= 5; ++round) {
        const auto inRound = [round](const char* what) {
            return QStringLiteral("round %1: %2").arg(round).arg(QLatin1String(what)).toLocal8Bit();
        };
        QProcess* copies[] = {&x.startTinctor(), &x.startTinctor()};
        const QSet<qint64> pids{copies[0]->processId(), copies[1]->processId()};

        QList<WindowId> mains;
        QList<WindowId> boxes;
        const Waited settled = waitFor([&] { return !mains.isEmpty() && !boxes.isEmpty(); },
                                       [&] {
                                           mains = x.mappedWindows(MainTitle);
                                           boxes = x.mappedWindows(RefusalTitle);
                                           return mains.size() <= 1 && boxes.size() <= 1;
                                       },
                                       TimeoutMs);
        QVERIFY2(settled != Waited::Broken,
                 inRound("both copies showed a main window, or the refusal").constData());
        QVERIFY2(settled == Waited::Done,
                 inRound("not one main window and one refusal").constData());
        const auto kept = x.windowPid(mains.first());
        const auto refused = x.windowPid(boxes.first());
        QVERIFY(kept && refused);
        QVERIFY(QSet<qint64>({*kept, *refused}) == pids);
        QProcess& keeper = *copies[copies[0]->processId() == *kept ? 0 : 1];
        QProcess& loser = *copies[copies[0]->processId() == *kept ? 1 : 0];

        QVERIFY(x.pressKeys(boxes.first(), QStringLiteral("Return")));
        QVERIFY2(endedWithStatusZero(loser),
                 inRound("the refused copy did not end with 0").constData());
        QCOMPARE(keeper.state(), QProcess::Running);
        QCOMPARE(x.mappedWindows(MainTitle), mains);

        QVERIFY(x.pressKeys(mains.first(), QStringLiteral("alt+e")));
        QVERIFY2(endedWithStatusZero(keeper),
                 inRound("the running copy did not end with 0").constData());
        // The next round counts windows again: wait for the server to let go of this one's.
        QVERIFY2(QTest::qWaitFor([&] { return x.mappedWindows(MainTitle).isEmpty(); }, TimeoutMs),
                 inRound("the main window outlived its copy").constData());
    }
}

void TestStartupE2e::lockOfKilledCopyIsRecovered_data()
{
    QTest::addColumn<Room>("room");
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("room to spare") << Room::Plenty << QByteArray();
    // The toolkit cannot make the file it removes a lock under: the program removes it itself.
    QTest::newRow("runtime directory full") << Room::Full << QByteArray();
    // Nothing can replace the lock; nothing runs either: a start, unguarded, with one line.
    QTest::newRow("runtime directory read-only") << Room::ReadOnly << Unguarded;
}

void TestStartupE2e::lockOfKilledCopyIsRecovered()
{
    QFETCH(Room, room);
    QFETCH(QByteArray, said);
    std::optional<tinctor::test::TinyFileSystem> tiny;
    ClientOptions options;
    if (room != Room::Plenty) {
        tiny.emplace();
        if (!tiny->isReady())
            QSKIP(qPrintable(tiny->errorString()));
        options.runtimeDir = tiny->path();
    }
    QVERIFY2(startSession(), sessionError().constData());
    XSession& x = *m_session;
    const QString lockFile =
        QDir(options.runtimeDir.isEmpty() ? x.runtimeDir() : options.runtimeDir)
            .filePath(QStringLiteral("tinctor.lock"));

    QProcess& killed = x.startTinctor(options);
    QVERIFY2(x.waitForWindow(MainTitle, TimeoutMs), "the first copy's main window did not appear");
    killed.kill();
    QVERIFY(killed.waitForFinished(TimeoutMs));
    QVERIFY2(QFile::exists(lockFile), "a copy killed outright should leave its lock file behind");
    QVERIFY2(QTest::qWaitFor([&] { return x.mappedWindows(MainTitle).isEmpty(); }, TimeoutMs),
             "the killed copy's window stayed");
    if (room == Room::Full)
        QVERIFY2(tiny->fill(), "the runtime directory has room left");
    if (room == Room::ReadOnly)
        QVERIFY2(tiny->makeReadOnly(), "the runtime directory stays writable");

    QProcess& next = x.startTinctor(options);
    QList<WindowId> mains;
    const Waited started = waitFor([&] { return !(mains = x.mappedWindows(MainTitle)).isEmpty(); },
                                   [&] {
                                       return x.mappedWindows(RefusalTitle).isEmpty() &&
                                              next.state() != QProcess::NotRunning;
                                   },
                                   TimeoutMs);
    QVERIFY2(started != Waited::Broken,
             "the stale lock was taken for a copy, or the next copy ended");
    QVERIFY2(started == Waited::Done, "the next copy showed no main window");
    QCOMPARE(x.windowPid(mains.first()).value_or(-1), next.processId());

    QVERIFY(x.pressKeys(mains.first(), QStringLiteral("alt+e")));
    QVERIFY2(endedWithStatusZero(next), "ESCI did not end the next copy with 0");
    // All it said, now that it has ended.
    const QByteArray errors = next.readAllStandardError();
    if (said.isEmpty())
        QVERIFY2(errors.isEmpty(), errors.constData());
    else
        QVERIFY2(errors.startsWith("tinctor: ") && errors.count('\n') == 1 && errors.contains(said),
                 errors.constData());
}

void TestStartupE2e::secondStartFromAnotherFolder_data()
{
    // What XDG_RUNTIME_DIR says ("{session}": the session's own runtime directory), and what the
    // program then says on standard error.
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QByteArray>("said");
    QTest::newRow("absolute") << QStringLiteral("{session}") << QByteArray();
    QTest::newRow("unset: the fallback") << QString() << QByteArray();
    // Relative, it would name a different directory from each folder, each with its own lock.
    QTest::newRow("relative: the fallback")
        << QStringLiteral("rt")
        << QByteArray("XDG_RUNTIME_DIR \"rt\" is not an absolute path: using");
}

// Two starts from two working directories: the second is refused all the same, and neither
// leaves anything in its working directory.
void TestStartupE2e::secondStartFromAnotherFolder()
{
    QFETCH(QString, runtime);
    QFETCH(QByteArray, said);
    QTemporaryDir base;
    const QString folders[] = {base.filePath(QStringLiteral("a")),
                               base.filePath(QStringLiteral("b"))};
    for (const QString& folder : folders)
        QVERIFY(QDir().mkdir(folder));
    // A fallback of the test's own, away from every other test's: the program's /tmp, where the
    // fallback goes whatever TMPDIR says.
    const QString temporary = base.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkdir(temporary));
    const bool root = geteuid() == 0;
    if (runtime != QLatin1String("{session}") && !root)
        QSKIP("only root can give the program a /tmp of its own, where the fallback goes");
    QVERIFY2(startSession(), sessionError().constData());
    XSession& x = *m_session;
    runtime.replace(QStringLiteral("{session}"), x.runtimeDir());
    const ClientOptions options{.environment = {QStringLiteral("XDG_RUNTIME_DIR=") + runtime},
                                .systemTemporary = root ? temporary : QString()};

    QProcess* first = nullptr;
    {
        const WorkingDirectory in(folders[0]);
        QVERIFY(in.isChanged());
        first = &x.startTinctor(options);
    }
    const auto mainWindow = x.waitForWindow(MainTitle, TimeoutMs);
    QVERIFY2(mainWindow, "the first copy's main window did not appear");

    QProcess* second = nullptr;
    {
        const WorkingDirectory in(folders[1]);
        QVERIFY(in.isChanged());
        second = &x.startTinctor(options);
    }
    std::optional<WindowId> box;
    const Waited refused =
        waitFor([&] { return (box = firstOf(x.mappedWindows(RefusalTitle))).has_value(); },
                [&] {
                    return x.mappedWindows(MainTitle) == QList<WindowId>{*mainWindow} &&
                           second->state() != QProcess::NotRunning;
                },
                TimeoutMs);
    QVERIFY2(refused != Waited::Broken,
             "a second main window showed, or the second copy ended without a word");
    QVERIFY2(refused == Waited::Done, "the second copy showed no refusal");
    QCOMPARE(x.windowPid(*box).value_or(-1), second->processId());
    QVERIFY(x.pressKeys(*box, QStringLiteral("Return")));
    QVERIFY2(endedWithStatusZero(*second), "the refused copy did not end with 0");
    const QByteArray secondSaid = second->readAllStandardError();
    QCOMPARE(first->state(), QProcess::Running);

    QVERIFY(x.pressKeys(*mainWindow, QStringLiteral("alt+e")));
    QVERIFY2(endedWithStatusZero(*first), "ESCI did not end the first copy with 0");
    const QByteArray firstSaid = first->readAllStandardError();
    for (const QByteArray& errors : {firstSaid, secondSaid}) {
        if (said.isEmpty())
            QVERIFY2(errors.isEmpty(), errors.constData());
        else
            QVERIFY2(errors.startsWith("tinctor: ") && errors.count('\n') == 1 &&
                         errors.contains(said),
                     errors.constData());
    }
    for (const QString& folder : folders)
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
}

void TestStartupE2e::missingDisplayEndsWithOneLine_data()
{
    // "{session}" stands for the test's own live display.
    QTest::addColumn<QString>("display");
    QTest::newRow("no server on the number") << QStringLiteral("{unused}");
    QTest::newRow("screen the server lacks") << QStringLiteral("{session}.5");
    QTest::newRow("not a display name") << QStringLiteral("no-such-display");
    QTest::newRow("DISPLAY unset") << QString();
}

void TestStartupE2e::missingDisplayEndsWithOneLine()
{
    QFETCH(QString, display);
    QVERIFY2(startSession({.windowManager = false}), sessionError().constData());
    XSession& x = *m_session;
    display.replace(QStringLiteral("{session}"), x.display())
        .replace(QStringLiteral("{unused}"), unusedDisplay());

    QProcess& tinctor = x.startTinctor({.display = display});
    QVERIFY(tinctor.waitForFinished(TimeoutMs));
    QCOMPARE(tinctor.exitStatus(), QProcess::NormalExit);
    QVERIFY(tinctor.exitCode() != 0);
    const QByteArray error = tinctor.readAllStandardError();
    QVERIFY2(error.endsWith('\n') && error.count('\n') == 1 && error.size() > 1, error.constData());
}

void TestStartupE2e::displayWithoutTrueColourEndsWithOneLine_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<std::optional<int>>("rootClass");
    QTest::addColumn<QByteArray>("says");
    // Eight bits a pixel: palette visuals only, where the toolkit could draw nothing at all.
    QTest::newRow("palette only") << 8 << std::optional<int>() << QByteArray("palette");
    // Deep true-colour visuals on offer, but not for the screen itself: the toolkit draws
    // nothing on an 8-bit root, and wrong colours on a DirectColor one.
    constexpr int TrueColor = 4;
    constexpr int DirectColor = 5;
    QTest::newRow("8-bit true-colour root")
        << 8 << std::optional<int>(TrueColor) << QByteArray("true colour");
    QTest::newRow("DirectColor root")
        << 24 << std::optional<int>(DirectColor) << QByteArray("true colour");
}

void TestStartupE2e::displayWithoutTrueColourEndsWithOneLine()
{
    QFETCH(int, depth);
    QFETCH(std::optional<int>, rootClass);
    QFETCH(QByteArray, says);
    QVERIFY2(startSession({.windowManager = false, .depth = depth, .rootClass = rootClass}),
             sessionError().constData());
    QProcess& tinctor = m_session->startTinctor();
    QVERIFY2(tinctor.waitForFinished(TimeoutMs), "the program did not end");
    QCOMPARE(tinctor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tinctor.exitCode(), 1);
    const QByteArray error = tinctor.readAllStandardError();
    QVERIFY2(error.startsWith("tinctor: ") && error.endsWith('\n') && error.count('\n') == 1,
             error.constData());
    QVERIFY2(error.contains(says), error.constData());
}

void TestStartupE2e::commandLineBesideARunningCopy()
{
    // The command line is answered before the single-copy guard: a running copy neither refuses
    // it nor is disturbed by it. The toolkit's own options are refused, so a display named on
    // the command line is never the one the window goes to.
    QVERIFY2(startSession({.windowManager = false}), sessionError().constData());
    XSession& x = *m_session;
    QProcess& first = x.startTinctor();
    QVERIFY(x.waitForWindow(MainTitle).has_value());
    QProcess& version = x.startTinctor({.arguments = {QStringLiteral("--version")}});
    QVERIFY(version.waitForFinished(TimeoutMs));
    QCOMPARE(version.exitCode(), 0);
    QProcess& toolkitOption =
        x.startTinctor({.arguments = {QStringLiteral("-display"), unusedDisplay()}});
    QVERIFY(toolkitOption.waitForFinished(TimeoutMs));
    QCOMPARE(toolkitOption.exitCode(), 2);
    QCOMPARE(first.state(), QProcess::Running);
    QVERIFY2(!x.waitForWindow(RefusalTitle, 0).has_value(), "a refusal was shown");
}

int main(int argc, char* argv[])
{
    // The test's own files, the sessions' among them, away from /tmp, which a program may see
    // replaced.
    qputenv("TMPDIR", "/var/tmp");
    QCoreApplication application(argc, argv);
    TestStartupE2e test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup_e2e.moc"
