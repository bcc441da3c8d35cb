#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace tinctor::test {

// The permission bits of the file or directory at path; -1 when there is none.
inline int fileMode(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return static_cast<int>(status.st_mode & 07777);
}

} // namespace tinctor::test
