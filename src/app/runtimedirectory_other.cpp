#include "runtimedirectory.h"

namespace tinctor::app {

// Elsewhere the toolkit's runtime location needs no XDG_RUNTIME_DIR.
RuntimeDirectory findRuntimeDirectory(const QString&, const QString&)
{
    return {};
}

RuntimeDirectory settleRuntimeDirectory()
{
    return {};
}

} // namespace tinctor::app
