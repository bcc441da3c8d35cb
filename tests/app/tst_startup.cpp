#include "app/instanceguard.h"
#include "app/runtimedirectory.h"
#include "fifotrap.h"
#include "tinyfilesystem.h"
#include "ui/windowplacement.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>

using namespace tinctor::app;
using Refusal = RuntimeDirectory::Refusal;

Q_DECLARE_METATYPE(tinctor::app::InstanceGuard::State)

namespace {

// What stands where the lock file goes.
enum class Occupant { Directory, LinkToALock, DanglingLink };

// What stands at a place where a runtime directory may go.
enum class Place { Absent, Private, OpenToAll, Symlink, SymlinkToOpen, File };
// Which place is taken; a link's target, by its own path.
enum class Taken { Environment, EnvironmentTarget, Fallback, FallbackTarget, None };

// Who the lock file in the way names.
enum class Holder {
    RunningCopy, // another copy, running, that holds the lock
    // Another copy, running, that holds a lock of its own elsewhere (another runtime directory),
    // named in a lock it does not hold: its number was once that of a copy that made the lock.
    CopyHoldingAnotherLock,
    KilledCopy,        // a copy killed outright, which left its lock behind
    ProcessOne,        // alive, but another program (and, but for root, another user's)
    OtherUsersProgram, // alive, with this program's name, but another user's
    // This very process, which holds nothing yet: a copy that had the same number before it.
    ThisProcess,
    // Too large for a process: cut down to size, it would be process 1.
    PastAnyProcess,
};

// What the file system lets a left-behind lock be taken over with.
enum class Room {
    Plenty,
    RemovalLockTaken, // the toolkit cannot make the removal lock it takes a lock over under
    Full,
    ReadOnly,
};

// Run with this and a path, the test is instead a copy of the program that holds the lock there
// until its input closes.
constexpr char HoldLock[] = "--hold-lock";

int holdLock(const char* path)
{
    const InstanceGuard guard(QFile::decodeName(path));
    std::puts(guard.state() == InstanceGuard::State::Sole ? "held" : "not held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

// Run with this, the test is instead a copy of the program that settles its runtime directory and
// prints the directory found and then XDG_RUNTIME_DIR, one a line.
constexpr char Settle[] = "--settle";

int settle()
{
    const RuntimeDirectory found = settleRuntimeDirectory();
    std::printf("%s\n%s\n", QFile::encodeName(found.path).constData(),
                qgetenv("XDG_RUNTIME_DIR").constData());
    return 0;
}

// Bounds each wait for a helper process: each answers in milliseconds, and one that does not
// answer at all has died.
constexpr int HelperMs = 30000;

// Another copy of the program, as the guard sees it: this test, run again, holding the lock at
// path with a guard of its own.
class RunningCopy final {
public:
    explicit RunningCopy(const QString& lock)
    {
        m_process.start(QCoreApplication::applicationFilePath(),
                        {QString::fromLatin1(HoldLock), lock});
    }
    ~RunningCopy()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(HelperMs))
            m_process.kill();
        m_process.waitForFinished(HelperMs);
    }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    bool holdsTheLock()
    {
        while (!m_process.canReadLine())
            if (!m_process.waitForReadyRead(HelperMs))
                return false;
        return m_process.readLine() == "held\n";
    }
    qint64 pid() const { return m_process.processId(); }
    // Killed outright, as no program can prevent: its lock stays behind.
    bool kill()
    {
        m_process.kill();
        return m_process.waitForFinished(HelperMs);
    }

private:
    QProcess m_process;
};

constexpr uid_t Nobody = 65534;

// A process of another user that runs an executable of this program's name (a copy of cat(1),
// which waits for its input to close). Only root can start one.
class OtherUsersProgram final {
public:
    OtherUsersProgram()
    {
        const QString cat = QStandardPaths::findExecutable(QStringLiteral("cat"));
        const QString named =
            m_folder.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        // The other user must get into the folder to run what is in it.
        if (cat.isEmpty() || !QFile::copy(cat, named) ||
            !QFile::setPermissions(m_folder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ReadOther |
                                                        QFile::ExeOther))
            return;
        m_process.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                ::_exit(127);
        });
        m_process.start(named, {});
    }
    ~OtherUsersProgram()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(HelperMs))
            m_process.kill();
        m_process.waitForFinished(HelperMs);
    }
    OtherUsersProgram(const OtherUsersProgram&) = delete;
    OtherUsersProgram& operator=(const OtherUsersProgram&) = delete;

    bool isRunning() { return m_process.waitForStarted(HelperMs); }
    qint64 pid() const { return m_process.processId(); }

