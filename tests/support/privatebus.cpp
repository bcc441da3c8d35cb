#include "privatebus.h"

#include <QProcessEnvironment>
#include <QStandardPaths>

#include <sys/prctl.h>

#include <csignal>

namespace tinctor::test {

namespace {

// A session bus that anyone on it may talk to and own names on, and that activates nothing; the
// end-to-end sessions' bus too. It listens in the daemon's XDG_RUNTIME_DIR.
constexpr const char* Config = TINCTOR_PRIVATE_BUS_CONFIG;

constexpr int StartWaitMs = 10000;

} // namespace

PrivateBus::PrivateBus() = default;

PrivateBus::~PrivateBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    if (!m_daemon.waitForFinished(StartWaitMs))
        m_daemon.kill();
}

bool PrivateBus::start()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        m_why = QStringLiteral("dbus-daemon is not installed (scripts/install-deps)");
        return false;
    }
    if (!m_directory.isValid()) {
        m_why = QStringLiteral("no temporary directory for the bus");
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_directory.path());
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The daemon goes with the test even when the test dies without cleaning up (a crash).
    m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_daemon.start(daemon, {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                            QStringLiteral("--config-file=") + QString::fromUtf8(Config)});
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(StartWaitMs)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) {
        m_why = QStringLiteral("dbus-daemon did not start");
        return false;
    }
    return true;
}

} // namespace tinctor::test
