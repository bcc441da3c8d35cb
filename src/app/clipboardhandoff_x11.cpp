#include "clipboardhandoff.h"

#include "app/keeperlocation.h"
#include "xcbsupport/xcbsupport.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string_view>

extern char** environ;

namespace tinctor::app {

namespace {

// How long the program waits for the keeper to hold the clipboard before it ends all the same.
constexpr int OwnerWaitMs = 3000;

// Both ends of a pipe whose ends are closed on exec, each closed here when no longer needed.
class Pipe final {
public:
    Pipe() { m_made = pipe2(m_ends.data(), O_CLOEXEC) == 0; }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool made() const { return m_made; }
    int readEnd() const { return m_ends[0]; }
    int writeEnd() const { return m_ends[1]; }
    void closeRead() { closeEnd(0); }
    void closeWrite() { closeEnd(1); }

private:
    void closeEnd(int end)
    {
        if (m_made && m_ends[end] >= 0)
            close(m_ends[end]);
        m_ends[end] = -1;
    }

    std::array<int, 2> m_ends{-1, -1};
    bool m_made = false;
};

xcb_window_t selectionOwner(xcb_connection_t* connection, std::string_view selection)
{
    const xcb_atom_t atom = xcb::internAtoms<1>(connection, {selection})[0];
    if (atom == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    const xcb::Reply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom), nullptr));
    return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
}

// Whether this program's connection owns the clipboard now, as the server sees it: the owner's
// id says which connection made the window. A copy made elsewhere a moment ago is not ours.
bool clipboardOwnedHere(xcb_connection_t* connection)
{
    const xcb_window_t owner = selectionOwner(connection, "CLIPBOARD");
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return owner != XCB_WINDOW_NONE &&
           (owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

bool managerRuns(xcb_connection_t* connection)
{
    return selectionOwner(connection, "CLIPBOARD_MANAGER") != XCB_WINDOW_NONE;
}

// The keeper installed with the program, or built beside it in the build tree: only ever one in
// the program's own folders, never one found through PATH.
QString keeperProgram()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const char* folder : {keeper::InstalledFolder, "."}) {
        const QFileInfo candidate(programFolder.filePath(QString::fromLatin1(folder)),
                                  QString::fromLatin1(keeper::ProgramName));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return {};
}

// Waits until the keeper writes its one byte: it owns the clipboard then. Nothing comes when it
// failed, having said why on the standard error it shares with the program.
bool keeperOwns(int ready)
{
    const QDeadlineTimer deadline(OwnerWaitMs);
    for (;;) {
        pollfd waiting{ready, POLLIN, 0};
        const int events = poll(&waiting, 1, deadline.remainingTime());
        if (events < 0 && errno == EINTR)
            continue;
        if (events <= 0)
            return false;
        char byte = 0;
        const ssize_t got = read(ready, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        return got == 1;
    }
}

pid_t spawnKeeper(const QString& program, int input, int ready)
{
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_adddup2(&streams, input, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&streams, ready, STDOUT_FILENO);
    // Signals as a fresh process has them, whatever the toolkit changed for itself.
    posix_spawnattr_t settings;
    posix_spawnattr_init(&settings);
    sigset_t signalSet;
    sigemptyset(&signalSet);
    posix_spawnattr_setsigmask(&settings, &signalSet);
    sigfillset(&signalSet);
    posix_spawnattr_setsigdefault(&settings, &signalSet);
    posix_spawnattr_setflags(&settings, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const QByteArray path = QFile::encodeName(program);
    std::array<char*, 2> arguments{const_cast<char*>(path.constData()), nullptr};
    pid_t keeper = 0;
    const int failure =
        posix_spawn(&keeper, path.constData(), &streams, &settings, arguments.data(), environ);
    posix_spawnattr_destroy(&settings);
    posix_spawn_file_actions_destroy(&streams);
    return failure == 0 ? keeper : 0;
}

bool handToKeeper(const QString& program, const QByteArray& text)
{
    // The text goes whole into the pipe before the keeper starts: it fits the pipe's buffer, so
    // the write neither waits nor meets a keeper that has already ended.
    if (text.size() > PIPE_BUF)
        return false;
    Pipe input;
    Pipe ready;
    if (!input.made() || !ready.made() ||
        write(input.writeEnd(), text.constData(), static_cast<std::size_t>(text.size())) !=
            text.size())
        return false;
    input.closeWrite();
    const pid_t keeper = spawnKeeper(program, input.readEnd(), ready.writeEnd());
    ready.closeWrite();
    return keeper != 0 && keeperOwns(ready.readEnd());
}

} // namespace

void keepClipboard()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr)
        return;
    xcb_connection_t* connection = x11->connection();
    if (!clipboardOwnedHere(connection) || managerRuns(connection))
        return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText())
        return;
    const QString keeper = keeperProgram();
    if (keeper.isEmpty()) {
        std::fputs("tinctor: no clipboard keeper is installed: the copy ends with the program\n",
                   stderr);
        return;
    }
    if (!handToKeeper(keeper, data->text().toUtf8()))
        std::fputs("tinctor: the clipboard keeper did not take the copy\n", stderr);
}

} // namespace tinctor::app
