#include "app/instanceguard.h"
#include "fifotrap.h"
#include "ui/windowplacement.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace tinctor::app;

Q_DECLARE_METATYPE(tinctor::app::InstanceGuard::State)

namespace {

// What stands where the lock file goes.
enum class Occupant { Directory, LinkToALock, DanglingLink };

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

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
