/*
 * Starts a dbus-daemon of its own, configured by a file in a temporary directory, and learns the
 * bus address from the first line the daemon prints. start returns false, with the reason in
 * m_why, when the daemon is not installed, the configuration cannot be written, or no address
 * comes. The destructor stops a running daemon and kills it if it does not end in time.
 */
#include "privatebus.h"

#include <QFile>
#include <QStandardPaths>

#include <sys/prctl.h>

#include <csignal>

namespace tinctor::test {

namespace {

// A session bus that anyone on it may talk to and own names on, and that activates nothing.
QByteArray configFor(const QString& directory)
{
    // The daemon listens on a new socket inside directory, so the address it prints points into
    // that directory.
    return QStringLiteral(
               R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
        .arg(directory)
        .toUtf8();
}

constexpr int StartWaitMs = 10000;

} // namespace

PrivateBus::PrivateBus() = default;

PrivateBus::~PrivateBus()
{
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    // Sends SIGTERM first and kills only after the same 10 s bound that is used for starting.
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
    const QString config = m_directory.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) || file.write(configFor(m_directory.path())) < 0) {
        m_why = QStringLiteral("cannot write the bus configuration");
        return false;
    }
    file.close();
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The daemon goes with the test even when the test dies without cleaning up (a crash).
    m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // --print-address=1 writes the address to standard output, which the loop below reads. The
    // daemon's error output goes straight to the test's stderr.
    m_daemon.start(daemon, {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                            QStringLiteral("--config-file=") + config});
    // Reads until a whole line is buffered or 10 s pass with no new output. A daemon that exits
    // early leaves the address empty, and start reports it as not started.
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
