// The real program among faults around it: its X server dying, screen reads the server refuses,
// runtime directories it must not use, and a crowd of copies started while it runs. Whatever
// happens, it never ends by a signal.

#include "processusage.h"
#include "tinctordriver.h"
#include "waitfor.h"
#include "xsession.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace tinctor::e2e;
using tinctor::test::Waited;
using tinctor::test::waitFor;

namespace {

const QString MainTitle = QStringLiteral("Tinctor");
const QString RefusalTitle = QStringLiteral("Rileva istanza attiva");
const QString LockName = QStringLiteral("tinctor.lock");
const QByteArray NoRuntimeDirectory = "no runtime directory of this user's alone";

// Generous, for a loaded machine running the tests in parallel.
constexpr int TimeoutMs = 20000;

const QColor RootColour(0x12, 0xab, 0xf0);
const QString RootColourName = QStringLiteral("#12abf0");
// Away from the centred main window, over the root.
constexpr QPoint OverTheRoot{20, 20};

// Destroys a window as another client may, with no word to the program that made it.
bool destroyWindow(const XSession& x, WindowId window)
{
    return x
        .run(QStringLiteral("xdotool"), {QStringLiteral("windowclose"), QString::number(window)})
        .ok();
}

// The user the program runs as where permissions must hold: a test run as root starts it as
// nobody, since root may write anywhere.
constexpr uint Nobody = 65534;
bool runAsRoot()
{
    return geteuid() == 0;
}
uint programUser()
{
    return runAsRoot() ? Nobody : geteuid();
}

// Everything the process has written on standard error once line has come, or after the timeout.
QByteArray errorsUntil(QProcess& process, const QByteArray& line, int timeoutMs = TimeoutMs)
{
    QByteArray errors = process.readAllStandardError();
    QElapsedTimer clock;
    for (clock.start(); !errors.contains(line) && clock.elapsed() < timeoutMs;) {
        process.waitForReadyRead(50);
        errors += process.readAllStandardError();
    }
    return errors;
}

// waitForFinished() alone is false for a process that has ended already.
bool ended(QProcess& process, int timeoutMs = TimeoutMs)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs);
}

QByteArray describeEnd(const QProcess& process)
{
    return QStringLiteral("%1 %2")
        .arg(process.exitStatus() == QProcess::CrashExit ? QStringLiteral("killed by signal")
                                                         : QStringLiteral("exit status"))
        .arg(process.exitCode())
        .toLocal8Bit();
}

// Where the toolkit may find the program's runtime directory: XDG_RUNTIME_DIR, or else its
// fallback runtime-<user> in the system's temporary directory, /tmp, whatever TMPDIR says: the
// program is given a /tmp of its own.
enum class Runtime {
    Own,       // 0700, the user's
    Unset,     // empty, which the toolkit takes for unset
    ReadOnly,  // 0500, the user's
    Immutable, // 0700, the user's, but the file system lets no one write in it
};
enum class Fallback {
    Absent,     // the toolkit makes it
    Own,        // 0700, the user's
    OpenToAll,  // 0777, the user's
    OtherUsers, // 0700, another user's
    Symlink,    // a link to a 0700 directory of the user's
    File,       // a plain file of the user's in its place
    Unmakeable, // absent, in a temporary directory the user cannot write
};
enum class LockIn { Runtime, Fallback, LinkTarget, Nowhere };

// Directories for one start of the program, under a fresh folder: its home, its runtime
// directory and its temporary directory, set up as a row asks and owned by the user it runs as.
class RuntimePlaces final {
public:
    RuntimePlaces(Runtime runtime, Fallback fallback);
    ~RuntimePlaces();
    RuntimePlaces(const RuntimePlaces&) = delete;
    RuntimePlaces& operator=(const RuntimePlaces&) = delete;

    bool isReady() const { return m_ready; }
    QString runtimeDir() const { return m_base.filePath(QStringLiteral("run")); }
    QString fallbackDir() const;
    QString linkTarget() const { return m_base.filePath(QStringLiteral("elsewhere")); }
    ClientOptions clientOptions() const;
    // Every lock file under the folder.
    QStringList lockFiles() const;

private:
    bool makeDirectory(const QString& path, mode_t mode, uint owner) const;
    bool makeRuntime(Runtime runtime);
    bool makeFallback(Fallback fallback);

