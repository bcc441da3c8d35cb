#include "clipboardhandoff.h"

#include "handoff/keeperlocation.h"
#include "keeper/handoff.h"
#include "xcbsupport/qt/selectionanswer.h"
#include "xcbsupport/requestorwindow.h"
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
#include <optional>
#include <string>
#include <string_view>

extern char** environ;

namespace tinctor::handoff {

namespace {

// Both waits of the hand-off end on an event; this bound is only for a server that stops
// answering altogether (held in another client's grab), so the program never lingers unseen.
constexpr int StuckServerMs = 30000;

// What became of the hand-off, as the keeper tells it.
enum class KeeperAnswer {
    Owns,    // the keeper serves the copy
    Refused, // a copy made elsewhere after the program's is the clipboard's: nothing to keep
    Failed,  // the keeper ended, having said why on the standard error it shares with the program
    Silent,  // no word within the bound: the keeper may yet take the copy
};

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
    return xcb::selectionOwner(connection, atom).value_or(XCB_WINDOW_NONE);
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

// The server time at which the clipboard's owner took it, as the owner answers for the TIMESTAMP
// target. Asked on the program's own connection, whose toolkit serves the program's clipboard,
// while the program owns it: the caller checks afterwards that it still does, for then the answer
// was the program's own (a selection lost is never the program's again). Nothing when the time
// cannot be had.
std::optional<xcb_timestamp_t> clipboardTime(xcb_connection_t* connection)
{
    const auto [clipboard, timestamp, property] =
        xcb::internAtoms<3>(connection, {"CLIPBOARD", "TIMESTAMP", "TINCTOR_CLIPBOARD_TIME"});
    if (clipboard == XCB_ATOM_NONE || timestamp == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return std::nullopt;
    const xcb::RequestorWindow requestor(connection);
    if (!requestor.made())
        return std::nullopt;
    xcb::SelectionAnswer answer(requestor.id(), clipboard);
    // As of now (CurrentTime), from whichever client owns the clipboard when the server gets the
    // request: the owner is checked again once the answer is in.
    xcb_convert_selection(connection, requestor.id(), clipboard, timestamp, property,
                          XCB_CURRENT_TIME);
    xcb_flush(connection);
    if (answer.wait(StuckServerMs) != property)
        return std::nullopt;
    return xcb::timeIn(connection, requestor.id(), property);
}

// The keeper installed with the program, or built beside it in the build tree: only ever one in
// the program's own folders, never one found through PATH.
QString keeperProgram()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const char* folder : {KeeperInstalledFolder, "."}) {
        const QFileInfo candidate(programFolder.filePath(QString::fromLatin1(folder)),
                                  QString::fromLatin1(KeeperProgramName));
        if (candidate.isFile() && candidate.isExecutable())
            return candidate.absoluteFilePath();
    }
    return {};
}

// Waits until the keeper writes its one byte, or ends without it.
KeeperAnswer keeperAnswer(int ready)
{
    const QDeadlineTimer deadline(StuckServerMs);
    for (;;) {
        pollfd waiting{ready, POLLIN, 0};
        const int events = poll(&waiting, 1, deadline.remainingTime());
        if (events < 0 && errno == EINTR)
            continue;
        if (events == 0)
            return KeeperAnswer::Silent;
        if (events < 0)
            return KeeperAnswer::Failed;
        char byte = 0;
        const ssize_t got = read(ready, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got == 1 && byte == keeper::handoff::Owned)
            return KeeperAnswer::Owns;
        if (got == 1 && byte == keeper::handoff::Refused)
            return KeeperAnswer::Refused;
        return KeeperAnswer::Failed;
    }
}

pid_t spawnKeeper(const QString& program, xcb_timestamp_t ownedSince, int input, int ready)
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
    std::string time = std::to_string(ownedSince);
    std::array<char*, 3> arguments{const_cast<char*>(path.constData()), time.data(), nullptr};
    pid_t keeper = 0;
    const int failure =
        posix_spawn(&keeper, path.constData(), &streams, &settings, arguments.data(), environ);
    posix_spawnattr_destroy(&settings);
    posix_spawn_file_actions_destroy(&streams);
    return failure == 0 ? keeper : 0;
}

KeeperAnswer handToKeeper(const QString& program, const QByteArray& text,
                          xcb_timestamp_t ownedSince)
{
    // The text goes whole into the pipe before the keeper starts: it fits the pipe's buffer, so
    // the write neither waits nor meets a keeper that has already ended.
    if (text.size() > PIPE_BUF)
        return KeeperAnswer::Failed;
    Pipe input;
    Pipe ready;
    if (!input.made() || !ready.made() ||
        write(input.writeEnd(), text.constData(), static_cast<std::size_t>(text.size())) !=
            text.size())
        return KeeperAnswer::Failed;
    input.closeWrite();
    const pid_t keeper = spawnKeeper(program, ownedSince, input.readEnd(), ready.writeEnd());
    ready.closeWrite();
    return keeper != 0 ? keeperAnswer(ready.readEnd()) : KeeperAnswer::Failed;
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
    const QByteArray text = data->text().toUtf8();
    const QString keeper = keeperProgram();
    if (keeper.isEmpty()) {
        std::fputs("tinctor: no clipboard keeper is installed: the copy ends with the program\n",
                   stderr);
        return;
    }
    // The keeper takes the clipboard as of the time the program took it, never a later one, so
    // that the server refuses it the clipboard when another client has copied since.
    const auto ownedSince = clipboardTime(connection);
    if (!clipboardOwnedHere(connection))
        return; // a copy made elsewhere meanwhile is the clipboard's
    if (!ownedSince) {
        std::fputs("tinctor: the clipboard gave no time of copy: the copy ends with the program\n",
                   stderr);
        return;
    }
    switch (handToKeeper(keeper, text, *ownedSince)) {
    case KeeperAnswer::Owns:
    case KeeperAnswer::Refused:
        break;
    case KeeperAnswer::Failed:
        std::fputs("tinctor: the clipboard keeper did not take the copy\n", stderr);
        break;
    case KeeperAnswer::Silent:
        std::fputs("tinctor: the clipboard keeper has not answered: the program ends without "
                   "waiting for it\n",
                   stderr);
        break;
    }
}

} // namespace tinctor::handoff
