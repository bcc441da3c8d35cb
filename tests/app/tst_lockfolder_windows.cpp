// Windows: the single-copy guard's lock lies in the program's own folder of the user's local
// application data, made when missing; a place that cannot be that folder gives no place at all,
// and the guard then runs unguarded rather than refuse. Built for Windows only, and run under
// Wine by the Linux build's tests.

#include "app/instanceguard.h"
#include "app/runtimedirectory.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace tinctor::app;

class TestLockFolderWindows final : public QObject {
    Q_OBJECT

private slots:
    void programFolder_data();
    void programFolder();
    void settledInLocalApplicationData();
    void secondGuardIsRefused();
};

void TestLockFolderWindows::programFolder_data()
{
    // What stands in the local application data before the program starts, and whether the
    // program's folder can be had.
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("found");
    QTest::newRow("nothing yet: the folder is made") << "" << true;
    QTest::newRow("the folder from an earlier run") << "folder" << true;
    QTest::newRow("a file where the folder goes") << "file" << false;
}

void TestLockFolderWindows::programFolder()
{
    QFETCH(QString, before);
    QFETCH(bool, found);
    QTemporaryDir localData;
    QVERIFY(localData.isValid());
    const QString folder = localData.filePath(QStringLiteral("Tinctor"));
    if (before == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(folder));
    if (before == QLatin1String("file")) {
        QFile file(folder);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    const RuntimeDirectory place = findRuntimeDirectory({}, localData.path());
    if (!found) {
        QCOMPARE(place.path, QString());
        QVERIFY(QFileInfo(folder).isFile()); // left as it was
        // With no place, the guard is unguarded, never in the home folder, the toolkit's runtime
        // location: it never refuses a start for want of one.
        QCOMPARE(lockFilePath(place), QString());
        InstanceGuard guard(lockFilePath(place));
        QCOMPARE(guard.state(), InstanceGuard::State::Unguarded);
        return;
    }
    QCOMPARE(QDir(place.path), QDir(folder));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(lockFilePath(place), QDir::cleanPath(folder) + QStringLiteral("/tinctor.lock"));
    InstanceGuard guard(lockFilePath(place));
    QCOMPARE(guard.state(), InstanceGuard::State::Sole);
}

void TestLockFolderWindows::settledInLocalApplicationData()
{
    // AppData\Local\Tinctor: the local, not the roaming, data of this user; never the home
    // folder, the toolkit's runtime location on Windows.
    const RuntimeDirectory place = settleRuntimeDirectory();
    const QString localData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QVERIFY(!localData.isEmpty());
    QCOMPARE(QDir(place.path), QDir(localData + QStringLiteral("/Tinctor")));
    QVERIFY(QFileInfo(place.path).isDir());
    QVERIFY(QDir(place.path) != QDir::home());
}

void TestLockFolderWindows::secondGuardIsRefused()
{
    QTemporaryDir localData;
    QVERIFY(localData.isValid());
    const QString lock = lockFilePath(findRuntimeDirectory({}, localData.path()));
    QVERIFY(!lock.isEmpty());
    {
        InstanceGuard first(lock);
        QCOMPARE(first.state(), InstanceGuard::State::Sole);
        // A running copy holds it: the lock names a process that lives.
        InstanceGuard second(lock);
        QCOMPARE(second.state(), InstanceGuard::State::AnotherRuns);
    }
    // Gone with the copy that held it: the next start is the only copy.
    QVERIFY(!QFile::exists(lock));
    InstanceGuard next(lock);
    QCOMPARE(next.state(), InstanceGuard::State::Sole);
}

QTEST_GUILESS_MAIN(TestLockFolderWindows)
#include "tst_lockfolder_windows.moc"
