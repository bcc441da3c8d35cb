// The running copy owns the name org.tinctor.Tinctor on the session bus, found on its address or
// in the runtime directory, and a later start that finds it taken asks that copy to show itself;
// only with no session bus at all does a lock file decide. Each copy is this test run again as a
// program of its own, on a bus of the test's own.

#include "app/instancearbiter.h"
#include "privatebus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <cstdio>
#include <memory>

using namespace tinctor::app;

namespace {

// Run with this, the test is instead a copy of the program: it prints its state, then, as the
// only copy, "shown" each time it is asked to show itself, until its input closes; refused, it
// asks the running copy to show itself, prints "asked" and ends.
constexpr char Copy[] = "--copy";

const char* stateName(InstanceArbiter::State state)
{
    switch (state) {
    case InstanceArbiter::State::Sole:
        return "Sole";
    case InstanceArbiter::State::AnotherRuns:
        return "AnotherRuns";
    case InstanceArbiter::State::Unguarded:
        return "Unguarded";
    }
    return "?";
}

int runCopy(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    RuntimeDirectory runtime;
    runtime.path = qEnvironmentVariable("XDG_RUNTIME_DIR");
    InstanceArbiter arbiter(runtime);
    std::printf("%s\n", stateName(arbiter.state()));
    std::fflush(stdout);
    if (arbiter.state() == InstanceArbiter::State::AnotherRuns) {
        arbiter.askRunningCopyToShow();
        std::puts("asked");
        return 0;
    }
    arbiter.whenAskedToShow([] {
        std::puts("shown");
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&input] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    return QCoreApplication::exec();
}

// Bounds each wait for a copy: each answers in milliseconds, and one that does not answer at all
// has died.
constexpr int CopyMs = 30000;

// How the copies find the session bus.
enum class Bus { Address, RuntimeDirectory, None };

class ProgramCopy final {
public:
    explicit ProgramCopy(const QProcessEnvironment& environment)
    {
        m_process.setProcessEnvironment(environment);
        m_process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(Copy)});
    }
    ~ProgramCopy()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(CopyMs))
            m_process.kill();
        m_process.waitForFinished(CopyMs);
    }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    // The next line it prints, waited for with the event loop running: a refused copy waits for
    // the running one's answer, which may be this process's.
    QByteArray line()
    {
        if (!QTest::qWaitFor([this] { return m_process.canReadLine() || !isRunning(); }, CopyMs))
            return "(no answer)";
        return m_process.readLine().trimmed();
    }
    bool ends()
    {
        m_process.closeWriteChannel();
        return QTest::qWaitFor([this] { return !isRunning(); }, CopyMs) &&
               m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }

    QProcess m_process;
};

} // namespace

Q_DECLARE_METATYPE(Bus)

class TestInstanceArbiter final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void laterStartShowsTheRunningCopy_data();
    void laterStartShowsTheRunningCopy();

private:
    bool nameOwned() const;

    std::unique_ptr<tinctor::test::PrivateBus> m_bus;
};

void TestInstanceArbiter::initTestCase()
{
    m_bus = std::make_unique<tinctor::test::PrivateBus>();
    if (!m_bus->start())
        QSKIP(qPrintable(m_bus->why()));
}

bool TestInstanceArbiter::nameOwned() const
{
    QDBusConnection bus =
        QDBusConnection::connectToBus(m_bus->address(), QStringLiteral("tst_instancearbiter"));
    return bus.interface() != nullptr &&
           bus.interface()->isServiceRegistered(QString::fromLatin1(InstanceArbiter::Name));
}

void TestInstanceArbiter::laterStartShowsTheRunningCopy_data()
{
    QTest::addColumn<Bus>("bus");
    QTest::newRow("bus named in the environment") << Bus::Address;
    QTest::newRow("bus in the runtime directory") << Bus::RuntimeDirectory;
    QTest::newRow("no session bus: the lock file") << Bus::None;
}

void TestInstanceArbiter::laterStartShowsTheRunningCopy()
{
    QFETCH(Bus, bus);
    QTemporaryDir ownRuntime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    QString runtime = ownRuntime.path();
    if (bus == Bus::Address)
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
    else if (bus == Bus::RuntimeDirectory)
        runtime = m_bus->runtimeDirectory();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    const QString lock = QDir(runtime).filePath(QStringLiteral("tinctor.lock"));

    {
        ProgramCopy first(environment);
        QCOMPARE(first.line(), QByteArray("Sole"));
        // The bus decides where there is one, and the lock file only where there is none.
        QCOMPARE(nameOwned(), bus != Bus::None);
        QCOMPARE(QFile::exists(lock), bus == Bus::None);

        ProgramCopy later(environment);
        QCOMPARE(later.line(), QByteArray("AnotherRuns"));
        QCOMPARE(later.line(), QByteArray("asked"));
        QVERIFY(later.ends());
        // The word goes over the bus: with no bus there is no way to the running copy.
        if (bus != Bus::None)
            QCOMPARE(first.line(), QByteArray("shown"));
        QVERIFY(first.ends());
    }
    // Let go of with the copy that held it.
    QVERIFY(QTest::qWaitFor([this] { return !nameOwned(); }, CopyMs));
    ProgramCopy next(environment);
    QCOMPARE(next.line(), QByteArray("Sole"));
    QVERIFY(next.ends());
}

int main(int argc, char* argv[])
{
    if (argc == 2 && qstrcmp(argv[1], Copy) == 0)
        return runCopy(argc, argv);
    QCoreApplication application(argc, argv);
    TestInstanceArbiter test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_instancearbiter.moc"