private:
    QTemporaryDir m_folder;
    QProcess m_process;
};

// A lock file as the toolkit writes one, made by this program on this machine since it started.
bool writeLock(const QString& path, qint64 pid)
{
    QFile file(path);
    const QByteArray program =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
           file.write(QByteArray::number(pid) + '\n' + program + '\n' +
                      QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() +
                      '\n' + QSysInfo::bootUniqueId() + '\n') > 0;
}

qint64 lockHolder(const QString& path)
{
    qint64 pid = 0;
    QString host;
    QString program;
    return QLockFile(path).getLockInfo(&pid, &host, &program) ? pid : -1;
}

bool make(const QByteArray& native, Place place)
{
    switch (place) {
    case Place::Absent:
        return true;
    case Place::Private:
        return mkdir(native.constData(), 0700) == 0;
    case Place::OpenToAll:
        return mkdir(native.constData(), 0700) == 0 && chmod(native.constData(), 0777) == 0;
    case Place::Symlink:
        return mkdir((native + "-target").constData(), 0700) == 0 &&
               symlink((native + "-target").constData(), native.constData()) == 0;
    case Place::SymlinkToOpen:
        return mkdir((native + "-target").constData(), 0700) == 0 &&
               chmod((native + "-target").constData(), 0777) == 0 &&
               symlink((native + "-target").constData(), native.constData()) == 0;
    case Place::File: {
        QFile file(QFile::decodeName(native));
        return file.open(QIODevice::WriteOnly);
    }
    }
    return false;
}

// What a directory holds, by the bytes of each name.
QStringList entries(const QString& directory)
{
    QStringList names;
    for (const QString& name : QDir(directory).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        names << QString::fromLatin1(QFile::encodeName(name).toHex());
    return names;
}

int mode(const QByteArray& path)
{
    struct stat status {};
    return lstat(path.constData(), &status) == 0 ? static_cast<int>(status.st_mode & 07777) : -1;
}

} // namespace

namespace tinctor::app {

// Failures name the states.
char* toString(InstanceGuard::State state)
{
    switch (state) {
    case InstanceGuard::State::Sole:
        return qstrdup("Sole");
    case InstanceGuard::State::AnotherRuns:
        return qstrdup("AnotherRuns");
    case InstanceGuard::State::Unguarded:
        return qstrdup("Unguarded");
    }
    return qstrdup("?");
}

} // namespace tinctor::app

Q_DECLARE_METATYPE(Occupant)
Q_DECLARE_METATYPE(Holder)
Q_DECLARE_METATYPE(Room)
Q_DECLARE_METATYPE(Refusal)

class TestStartup final : public QObject {
    Q_OBJECT

private slots:
    void centring_data();
    void centring();
    void secondGuardFindsTheFirst();
    void lockIsFreedWithItsGuard();
    void staleLockIsTakenOver();
    void lockInTheWay_data();
    void lockInTheWay();
    void lockFileIsPrivate();
    void lockNamingNoProcess_data();
    void lockNamingNoProcess();
    void noPlaceForTheLock();
    void somethingElseInThePlace_data();
    void somethingElseInThePlace();
    void fifoInThePlace();
    void runtimeDirectory_data();
    void runtimeDirectory();
    void settledFallback_data();
    void settledFallback();
};

void TestStartup::centring_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("even difference") << QSize(1280, 1024) << QSize(366, 286) << QPoint(457, 369);
    QTest::newRow("odd difference") << QSize(1281, 1025) << QSize(366, 286) << QPoint(457, 369);
    QTest::newRow("exact fit") << QSize(366, 286) << QSize(366, 286) << QPoint(0, 0);
    // A screen smaller than the window: part of the window lies off the screen.
    QTest::newRow("larger than the screen")
        << QSize(300, 200) << QSize(366, 286) << QPoint(-33, -43);
}