    // Away from /tmp, which the program sees replaced by a folder in here.
    QTemporaryDir m_base{QStringLiteral("/var/tmp/tinctor-faults-XXXXXX")};
    uid_t m_userId = 0;
    gid_t m_groupId = 0;
    QString m_userName;
    bool m_immutable = false;
    bool m_unset = false;
    bool m_ready = false;
};

RuntimePlaces::RuntimePlaces(Runtime runtime, Fallback fallback)
{
    const passwd* user = getpwuid(programUser());
    if (user == nullptr || !m_base.isValid())
        return;
    m_userId = user->pw_uid;
    m_groupId = user->pw_gid;
    m_userName = QString::fromLocal8Bit(user->pw_name);
    // The unprivileged program must reach into the folder.
    const QByteArray base = QFile::encodeName(m_base.path());
    m_ready = chmod(base.constData(), 0755) == 0 &&
              makeDirectory(m_base.filePath(QStringLiteral("home")), 0700, m_userId) &&
              makeRuntime(runtime) && makeFallback(fallback);
}

RuntimePlaces::~RuntimePlaces()
{
    // Otherwise not even root could remove the folder.
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), runtimeDir()});
}

QString RuntimePlaces::fallbackDir() const
{
    return m_base.filePath(QStringLiteral("tmp/runtime-") + m_userName);
}

ClientOptions RuntimePlaces::clientOptions() const
{
    ClientOptions options;
    options.runtimeDir = runtimeDir();
    // A TMPDIR that names nothing: the fallback does not follow it.
    options.environment = {QStringLiteral("HOME=") + m_base.filePath(QStringLiteral("home")),
                           QStringLiteral("TMPDIR=") + m_base.filePath(QStringLiteral("none"))};
    options.systemTemporary = m_base.filePath(QStringLiteral("tmp"));
    if (m_unset)
        options.environment << QStringLiteral("XDG_RUNTIME_DIR=");
    if (runAsRoot())
        options.userId = Nobody;
    return options;
}

QStringList RuntimePlaces::lockFiles() const
{
    QStringList found;
    QDirIterator files(m_base.path(), {LockName}, QDir::AllEntries | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        found << files.next();
    return found;
}

bool RuntimePlaces::makeDirectory(const QString& path, mode_t mode, uint owner) const
{
    const QByteArray native = QFile::encodeName(path);
    if (mkdir(native.constData(), 0700) != 0 || chmod(native.constData(), mode) != 0)
        return false;
    const gid_t group = owner == m_userId ? m_groupId : owner;
    return !runAsRoot() || chown(native.constData(), owner, group) == 0;
}

bool RuntimePlaces::makeRuntime(Runtime runtime)
{
    const uint user = m_userId;
    switch (runtime) {
    case Runtime::Own:
        return makeDirectory(runtimeDir(), 0700, user);
    case Runtime::Unset:
        m_unset = true;
        return true;
    case Runtime::ReadOnly:
        return makeDirectory(runtimeDir(), 0500, user);
    case Runtime::Immutable:
        m_immutable =
            makeDirectory(runtimeDir(), 0700, user) &&
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), runtimeDir()}) == 0;
        return m_immutable;
    }
    return false;
}

bool RuntimePlaces::makeFallback(Fallback fallback)
{
    const uint user = m_userId;
    const QString temporary = m_base.filePath(QStringLiteral("tmp"));
    if (!makeDirectory(temporary, fallback == Fallback::Unmakeable ? 0555 : 0700, user))
        return false;
    switch (fallback) {
    case Fallback::Absent:
    case Fallback::Unmakeable:
        return true;
    case Fallback::Own:
        return makeDirectory(fallbackDir(), 0700, user);
    case Fallback::OpenToAll:
        return makeDirectory(fallbackDir(), 0777, user);
    case Fallback::OtherUsers:
        return makeDirectory(fallbackDir(), 0700, 0);
    case Fallback::Symlink: {
        const QString target = linkTarget();
        return makeDirectory(target, 0700, user) && QFile::link(target, fallbackDir()) &&
               (!runAsRoot() ||
                lchown(QFile::encodeName(fallbackDir()).constData(), user, m_groupId) == 0);
    }
    case Fallback::File: {
        QFile file(fallbackDir());
        return file.open(QIODevice::WriteOnly) &&
               (!runAsRoot() ||
                chown(QFile::encodeName(fallbackDir()).constData(), user, m_groupId) == 0);
    }
    }
    return false;
}

} // namespace

