// Windows: a running copy holds the named mutex Local\org.tinctor.Tinctor, in the session's own
// namespace, for as long as it runs; a later start finds it there, and its word to show itself
// reaches the running copy's windows. An installer tests the same name. Built for Windows only,
// and run under Wine by the Linux build's tests.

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

// A top-level window of this process, never shown, as the running copy's main window is one.
class PlainWindow final {
public:
    PlainWindow()
        : m_window(::CreateWindowExW(0, L"STATIC", L"Tinctor", WS_OVERLAPPED, 0, 0, 10, 10, nullptr,
                                     nullptr, ::GetModuleHandleW(nullptr), nullptr))
    {}
    ~PlainWindow()
    {
        if (m_window != nullptr)
            ::DestroyWindow(m_window);
    }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;

    bool exists() const { return m_window != nullptr; }

private:
    HWND m_window;
};

} // namespace

class TestInstanceArbiterWindows final : public QObject {
    Q_OBJECT

private slots:
    void secondCopyFindsTheFirst();
    void whateverStandsInTheLocalData_data();
    void whateverStandsInTheLocalData();
    void secondCopyAsksTheFirstToShow();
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

void TestInstanceArbiterWindows::secondCopyAsksTheFirstToShow()
{
    const PlainWindow window;
    QVERIFY(window.exists());
    InstanceArbiter running(RuntimeDirectory{});
    QCOMPARE(running.state(), InstanceArbiter::State::Sole);
    int asked = 0;
    running.whenAskedToShow([&asked] { ++asked; });

    const InstanceArbiter later(RuntimeDirectory{});
    QCOMPARE(later.state(), InstanceArbiter::State::AnotherRuns);
    later.askRunningCopyToShow();
    QVERIFY2(QTest::qWaitFor([&asked] { return asked > 0; }),
             "the running copy was never asked to show itself");
}

QTEST_GUILESS_MAIN(TestInstanceArbiterWindows)
#include "tst_instancearbiter_windows.moc"
