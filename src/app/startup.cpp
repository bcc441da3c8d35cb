/*
 * Runs the start-up checks and messages around the toolkit's start: whether the X display can be
 * drawn on, the line printed when it cannot or when no lock guards against a second copy, the
 * warning a second copy shows, and Italian texts for the toolkit's own widgets. The environment
 * helper reads variables as views, with an unset variable read as empty. toolkitWillUseX11
 * predicts the toolkit's platform from the environment, so displayReachable opens nothing when X11
 * will not be used.
 */
#include "startup.h"

#include "displayprobe.h"

#include "ui/dialogs.h"
#include "ui/texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tinctor::app {

namespace {

std::string_view environment(const char* name)
{
    // An unset variable gives an empty view; the view points into the environment itself, so it
    // holds only while that variable is not set again.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool toolkitWillUseX11()
{
    const std::string_view platform = environment("QT_QPA_PLATFORM");
    // A platform set outright decides: any value starting with "xcb" counts as X11, anything else
    // (such as "wayland") does not.
    if (!platform.empty())
        return platform.starts_with("xcb");
    // With no platform set, X11 is assumed unless the session says Wayland or a Wayland display is
    // named; for example XDG_SESSION_TYPE=x11 with WAYLAND_DISPLAY unset gives true.
    return environment("XDG_SESSION_TYPE") != "wayland" && environment("WAYLAND_DISPLAY").empty();
}

} // namespace

void refuseSecondCopy(ui::Dialogs& dialogs)
{
    dialogs.showMessage(nullptr, QString::fromUtf8(ui::text::AlreadyRunning),
                        ui::MessageIcon::Warning, QString::fromUtf8(ui::text::AlreadyRunningTitle));
}

bool useItalianToolkitTexts(QCoreApplication& application)
{
    // Parented to the application, so an installed translator lives as long as it does; a failed
    // load deletes it at once instead.
    auto* translator = new QTranslator(&application);
    if (!translator->load(QStringLiteral("qtbase_it"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool displayReachable(OpenX11Display& opened)
{
    // On any other platform the toolkit is left to open its own display, and start-up goes on.
    if (!toolkitWillUseX11())
        return true;
    // The connection opened here stays in opened for the X11 back end to take over.
    const DisplayState state = x11DisplayState(opened);
    if (state == DisplayState::Usable)
        return true;
    const std::string_view display = environment("DISPLAY");
    // %.*s takes an int precision, which bounds each print to the view's length.
    const int length = static_cast<int>(display.size());
    // An unset and an empty DISPLAY both give this line, whatever state came back.
    if (display.empty())
        std::fputs("tinctor: cannot open a display: DISPLAY is not set\n", stderr);
    else if (state == DisplayState::NoTrueColour)
        std::fprintf(stderr,
                     "tinctor: display \"%.*s\" has only palette colours: cannot draw there\n",
                     length, display.data());
    else if (state == DisplayState::ScreenNotTrueColour)
        std::fprintf(stderr,
                     "tinctor: display \"%.*s\" does not show its screen in true colour of 15 bits "
                     "or more: cannot draw there\n",
                     length, display.data());
    else
        std::fprintf(stderr, "tinctor: cannot open display \"%.*s\"\n", length, display.data());
    return false;
}

void warnUnguarded(const QString& runtimeDirectory)
{
    if (runtimeDirectory.isEmpty()) {
        std::fputs("tinctor: no runtime directory of this user's alone (set XDG_RUNTIME_DIR to one "
                   "of mode 0700): cannot guard against a second copy\n",
                   stderr);
        return;
    }
    // Converted to the local file-name encoding so that the path prints as the file system names
    // it.
    const QByteArray path = QFile::encodeName(runtimeDirectory);
    std::fprintf(stderr,
                 "tinctor: no lock file can be made in \"%s\": cannot guard against a second "
                 "copy\n",
                 path.constData());
}

} // namespace tinctor::app