class TestFaultsE2E final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void serverDeathEndsTheProgram_data();
    void serverDeathEndsTheProgram();
    void refusedReadsForAMinute();
    void pointerOnAnotherScreenKeepsItsPlace();
    void unwritableRuntimeDirectory_data();
    void unwritableRuntimeDirectory();
    void immutableRuntimeDirectory_data();
    void immutableRuntimeDirectory();
    void lockFilePlace_data();
    void lockFilePlace();
    void fallbackOfAnotherUser_data();
    void fallbackOfAnotherUser();
    void crowdOfCopiesIsRefused();
    void fifoInTheLockPlace();
    void windowDestroyedByAnotherClient_data();
    void windowDestroyedByAnotherClient();
    void refusalDestroyedByAnotherClient();

private:
    void lockPlaceColumns();
    void checkLockPlace();
};

void TestFaultsE2E::serverDeathEndsTheProgram_data()
{
    // Keys typed once capture runs, and the window they open.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("opens");
    QTest::newRow("capture running") << QString() << QString();
    QTest::newRow("information window open") << QStringLiteral("alt+i") << QStringLiteral("Varnel");
    // Back to composition, where capture goes on, for the find command's question.
    QTest::newRow("find question open")
        << QStringLiteral("alt+m alt+t") << QStringLiteral("Trova Colore");
}

void TestFaultsE2E::serverDeathEndsTheProgram()
{
    QFETCH(QString, keys);
    QFETCH(QString, opens);
    XSession x;
    QVERIFY2(x.isReady(), qPrintable(x.errorString()));
    QVERIFY(x.paintRoot(RootColourName));
    QVERIFY(x.movePointer(OverTheRoot));
    TinctorDriver tinctor(x);
    QVERIFY2(tinctor.isReady(), qPrintable(tinctor.errorString()));
    QVERIFY(tinctor.startCapture());
    QVERIFY2(tinctor.waitForCaptureSwatch(RootColour), "capture does not run");
    if (!keys.isEmpty()) {
        QVERIFY(tinctor.keys(keys));
        QVERIFY2(x.waitForWindow(opens, TimeoutMs), qPrintable(opens + " did not open"));
    }
    QProcess& program = tinctor.process();
    program.readAllStandardError();

    QVERIFY(x.killServer());
    // It takes some milliseconds; the bound only tells a program that hangs on.
    QVERIFY2(ended(program, 10000), "the program outlived its X server");
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() != 0,
             describeEnd(program).constData());
    // One line, the program's own, that says what went: nothing of a crash or a stack.
    const QByteArray said = program.readAllStandardError();
    static const QRegularExpression aboutX(
        QStringLiteral("\\bX(11)?\\b.*\\b(connection|server)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(said.startsWith("tinctor: ") && said.endsWith('\n') && said.count('\n') == 1 &&
                 aboutX.match(QString::fromLocal8Bit(said)).hasMatch(),
             said.constData());
}

void TestFaultsE2E::refusedReadsForAMinute()
{
    // An untrusted client, as a program forwarded by `ssh -X` is, may not read the root window:
    // every tick's read is refused by a real server, while the window works as ever.
    constexpr int MinuteMs = 60000;
    constexpr qint64 GrowthBoundKiB = 1024;
    XSession x;
    QVERIFY2(x.isReady(), qPrintable(x.errorString()));
    QVERIFY(x.paintRoot(RootColourName));
    QVERIFY(x.movePointer(OverTheRoot));
    const QString cookie = x.untrustedAuthority();
    QVERIFY2(!cookie.isEmpty(),
             "no untrusted cookie: does the server have the SECURITY extension?");
    x.setClipboardAuthority(cookie);
    TinctorDriver tinctor(x, {.environment = {QStringLiteral("XAUTHORITY=") + cookie}});
    QVERIFY2(tinctor.isReady(), qPrintable(tinctor.errorString()));
    QProcess& program = tinctor.process();
    QVERIFY(tinctor.startCapture());

    // The panel shows the failed read: every channel full, the packed number -1.
    using Copy = TinctorDriver::Copy;
    QCOMPARE(tinctor.copy(Copy::Packed), std::optional<QByteArray>("-1"));
    QCOMPARE(tinctor.copy(Copy::Html), std::optional<QByteArray>("FFFFFF"));
    program.readAllStandardError();
    const auto before = ProcessUsage::of(program.processId());
    QVERIFY(before);

    QElapsedTimer clock;
    for (clock.start(); clock.elapsed() < MinuteMs; QTest::qWait(1000))
        QVERIFY2(program.state() == QProcess::Running, describeEnd(program).constData());
    const auto after = ProcessUsage::of(program.processId());
    QVERIFY(after);
    const qint64 growth = after->residentKiB - before->residentKiB;
    qInfo("VmRSS %lld KiB before the minute of refused reads, %lld KiB after: %lld KiB more; "
          "%.2f s of CPU time",
          before->residentKiB, after->residentKiB, growth, after->cpuSeconds - before->cpuSeconds);
    QVERIFY2(growth < GrowthBoundKiB || !ResidentGrowthMeasurable,
             "the program grew while its reads failed");
    // Quiet about it: three hundred failed reads are no news for standard error.
    QCOMPARE(program.readAllStandardError(), QByteArray());

    QCOMPARE(tinctor.copy(Copy::Packed), std::optional<QByteArray>("-1"));
    QVERIFY(tinctor.keys(QStringLiteral("alt+e")));
    QVERIFY(ended(program));
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
             describeEnd(program).constData());
}

