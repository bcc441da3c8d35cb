#include "app/instanceguard.h"
#include "app/runtimedirectory.h"
#include "fifotrap.h"
#include "ui/windowplacement.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

using namespace tinctor::app;

Q_DECLARE_METATYPE(tinctor::app::InstanceGuard::State)

namespace {

// What stands where the lock file goes.
enum class Occupant { Directory, LinkToALock, DanglingLink };

// What stands at a place where a runtime directory may go.
enum class Place { Absent, Private, OpenToAll, Symlink, File };
enum class Taken { Environment, Fallback, None };

bool make(const QString& path, Place place)
{
    const QByteArray native = QFile::encodeName(path);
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
    case Place::File: {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }
    }
    return false;
}

int mode(const QString& path)
{
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0
               ? static_cast<int>(status.st_mode & 07777)
               : -1;
}

} // namespace

Q_DECLARE_METATYPE(Occupant)

class TestStartup final : public QObject {
    Q_OBJECT

private slots:
    void centring_data();
    void centring();
    void secondGuardFindsTheFirst();
    void lockIsFreedWithItsGuard();
    void staleLockIsTakenOver();
    void lockFileIsPrivate();
    void lockNamingNoProcess_data();
    void lockNamingNoProcess();
    void noPlaceForTheLock();
    void somethingElseInThePlace_data();
    void somethingElseInThePlace();
    void fifoInThePlace();
    void runtimeDirectory_data();
    void runtimeDirectory();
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
    QTest::addColumn<Place>("environment");
    QTest::addColumn<Place>("fallback");
    QTest::addColumn<Taken>("taken");
    QTest::addColumn<bool>("refused");
    using P = Place;
    using T = Taken;
    QTest::newRow("private") << true << P::Private << P::Absent << T::Environment << false;
    QTest::newRow("named, made") << true << P::Absent << P::Absent << T::Environment << false;
    QTest::newRow("open to all") << true << P::OpenToAll << P::Absent << T::Fallback << true;
    QTest::newRow("a link") << true << P::Symlink << P::Private << T::Fallback << true;
    QTest::newRow("a file, no fallback") << true << P::File << P::File << T::None << true;
    QTest::newRow("unset, fallback made")
        << false << P::Absent << P::Absent << T::Fallback << false;
    QTest::newRow("unset, own fallback")
        << false << P::Absent << P::Private << T::Fallback << false;
    QTest::newRow("unset, fallback open to all")
        << false << P::Absent << P::OpenToAll << T::None << false;
    QTest::newRow("unset, fallback a link") << false << P::Absent << P::Symlink << T::None << false;
}

// The same places the toolkit takes; a directory made on the way is private from the start.
void TestStartup::runtimeDirectory()
{
    QFETCH(bool, set);
    QFETCH(Place, environment);
    QFETCH(Place, fallback);
    QFETCH(Taken, taken);
    QTemporaryDir base;
    const QString named = base.filePath("run");
    const QString temporary = base.filePath("tmp");
    QVERIFY(QDir().mkpath(temporary));
    const passwd* user = getpwuid(geteuid());
    QVERIFY(user != nullptr);
    const QString fallbackPath = temporary + "/runtime-" + QString::fromLocal8Bit(user->pw_name);
    QVERIFY(make(named, environment));
    QVERIFY(make(fallbackPath, fallback));

    const RuntimeDirectory found = findRuntimeDirectory(set ? named : QString(), temporary);
    const QString expected = taken == Taken::Environment ? named
                             : taken == Taken::Fallback  ? fallbackPath
                                                         : QString();
    QCOMPARE(found.path, expected);
    QTEST(found.environmentRefused, "refused");
    if (!expected.isEmpty())
        QCOMPARE(mode(expected), 0700);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
