#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tinctor::test {

// A D-Bus daemon of the test's own, with nothing on it and nothing it may start, ended with this
// object.
class PrivateBus final {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Starts dbus-daemon. False, with why(), when it cannot be started.
    bool start();
    QString address() const { return m_address; }
    // The daemon's runtime directory: it listens on the socket "bus" in it, where a program that
    // is given no bus address looks for the session bus.
    QString runtimeDirectory() const { return m_directory.path(); }
    QString why() const { return m_why; }

private:
    QTemporaryDir m_directory;
    QProcess m_daemon;
    QString m_address;
    QString m_why;
};

} // namespace tinctor::test