void TestFaultsE2E::pointerOnAnotherScreenKeepsItsPlace()
{
    // The program lives on screen 0. On screen 1 the pointer is at no pixel of its root window:
    // it goes on reading the pixel where the pointer last was on its own screen.
    XSession x({.screen = QSize(640, 480), .windowManager = false, .screens = 2});
    QVERIFY2(x.isReady(), qPrintable(x.errorString()));
    QVERIFY(x.paintRootColumns());
    TinctorDriver tinctor(x);
    QVERIFY2(tinctor.isReady(), qPrintable(tinctor.errorString()));
    QVERIFY(tinctor.startCapture());
    QVERIFY(x.movePointer({100, 100}));
    QVERIFY(tinctor.waitForCaptureSwatch(Qt::red));

    // An odd column: on screen 0 that place is blue, so taking it for this screen's shows. The
    // even columns turn green: the swatch turning green proves a tick read the last place after
    // the move, not the place on the other screen, and that the panel is not frozen.
    QVERIFY(x.movePointer({301, 101}, 1));
    QVERIFY(x.paintRootColumns(QStringLiteral("#00ff00"), QStringLiteral("#0000ff")));
    QVERIFY(tinctor.waitForCaptureSwatch(Qt::green));
    // Not a frozen panel: the last place is read again at every tick.
    QVERIFY(x.paintRoot(QStringLiteral("#00ff00")));
    QVERIFY(tinctor.waitForCaptureSwatch(Qt::green));

    QVERIFY(x.paintRoot(RootColourName));
    QVERIFY(x.movePointer({300, 100}, 0));
    QVERIFY(tinctor.waitForCaptureSwatch(RootColour));
    QCOMPARE(tinctor.process().state(), QProcess::Running);
}

void TestFaultsE2E::lockPlaceColumns()
{
    QTest::addColumn<Runtime>("runtime");
    QTest::addColumn<Fallback>("fallback");
    QTest::addColumn<LockIn>("lockIn");
    // What the program says on standard error, in one line: a part of it, or empty for nothing.
    QTest::addColumn<QByteArray>("said");
}

void TestFaultsE2E::initTestCase()
{
    // The sessions' own files (the copy of the program another user runs, among them) away from
    // /tmp, which a program may see replaced.
    qputenv("TMPDIR", "/var/tmp");
}

void TestFaultsE2E::unwritableRuntimeDirectory_data()
{
    lockPlaceColumns();
    // Only a 0700 runtime directory is taken, with a fallback of the toolkit's own kind when it
    // can be had; the user hears of the one in XDG_RUNTIME_DIR that was not taken.
    QTest::newRow("read-only, fallback made")
        << Runtime::ReadOnly << Fallback::Absent << LockIn::Fallback
        << QByteArray("is not a directory of this user's alone (mode 0700): using");
    QTest::newRow("read-only, temporary directory read-only")
        << Runtime::ReadOnly << Fallback::Unmakeable << LockIn::Nowhere << NoRuntimeDirectory;
    QTest::newRow("read-only, a file in the fallback's place")
        << Runtime::ReadOnly << Fallback::File << LockIn::Nowhere << NoRuntimeDirectory;
}

