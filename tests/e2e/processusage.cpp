#include "processusage.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <unistd.h>

namespace tinctor::e2e {

namespace {

QByteArray procFile(qint64 pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<qint64> readResidentKiB(qint64 pid)
{
    for (const QByteArray& line : procFile(pid, "status").split('\n')) {
        if (!line.startsWith("VmRSS:"))
            continue;
        bool isNumber = false;
        const qint64 kib = line.mid(6).trimmed().split(' ').value(0).toLongLong(&isNumber);
        return isNumber ? std::optional(kib) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<double> readCpuSeconds(qint64 pid)
{
    // The command name in brackets may hold spaces and brackets: the fields start after the
    // last closing one, at the third, the state; utime and stime are the 14th and 15th.
    const QByteArray stat = procFile(pid, "stat");
    const qsizetype end = stat.lastIndexOf(')');
    if (end < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
    constexpr int UserTime = 14 - 3;
    constexpr int SystemTime = 15 - 3;
    if (fields.size() <= SystemTime)
        return std::nullopt;
    const double ticks = double(fields[UserTime].toLongLong() + fields[SystemTime].toLongLong());
    return ticks / double(sysconf(_SC_CLK_TCK));
}

} // namespace

std::optional<ProcessUsage> ProcessUsage::of(qint64 pid)
{
    const auto resident = readResidentKiB(pid);
    const auto cpu = readCpuSeconds(pid);
    if (!resident || !cpu)
        return std::nullopt;
    return ProcessUsage{*resident, *cpu};
}

} // namespace tinctor::e2e
