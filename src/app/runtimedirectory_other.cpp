#include "runtimedirectory.h"

namespace tinctor::app {

// On Windows the arbiter of a running copy is a named mutex (instancearbiter_windows.cpp): no file
// of the program's needs a place, and none is made.
RuntimeDirectory findRuntimeDirectory(const QByteArray&, const QByteArray&)
{
    return {};
}

RuntimeDirectory settleRuntimeDirectory()
{
    return {};
}

QString lockFilePath(const RuntimeDirectory&)
{
    return {};
}

} // namespace tinctor::app
