#include "portaltokenstore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tinctor {

namespace {

constexpr const char* FileName = "screencast-token";
constexpr qsizetype LongestToken = 128;
constexpr mode_t OwnerOnlyDirectory = 0700;
constexpr mode_t OwnerOnlyFile = 0600;

bool looksLikeToken(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > LongestToken)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
              c == '-'))
            return false;
    return true;
}

// Makes directory if need be and takes group and others out of it, even when it was there.
bool privateDirectory(const QString& directory)
{
    if (!QDir().mkpath(directory))
        return false;
    const QByteArray path = QFile::encodeName(directory);
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid())
        return false;
    return ::chmod(path.constData(), OwnerOnlyDirectory) == 0;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written,
                                  static_cast<std::size_t>(bytes.size() - written));
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

} // namespace

PortalTokenStore::PortalTokenStore(QString directory)
    : m_directory(std::move(directory))
{}

QString PortalTokenStore::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tinctor");
}

QString PortalTokenStore::filePath() const
{
    return m_directory + QLatin1Char('/') + QLatin1String(FileName);
}

QString PortalTokenStore::load() const
{
    const QByteArray path = QFile::encodeName(filePath());
    // Without O_NONBLOCK, a FIFO in the token's place would keep the open waiting for a writer
    // that never comes; the check below refuses it once the open has returned.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    struct stat status {};
    QByteArray text(LongestToken + 1, '\0');
    ssize_t n = -1;
    // A token in a file someone else owns, or that others may read, is not trusted.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid() &&
        (status.st_mode & 077) == 0)
        n = ::read(fd, text.data(), static_cast<std::size_t>(text.size()));
    ::close(fd);
    if (n <= 0)
        return {};
    text.truncate(n);
    text = text.trimmed();
    return looksLikeToken(text) ? QString::fromLatin1(text) : QString();
}

bool PortalTokenStore::save(const QString& token) const
{
    const QByteArray finalPath = QFile::encodeName(filePath());
    if (token.isEmpty())
        return ::unlink(finalPath.constData()) == 0 || errno == ENOENT;
    if (!privateDirectory(m_directory))
        return false;
    // Written to a file of its own first (mkstemp makes it 0600), then renamed over the old one,
    // so that a crash never leaves half a token and no one else ever sees it readable.
    QByteArray temporary = finalPath + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    const bool written =
        ::fchmod(fd, OwnerOnlyFile) == 0 && writeAll(fd, token.toUtf8() + '\n') && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.constData(), finalPath.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    return true;
}

} // namespace tinctor