void TestFaultsE2E::unwritableRuntimeDirectory()
{
    checkLockPlace();
}

void TestFaultsE2E::immutableRuntimeDirectory_data()
{
    lockPlaceColumns();
    // Taken, being 0700, but the lock file cannot be made in it.
    QTest::newRow("immutable") << Runtime::Immutable << Fallback::Absent << LockIn::Nowhere
                               << QByteArray("no lock file can be made in");
}

void TestFaultsE2E::immutableRuntimeDirectory()
{
    checkLockPlace();
}

void TestFaultsE2E::lockFilePlace_data()
{
    lockPlaceColumns();
    // Unset, as for root outside a login session: the fallback, taken without a word.
    QTest::newRow("own runtime directory")
        << Runtime::Own << Fallback::Absent << LockIn::Runtime << QByteArray();
    QTest::newRow("unset, fallback made")
        << Runtime::Unset << Fallback::Absent << LockIn::Fallback << QByteArray();
    QTest::newRow("unset, own fallback")
        << Runtime::Unset << Fallback::Own << LockIn::Fallback << QByteArray();
    QTest::newRow("unset, fallback open to all")
        << Runtime::Unset << Fallback::OpenToAll << LockIn::Nowhere << NoRuntimeDirectory;
    // A link to a directory of the user's alone is that directory.
    QTest::newRow("unset, fallback a symbolic link")
        << Runtime::Unset << Fallback::Symlink << LockIn::LinkTarget << QByteArray();
}

void TestFaultsE2E::lockFilePlace()
{
    checkLockPlace();
}

void TestFaultsE2E::fallbackOfAnotherUser_data()
{
    lockPlaceColumns();
    QTest::newRow("unset, fallback another user's")
        << Runtime::Unset << Fallback::OtherUsers << LockIn::Nowhere << NoRuntimeDirectory;
}

void TestFaultsE2E::fallbackOfAnotherUser()
{
    checkLockPlace();
}

// Starts the program with the row's directories: where there is a place for it, the lock file
// is there alone, the program's, readable by no one else; where there is none, the program
// still starts and says it cannot guard against a second copy. It says at most one line, its
// own, and never passes on the toolkit's warnings about runtime directories.
void TestFaultsE2E::checkLockPlace()
{
    QFETCH(Runtime, runtime);
    QFETCH(Fallback, fallback);
    QFETCH(LockIn, lockIn);
    QFETCH(QByteArray, said);
    if (!runAsRoot())
        QSKIP("only root can give the program a /tmp of its own");
    const RuntimePlaces places(runtime, fallback);
    if (runtime == Runtime::Immutable && !places.isReady())
        QSKIP("the file system here has no immutable directories");
    QVERIFY2(places.isReady(), "cannot make the directories");
    XSession x({.windowManager = false});
    QVERIFY2(x.isReady(), qPrintable(x.errorString()));

    QProcess& program = x.startTinctor(places.clientOptions());
    const auto window = x.waitForWindow(MainTitle, TimeoutMs);
    // Not in QVERIFY2's message, which is made even when the check holds.
    if (!window)
        QFAIL(qPrintable(QStringLiteral("no main window; %1 (%2), standard error: %3")
                             .arg(QString::fromLatin1(describeEnd(program)), program.errorString(),
                                  QString::fromLocal8Bit(program.readAllStandardError()))));
    QCOMPARE(x.windowPid(*window).value_or(-1), program.processId());

    // Everything is said before the window shows; a moment more lets it arrive.
    const QByteArray errors = errorsUntil(program, said.isEmpty() ? "\n" : said, 500);
    QVERIFY2(!errors.contains("QStandardPaths"), errors.constData());
    QVERIFY2(errors.count('\n') <= 1, errors.constData());
    if (said.isEmpty())
        QVERIFY2(errors.isEmpty(), errors.constData());
    else
        QVERIFY2(errors.startsWith("tinctor: ") && errors.contains(said), errors.constData());

    const QByteArray unguarded = "cannot guard against a second copy";
    if (lockIn == LockIn::Nowhere) {
        QVERIFY2(errors.contains(unguarded), errors.constData());
        QCOMPARE(places.lockFiles(), QStringList());
        return;
    }
    const QString folder = lockIn == LockIn::Runtime    ? places.runtimeDir()
                           : lockIn == LockIn::Fallback ? places.fallbackDir()
                                                        : places.linkTarget();
    const QString lock = folder + QLatin1Char('/') + LockName;
    QCOMPARE(places.lockFiles(), QStringList{lock});
    struct stat info {};
    QVERIFY(lstat(QFile::encodeName(lock).constData(), &info) == 0);
    QVERIFY(S_ISREG(info.st_mode));
    QCOMPARE(uint(info.st_uid), programUser());
    QVERIFY2((info.st_mode & 0177) == 0,
             qPrintable(QStringLiteral("mode %1").arg(info.st_mode & 0777, 0, 8)));
    QFile content(lock);
    QVERIFY(content.open(QIODevice::ReadOnly));
    QCOMPARE(content.readLine().trimmed().toLongLong(), program.processId());
    // The lock the program holds is its guard; the warning, said before the window shows, would
    // already stand in the pipe: taking in what is there now needs no waiting.
    QCoreApplication::processEvents();
    QVERIFY(!(errors + program.readAllStandardError()).contains(unguarded));
}