void TestStartup::centring()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, window);
    QTEST(tinctor::ui::centredPosition(screen, window), "place");
}

void TestStartup::secondGuardFindsTheFirst()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tinctor.lock");
    InstanceGuard first(path);
    QCOMPARE(first.state(), InstanceGuard::State::Sole);
    InstanceGuard second(path);
    QCOMPARE(second.state(), InstanceGuard::State::AnotherRuns);
    QCOMPARE(first.state(), InstanceGuard::State::Sole);
}

void TestStartup::lockIsFreedWithItsGuard()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tinctor.lock");
    {
        InstanceGuard first(path);
        QVERIFY(QFile::exists(path));
    }
    QVERIFY(!QFile::exists(path));
    InstanceGuard next(path);
    QCOMPARE(next.state(), InstanceGuard::State::Sole);
}

void TestStartup::staleLockIsTakenOver()
{
    // A lock left by a copy that no longer runs: a process id that cannot be alive.
    QTemporaryDir dir;
    const QString path = dir.filePath("tinctor.lock");
    QFile stale(path);
    QVERIFY(stale.open(QIODevice::WriteOnly));
    stale.write(QByteArray::number(std::numeric_limits<qint32>::max()) + "\ntinctor\n" +
                QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    InstanceGuard guard(path);
    QCOMPARE(guard.state(), InstanceGuard::State::Sole);
}

void TestStartup::lockInTheWay_data()
{
    QTest::addColumn<Holder>("holder");
    QTest::addColumn<Room>("room");
    QTest::addColumn<InstanceGuard::State>("state");
    using H = Holder;
    using R = Room;
    using S = InstanceGuard::State;
    QTest::newRow("running copy") << H::RunningCopy << R::Plenty << S::AnotherRuns;
    QTest::newRow("running copy, file system full") << H::RunningCopy << R::Full << S::AnotherRuns;
    QTest::newRow("running copy holding another lock")
        << H::CopyHoldingAnotherLock << R::Plenty << S::Sole;
    QTest::newRow("killed copy") << H::KilledCopy << R::Plenty << S::Sole;
    // Removing the left-behind lock frees the room the new one takes.
    QTest::newRow("killed copy, file system full") << H::KilledCopy << R::Full << S::Sole;
    QTest::newRow("killed copy, removal lock's place taken")
        << H::KilledCopy << R::RemovalLockTaken << S::Sole;
    // Nothing runs, but the lock cannot be replaced: a start without a guard, never a refusal.
    QTest::newRow("killed copy, file system read-only")
        << H::KilledCopy << R::ReadOnly << S::Unguarded;
    QTest::newRow("process 1, removal lock's place taken")
        << H::ProcessOne << R::RemovalLockTaken << S::Sole;
    QTest::newRow("another user's program of this name")
        << H::OtherUsersProgram << R::Plenty << S::Sole;
    QTest::newRow("this process") << H::ThisProcess << R::Plenty << S::Sole;
    QTest::newRow("number past any process, removal lock's place taken")
        << H::PastAnyProcess << R::RemovalLockTaken << S::Sole;
}

// A lock in the way refuses the start only while the copy that holds it runs. One whose holder
// has ended, or whose number another process now has, is taken over, even where the toolkit
// alone would leave it; one that cannot be leaves the copy unguarded.
void TestStartup::lockInTheWay()
{
    QFETCH(Holder, holder);
    QFETCH(Room, room);
    QFETCH(InstanceGuard::State, state);
    QTemporaryDir scratch;
    QString directory = scratch.path();
    std::optional<tinctor::test::TinyFileSystem> tiny;
    if (room == Room::Full || room == Room::ReadOnly) {
        tiny.emplace();
        if (!tiny->isReady())
            QSKIP(qPrintable(tiny->errorString()));
        directory = tiny->path();
    }
    const QString path = directory + QStringLiteral("/tinctor.lock");

    std::unique_ptr<RunningCopy> running;
    std::unique_ptr<OtherUsersProgram> other;
    qint64 named = 0;
    switch (holder) {
    case Holder::RunningCopy:
        running = std::make_unique<RunningCopy>(path);
        QVERIFY2(running->holdsTheLock(), "the running copy did not take the lock");
        named = running->pid();
        break;
    case Holder::CopyHoldingAnotherLock:
        running = std::make_unique<RunningCopy>(scratch.filePath(QStringLiteral("other.lock")));
        QVERIFY2(running->holdsTheLock(), "the running copy did not take its lock");
        named = running->pid();
        break;
    case Holder::KilledCopy: {
        RunningCopy killed(path);
        QVERIFY2(killed.holdsTheLock(), "the copy to kill did not take the lock");
        named = killed.pid();
        QVERIFY(killed.kill());
        break;
    }
    case Holder::ProcessOne:
        named = 1;
        break;
    case Holder::OtherUsersProgram:
        if (geteuid() != 0)
            QSKIP("only root can start a process as another user");
        other = std::make_unique<OtherUsersProgram>();
        QVERIFY2(other->isRunning(), "cannot start a program as another user");
        named = other->pid();
        break;
    case Holder::ThisProcess:
        named = QCoreApplication::applicationPid();
        break;
    case Holder::PastAnyProcess:
        named = (qint64(1) << 32) + 1;
        break;
    }
    if (!QFile::exists(path))
        QVERIFY(writeLock(path, named));
    QCOMPARE(lockHolder(path), named);
    switch (room) {
    case Room::Plenty:
        break;
    case Room::RemovalLockTaken:
        QVERIFY(QDir().mkdir(path + QStringLiteral(".rmlock")));
        break;
    case Room::Full:
        QVERIFY2(tiny->fill(), "the file system has room left");
        break;
    case Room::ReadOnly:
        QVERIFY2(tiny->makeReadOnly(), "the file system stays writable");
        break;
    }

    const InstanceGuard guard(path);
    QCOMPARE(guard.state(), state);
    // A guard that holds the lock names itself in it; any other leaves it as it was.
    QCOMPARE(lockHolder(path),
             state == InstanceGuard::State::Sole ? QCoreApplication::applicationPid() : named);
}

void TestStartup::lockFileIsPrivate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tinctor.lock");
    InstanceGuard guard(path);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther;
    QCOMPARE(QFile::permissions(path) & others, QFile::Permissions());
}

