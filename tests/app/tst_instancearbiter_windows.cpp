// Windows: a running copy holds the named mutex Local\org.tinctor.Tinctor, in the session's own
// namespace, for as long as it runs, and a later start finds it there. An installer tests the
// same name. Built for Windows only, and run under Wine by the Linux build's tests; the word to
// show itself goes between windows, which only the program under Wine on an X server has
// (tst_tinctor_wine).

#include "app/instancearbiter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include <windows.h>

using namespace tinctor::app;

namespace {

constexpr wchar_t MutexName[] = L"Local\\org.tinctor.Tinctor";

bool mutexExists()
{
    const HANDLE found = ::OpenMutexW(SYNCHRONIZE, FALSE, MutexName);
    if (found == nullptr)
        return false;
    ::CloseHandle(found);
    return true;
}

} // namespace

class TestInstanceArbiterWindows final : public QObject {
    Q_OBJECT

private slots:
    void secondCopyFindsTheFirst();
    void whateverStandsInTheLocalData_data();
    void whateverStandsInTheLocalData();
};

void TestInstanceArbiterWindows::secondCopyFindsTheFirst()
{
    QVERIFY(!mutexExists());
    {
        const InstanceArbiter first(RuntimeDirectory{});
        QCOMPARE(first.state(), InstanceArbiter::State::Sole);
        // The name an installer asks for.
        QVERIFY(mutexExists());
        const InstanceArbiter second(RuntimeDirectory{});
        QCOMPARE(second.state(), InstanceArbiter::State::AnotherRuns);
    }
    // Gone with the copy that held it: the next start is the only copy.
    QVERIFY(!mutexExists());
    const InstanceArbiter next(RuntimeDirectory{});
    QCOMPARE(next.state(), InstanceArbiter::State::Sole);
}

void TestInstanceArbiterWindows::whateverStandsInTheLocalData_data()
{
    // What stands at %LOCALAPPDATA%\Tinctor, where an earlier version kept its lock file.
    QTest::addColumn<QString>("before");
    QTest::newRow("nothing") << "";
    QTest::newRow("a folder with a lock left in it") << "folder";
    QTest::newRow("a file") << "file";
}

void TestInstanceArbiterWindows::whateverStandsInTheLocalData()
{
    QFETCH(QString, before);
    const QString localData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QVERIFY(!localData.isEmpty());
    const QString place = QDir(localData).filePath(QStringLiteral("Tinctor"));
    QDir(place).removeRecursively();
    QFile::remove(place);
    if (before == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(place));
        QFile lock(place + QStringLiteral("/tinctor.lock"));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("1\ntinctor.exe\n");
    } else if (before == QLatin1String("file")) {
        QFile file(place);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    const RuntimeDirectory runtime = settleRuntimeDirectory();
    QCOMPARE(runtime.path, QString());
    const InstanceArbiter arbiter(runtime);
    QCOMPARE(arbiter.state(), InstanceArbiter::State::Sole);
    // Nothing is made there.
    QCOMPARE(QFileInfo::exists(place), !before.isEmpty());
    QDir(place).removeRecursively();
    QFile::remove(place);
}

QTEST_GUILESS_MAIN(TestInstanceArbiterWindows)
#include "tst_instancearbiter_windows.moc"