void TestFaultsE2E::crowdOfCopiesIsRefused()
{
    constexpr int Copies = 50;
    XSession x;
    QVERIFY2(x.isReady(), qPrintable(x.errorString()));
    QVERIFY(x.paintRoot(RootColourName));
    QVERIFY(x.movePointer(OverTheRoot));
    TinctorDriver first(x);
    QVERIFY2(first.isReady(), qPrintable(first.errorString()));
    const QList<WindowId> onlyTheFirst{first.window()};

    QList<QProcess*> copies;
    QSet<qint64> pids;
    for (int i = 0; i < Copies; ++i) {
        copies << &x.startTinctor();
        pids << copies.back()->processId();
    }
    // Every one shows its refusal and waits for an answer; not one shows a main window.
    QList<WindowId> boxes;
    const QProcess* endedEarly = nullptr;
    const Waited allRefused =
        waitFor([&] { return (boxes = x.mappedWindows(RefusalTitle)).size() >= Copies; },
                [&] {
                    for (const QProcess* copy : copies)
                        if (copy->state() == QProcess::NotRunning)
                            endedEarly = copy;
                    return endedEarly == nullptr && x.mappedWindows(MainTitle) == onlyTheFirst;
                },
                6 * TimeoutMs);
    QVERIFY2(allRefused != Waited::Broken,
             endedEarly ? qPrintable(QStringLiteral("copy %1 ended without a refusal: %2")
                                         .arg(endedEarly->processId())
                                         .arg(QString::fromLatin1(describeEnd(*endedEarly))))
                        : "another main window showed");
    QVERIFY2(allRefused == Waited::Done,
             qPrintable(QStringLiteral("%1 refusals of %2").arg(boxes.size()).arg(Copies)));
    QSet<qint64> refused;
    for (const WindowId box : boxes)
        refused << x.windowPid(box).value_or(-1);
    QCOMPARE(refused, pids);

    for (const WindowId box : boxes)
        QVERIFY(x.pressKeys(box, QStringLiteral("Return")));
    for (QProcess* copy : copies) {
        QVERIFY2(ended(*copy), "a refused copy did not end");
        QVERIFY2(copy->exitStatus() == QProcess::NormalExit && copy->exitCode() == 0,
                 describeEnd(*copy).constData());
    }

    // The first copy is as it was: the same window, its lock, and it answers its keys.
    QCOMPARE(first.process().state(), QProcess::Running);
    QCOMPARE(x.mappedWindows(MainTitle), onlyTheFirst);
    QFile lock(x.runtimeDir() + QLatin1Char('/') + LockName);
    QVERIFY(lock.open(QIODevice::ReadOnly));
    QCOMPARE(lock.readLine().trimmed().toLongLong(), first.process().processId());
    QVERIFY(first.startCapture());
    QVERIFY2(first.waitForCaptureSwatch(RootColour), "the first copy no longer captures");
}

void TestFaultsE2E::fifoInTheLockPlace()
{
    // Taking the lock reads a file already in its place: from a FIFO, that read would wait for a
    // writer for ever, with no window and no word.
    XSession x({.windowManager = false});
    QVERIFY2(x.isReady(), qPrintable(x.errorString()));
    const QString lock = x.runtimeDir() + QLatin1Char('/') + LockName;
    QCOMPARE(mkfifo(QFile::encodeName(lock).constData(), 0600), 0);

    QProcess& program = x.startTinctor();
    const QByteArray unguarded = "cannot guard against a second copy";
    const QByteArray errors = errorsUntil(program, unguarded);
    QVERIFY2(errors.startsWith("tinctor: ") && errors.contains(unguarded), errors.constData());
    const auto window = x.waitForWindow(MainTitle, TimeoutMs);
    QVERIFY2(window, "no main window");
    QCOMPARE(x.windowPid(*window).value_or(-1), program.processId());
}