void TestStartup::lockNamingNoProcess_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<InstanceGuard::State>("state");
    // Left half made by a copy that died: taken over, or no copy would ever start again.
    QTest::newRow("empty, long ago") << QByteArray() << 3600 << InstanceGuard::State::Sole;
    QTest::newRow("garbage, long ago")
        << QByteArray("not a pid\n") << 60 << InstanceGuard::State::Sole;
    // Being made by a copy starting at this very moment: that copy wins.
    QTest::newRow("empty, just made") << QByteArray() << 0 << InstanceGuard::State::AnotherRuns;
    // The clock stepped back since, or a file server's clock runs ahead: no age at all.
    QTest::newRow("empty, dated ahead of the clock")
        << QByteArray() << -3600 << InstanceGuard::State::Sole;
}

void TestStartup::lockNamingNoProcess()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, ageSeconds);
    QTemporaryDir dir;
    const QString path = dir.filePath("tinctor.lock");
    QFile left(path);
    QVERIFY(left.open(QIODevice::WriteOnly));
    left.write(contents);
    QVERIFY(left.flush()); // before the time is set, or the write would set it anew
    QVERIFY(left.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds),
                             QFileDevice::FileModificationTime));
    left.close();
    InstanceGuard guard(path);
    QTEST(guard.state(), "state");
}

void TestStartup::noPlaceForTheLock()
{
    QCOMPARE(InstanceGuard(QString()).state(), InstanceGuard::State::Unguarded);
    QCOMPARE(InstanceGuard("/nonexistent-dir/tinctor.lock").state(),
             InstanceGuard::State::Unguarded);
}

void TestStartup::somethingElseInThePlace_data()
{
    QTest::addColumn<Occupant>("occupant");
    QTest::newRow("directory") << Occupant::Directory;
    QTest::newRow("link to a held lock") << Occupant::LinkToALock;
    QTest::newRow("dangling link") << Occupant::DanglingLink;
}

