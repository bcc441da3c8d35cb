#include "programicon.h"

#include <QSize>
#include <QString>

#include <array>

namespace tinctor::ui {

namespace {

// The sizes resources/make-artwork.py draws, as in the Windows icon file.
constexpr std::array IconSizes{16, 20, 24, 32, 40, 48, 64, 256};

} // namespace

QIcon programIcon()
{
    QIcon icon;
    for (const int size : IconSizes)
        icon.addFile(QStringLiteral(":/icon/tinctor-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace tinctor::ui
