#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <sys/statvfs.h>

namespace tinctor::test {

// A file system of 64 KiB of its own (a tmpfs), private and this user's, to show what a full or a
// read-only one does to the code under test. It is mounted in a mount namespace of its own, in a
// user namespace, held by a small shell that unshare(1) starts: no privilege is needed and the
// rest of the machine never sees it. The test, and the programs it starts, reach it through that
// shell's /proc/PID/root. Not ready where unshare is missing or namespaces are not allowed.
class TinyFileSystem final {
public:
    TinyFileSystem()
    {
        if (!m_mountPoint.isValid()) {
            m_error = QStringLiteral("no temporary directory to mount it on");
            return;
        }
        // Reads requests until the test closes its input, or dies: the namespace, and the file
        // system with it, then go. Read-only is made by the mount, not the file system: a user
        // namespace lets its own mounts change so, where it may refuse the file system's remount.
        static const QString Holder = QStringLiteral(
            "mount -t tmpfs -o size=64k,mode=0700 tinctor-test \"$1\" || exit 1\n"
            "echo mounted\n"
            "while read -r request; do\n"
            "  if [ \"$request\" = read-only ]; then\n"
            "    if mount -o remount,bind,ro \"$1\"; then echo read-only; else echo failed; fi\n"
            "  fi\n"
            "done\n");
        m_holder.setProcessChannelMode(QProcess::SeparateChannels);
        m_holder.start(QStringLiteral("unshare"),
                       {QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
                        QStringLiteral("sh"), QStringLiteral("-c"), Holder, QStringLiteral("sh"),
                        m_mountPoint.path()});
        if (answer() != "mounted") {
            m_error = QStringLiteral("unshare cannot mount a file system in a namespace of its "
                                     "own here: %1")
                          .arg(m_holder.errorString() + QLatin1Char(' ') +
                               QString::fromLocal8Bit(m_holder.readAllStandardError()).trimmed());
            return;
        }
        m_path =
            QStringLiteral("/proc/%1/root%2").arg(m_holder.processId()).arg(m_mountPoint.path());
    }

    ~TinyFileSystem()
    {
        if (m_holder.state() == QProcess::NotRunning)
            return;
        m_holder.closeWriteChannel();
        if (!m_holder.waitForFinished(ShellMs))
            m_holder.kill();
        m_holder.waitForFinished(ShellMs);
    }

    TinyFileSystem(const TinyFileSystem&) = delete;
    TinyFileSystem& operator=(const TinyFileSystem&) = delete;

    bool isReady() const { return !m_path.isEmpty(); }
    QString errorString() const { return m_error; }
    // Its root directory (mode 0700) as this process sees it; empty when it is not ready.
    QString path() const { return m_path; }

    // Takes the room that is left with a file of its own, until not one byte more fits.
    bool fill()
    {
        QFile filler(m_path + QStringLiteral("/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        while (filler.write("x", 1) == 1) {
        }
        filler.close();
        struct statvfs room {};
        return ::statvfs(QFile::encodeName(m_path).constData(), &room) == 0 && room.f_bavail == 0;
    }

    bool makeReadOnly()
    {
        m_holder.write("read-only\n");
        return answer() == "read-only";
    }

private:
    // Bounds the wait for the shell's answer: it takes milliseconds, and one that never comes
    // means the shell has died.
    static constexpr int ShellMs = 30000;

    QByteArray answer()
    {
        while (!m_holder.canReadLine())
            if (!m_holder.waitForReadyRead(ShellMs))
                return {};
        return m_holder.readLine().trimmed();
    }

    QTemporaryDir m_mountPoint;
    QProcess m_holder;
    QString m_path;
    QString m_error;
};

} // namespace tinctor::test