// Something that is not a lock file stands where the lock goes: guard nothing, but start.
void TestStartup::somethingElseInThePlace()
{
    QFETCH(Occupant, occupant);
    QTemporaryDir dir;
    const QString path = dir.filePath("tinctor.lock");
    const QString elsewhere = dir.filePath("elsewhere.lock");
    const InstanceGuard holder(elsewhere);
    QCOMPARE(holder.state(), InstanceGuard::State::Sole);
    switch (occupant) {
    case Occupant::Directory:
        QVERIFY(QDir(dir.path()).mkdir("tinctor.lock"));
        break;
    case Occupant::LinkToALock:
        QVERIFY(QFile::link(elsewhere, path));
        break;
    case Occupant::DanglingLink:
        QVERIFY(QFile::link(dir.filePath("nothing"), path));
        break;
    }
    QCOMPARE(InstanceGuard(path).state(), InstanceGuard::State::Unguarded);
}

void TestStartup::fifoInThePlace()
{
    // The same, and at once: reading a FIFO waits for a writer that never comes.
    QTemporaryDir dir;
    const QString path = dir.filePath("tinctor.lock");
    tinctor::test::FifoTrap fifo(path);
    QVERIFY(fifo.isReady());
    std::optional<InstanceGuard::State> state;
    QVERIFY2(fifo.returnsUnaided([&] { state = InstanceGuard(path).state(); }),
             "the guard waited on the FIFO");
    QCOMPARE(state, InstanceGuard::State::Unguarded);
}

void TestStartup::runtimeDirectory_data()
{
    QTest::addColumn<bool>("set");
    QTest::addColumn<bool>("relative");     // named from the working directory
    QTest::addColumn<QByteArray>("suffix"); // bytes the name ends in
    QTest::addColumn<Place>("environment");
    QTest::addColumn<Place>("fallback");
    QTest::addColumn<Taken>("taken");
    QTest::addColumn<Refusal>("refused");
    using P = Place;
    using T = Taken;
    using R = Refusal;
    const QByteArray plain;
    QTest::newRow("private") << true << false << plain << P::Private << P::Absent << T::Environment
                             << R::None;
    QTest::newRow("named, made") << true << false << plain << P::Absent << P::Absent
                                 << T::Environment << R::None;
    QTest::newRow("open to all") << true << false << plain << P::OpenToAll << P::Absent
                                 << T::Fallback << R::NotPrivate;
    // A link to a directory of this user's alone is that directory, by its own path.
    QTest::newRow("a link to a private directory")
        << true << false << plain << P::Symlink << P::Private << T::EnvironmentTarget << R::None;
    QTest::newRow("a link to a directory open to all")
        << true << false << plain << P::SymlinkToOpen << P::Private << T::Fallback << R::NotPrivate;
    QTest::newRow("a file, no fallback")
        << true << false << plain << P::File << P::File << T::None << R::NotPrivate;
    // A relative path names a different directory from each working directory: never taken,
    // never made.
    QTest::newRow("relative, absent")
        << true << true << plain << P::Absent << P::Absent << T::Fallback << R::Relative;
    QTest::newRow("relative, private")
        << true << true << plain << P::Private << P::Private << T::Fallback << R::Relative;
    QTest::newRow("relative, no fallback")
        << true << true << plain << P::Absent << P::OpenToAll << T::None << R::Relative;
    // Bytes the toolkit would read as another name: nothing is made under that name.
    QTest::newRow("not UTF-8, absent") << true << false << QByteArray("\xff\xfe") << P::Absent
                                       << P::Absent << T::Fallback << R::NotUtf8;
    QTest::newRow("not UTF-8, private") << true << false << QByteArray("\xe9t\xe9") << P::Private
                                        << P::Private << T::Fallback << R::NotUtf8;
    QTest::newRow("unset, fallback made")
        << false << false << plain << P::Absent << P::Absent << T::Fallback << R::None;
    QTest::newRow("unset, own fallback")
        << false << false << plain << P::Absent << P::Private << T::Fallback << R::None;
    QTest::newRow("unset, fallback open to all")
        << false << false << plain << P::Absent << P::OpenToAll << T::None << R::None;
    QTest::newRow("unset, fallback a link to a private directory")
        << false << false << plain << P::Absent << P::Symlink << T::FallbackTarget << R::None;
    QTest::newRow("unset, fallback a link to a directory open to all")
        << false << false << plain << P::Absent << P::SymlinkToOpen << T::None << R::None;
}