void TestFaultsE2E::windowDestroyedByAnotherClient_data()
{
    // Keys typed first and the window they open; the window then destroyed.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("destroyed");
    QTest::newRow("main window") << QString() << QString() << MainTitle;
    QTest::newRow("main window, capture running")
        << QStringLiteral("alt+p alt+a") << QString() << MainTitle;
    QTest::newRow("main window under the information window")
        << QStringLiteral("alt+i") << QStringLiteral("Varnel") << MainTitle;
    QTest::newRow("information window")
        << QStringLiteral("alt+i") << QStringLiteral("Varnel") << QStringLiteral("Varnel");
    QTest::newRow("find question") << QStringLiteral("alt+t") << QStringLiteral("Trova Colore")
                                   << QStringLiteral("Trova Colore");
}

// The toolkit hears nothing when another client destroys one of its windows. A main window
// destroyed so ends the program as closing it would: status 0, the lock freed for the next copy.
// Any other window is closed, and the main window goes on.
void TestFaultsE2E::windowDestroyedByAnotherClient()
{
    QFETCH(QString, keys);
    QFETCH(QString, opens);
    QFETCH(QString, destroyed);
    XSession x;
    QVERIFY2(x.isReady(), qPrintable(x.errorString()));
    QVERIFY(x.paintRoot(RootColourName));
    QVERIFY(x.movePointer(OverTheRoot));
    TinctorDriver tinctor(x);
    QVERIFY2(tinctor.isReady(), qPrintable(tinctor.errorString()));
    QProcess& program = tinctor.process();
    if (!keys.isEmpty())
        QVERIFY(tinctor.keys(keys));
    if (!opens.isEmpty())
        QVERIFY2(x.waitForWindow(opens, TimeoutMs), qPrintable(opens + " did not open"));

    const auto window = x.waitForWindow(destroyed, TimeoutMs);
    QVERIFY(window);
    QVERIFY(destroyWindow(x, *window));

    if (destroyed == MainTitle) {
        QVERIFY2(ended(program), "the program lives on without its window");
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
                 describeEnd(program).constData());
        QVERIFY(!QFile::exists(x.runtimeDir() + QLatin1Char('/') + LockName));
        TinctorDriver next(x);
        QVERIFY2(next.isReady(), qPrintable(next.errorString()));
    } else {
        // No longer held by a box nobody sees: the main window answers its keys again, once the
        // program has heard of the loss, which the X tools cannot tell.
        QElapsedTimer clock;
        for (clock.start(); !x.waitForWindow(opens, 500);)
            QVERIFY2(tinctor.keys(keys) && clock.elapsed() < TimeoutMs,
                     qPrintable(opens + " did not open again"));
        QCOMPARE(program.state(), QProcess::Running);
    }
    // The requests the toolkit still makes for the window it thinks it has are refused by the
    // server: no news for standard error.
    QCOMPARE(program.readAllStandardError(), QByteArray());
}

void TestFaultsE2E::refusalDestroyedByAnotherClient()
{
    XSession x;
    QVERIFY2(x.isReady(), qPrintable(x.errorString()));
    TinctorDriver first(x);
    QVERIFY2(first.isReady(), qPrintable(first.errorString()));
    QProcess& copy = x.startTinctor();
    const auto box = x.waitForWindow(RefusalTitle, TimeoutMs);
    QVERIFY2(box, "no refusal");
    QVERIFY(destroyWindow(x, *box));

    // As if the box had been answered: the copy ends, and the first is left as it was.
    QVERIFY2(ended(copy), "the refused copy lives on without its box");
    QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0,
             describeEnd(copy).constData());
    QCOMPARE(copy.readAllStandardError(), QByteArray());
    QCOMPARE(first.process().state(), QProcess::Running);
    QCOMPARE(x.mappedWindows(MainTitle), QList<WindowId>{first.window()});
}

QTEST_GUILESS_MAIN(TestFaultsE2E)
#include "tst_faults_e2e.moc"