// The same places the toolkit takes; a directory made on the way is private from the start.
void TestStartup::runtimeDirectory()
{
    QFETCH(bool, set);
    QFETCH(bool, relative);
    QFETCH(QByteArray, suffix);
    QFETCH(Place, environment);
    QFETCH(Place, fallback);
    QFETCH(Taken, taken);
    QTemporaryDir base;
    const QByteArray named = QFile::encodeName(base.filePath("run")) + suffix;
    const QByteArray temporary = QFile::encodeName(base.filePath("tmp"));
    QVERIFY(QDir().mkpath(QFile::decodeName(temporary)));
    const passwd* user = getpwuid(geteuid());
    QVERIFY(user != nullptr);
    const QByteArray fallbackPath = temporary + "/runtime-" + user->pw_name;
    QVERIFY(make(named, environment));
    // The toolkit cannot name it to remove it with the rest.
    const auto removeUnnamed = qScopeGuard([&] {
        if (!suffix.isEmpty())
            rmdir(named.constData());
    });
    QVERIFY(make(fallbackPath, fallback));
    const QStringList before = entries(base.path());

    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(base.path()));
    const RuntimeDirectory found = findRuntimeDirectory(!set       ? QByteArray()
                                                        : relative ? QByteArray("run")
                                                                   : named,
                                                        temporary);
    QVERIFY(QDir::setCurrent(working));

    QByteArray expected;
    switch (taken) {
    case Taken::Environment:
        expected = named;
        break;
    case Taken::EnvironmentTarget:
        expected = named + "-target";
        break;
    case Taken::Fallback:
        expected = fallbackPath;
        break;
    case Taken::FallbackTarget:
        expected = fallbackPath + "-target";
        break;
    case Taken::None:
        break;
    }
    QCOMPARE(QFile::encodeName(found.path), expected);
    QTEST(found.environmentRefused, "refused");
    if (!expected.isEmpty())
        QCOMPARE(mode(expected), 0700);
    if (relative || !suffix.isEmpty())
        QCOMPARE(entries(base.path()), before);
}

void TestStartup::settledFallback_data()
{
    // XDG_RUNTIME_DIR unset: whatever TMPDIR says, every copy finds the one fallback.
    QTest::addColumn<QByteArray>("temporary"); // empty: unset
    QTest::newRow("TMPDIR unset") << QByteArray();
    QTest::newRow("TMPDIR elsewhere") << QByteArray("elsewhere");
    QTest::newRow("TMPDIR names nothing") << QByteArray("/nonexistent-tmpdir");
}

void TestStartup::settledFallback()
{
    QFETCH(QByteArray, temporary);
    const passwd* user = getpwuid(geteuid());
    QVERIFY(user != nullptr);
    const QByteArray fallback = QByteArray("/tmp/runtime-") + user->pw_name;
    struct stat status {};
    if (lstat(fallback.constData(), &status) == 0 &&
        (!S_ISDIR(status.st_mode) || (status.st_mode & 0777) != 0700 || status.st_uid != geteuid()))
        QSKIP("the fallback in /tmp is not this user's own private directory");
    QTemporaryDir elsewhere;
    QProcess copy;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    environment.remove(QStringLiteral("TMPDIR"));
    if (temporary == "elsewhere")
        environment.insert(QStringLiteral("TMPDIR"), elsewhere.path());
    else if (!temporary.isEmpty())
        environment.insert(QStringLiteral("TMPDIR"), QFile::decodeName(temporary));
    copy.setProcessEnvironment(environment);
    copy.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(Settle)});
    QVERIFY(copy.waitForFinished(HelperMs));
    QCOMPARE(copy.readAllStandardOutput(), fallback + '\n' + fallback + '\n');
    QVERIFY(
        !QFileInfo::exists(QStringLiteral("/runtime-") + QString::fromLocal8Bit(user->pw_name)));
}

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], HoldLock) == 0)
        return holdLock(argv[2]);
    if (argc == 2 && qstrcmp(argv[1], Settle) == 0)
        return settle();
    QCoreApplication application(argc, argv);
    TestStartup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_startup.moc"
