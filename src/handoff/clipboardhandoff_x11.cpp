#include "clipboardhandoff.h"

#include "handoff/keeperlocation.h"
#include "keeper/handoff.h"
#include "xcbsupport/xcbsupport.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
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

// An unmapped window of the program's own, from which it asks for a selection: the answer lands
// on it, apart from every window of the toolkit's. Destroyed when it goes out of scope.
class RequestorWindow final {
public:
    explicit RequestorWindow(xcb_connection_t* connection)
        : m_connection(connection)
        , m_window(xcb_generate_id(connection))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const xcb::Reply<xcb_generic_error_t> error(xcb_request_check(
            connection, xcb_create_window_checked(
                            connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr)));
        m_made = !error && xcb_connection_has_error(connection) == 0;
    }
    ~RequestorWindow()
    {
        if (m_made) {
            xcb_destroy_window(m_connection, m_window);
            xcb_flush(m_connection);
        }
    }
    RequestorWindow(const RequestorWindow&) = delete;
    RequestorWindow& operator=(const RequestorWindow&) = delete;

    bool made() const { return m_made; }
    xcb_window_t id() const { return m_window; }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    bool m_made = false;
};

// Catches, among the events of the program's own connection, the answer to a selection request
// made from one window, or the news that the program no longer owns that selection. The toolkit
// serves the program's selections only as its events are handled, so the wait runs an event loop
// of its own, which lets no input through to the program's windows.
class SelectionAnswer final : public QAbstractNativeEventFilter {
public:
    SelectionAnswer(xcb_window_t requestor, xcb_atom_t selection)
        : m_requestor(requestor)
        , m_selection(selection)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~SelectionAnswer() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    SelectionAnswer(const SelectionAnswer&) = delete;
    SelectionAnswer& operator=(const SelectionAnswer&) = delete;

    // The property the answer names: None when the owner refused the request, when the
    // selection went to another client, or when no answer came within the bound.
    xcb_atom_t wait()
    {
        QTimer::singleShot(StuckServerMs, &m_loop, &QEventLoop::quit);
        m_loop.exec(QEventLoop::ExcludeUserInputEvents);
        return m_property;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7F) {
        case XCB_SELECTION_NOTIFY: {
            const auto& notify = *reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            if (notify.requestor != m_requestor)
                return false;
            m_property = notify.property;
            m_loop.quit();
            return true; // the toolkit knows nothing of this window
        }
        case XCB_SELECTION_CLEAR:
            // Another client took the selection: no answer of the program's may come. The
            // toolkit hears of it as well.
            if (reinterpret_cast<const xcb_selection_clear_event_t*>(event)->selection ==
                m_selection)
                m_loop.quit();
            return false;
        default:
            return false;
        }
    }

private:
    xcb_window_t m_requestor;
    xcb_atom_t m_selection;
    QEventLoop m_loop;
    xcb_atom_t m_property = XCB_ATOM_NONE;
};

// The time a TIMESTAMP answer left in a property of the window; nothing unless it is one real
// server time.
std::optional<xcb_timestamp_t> timeIn(xcb_connection_t* connection, xcb_window_t window,
                                      xcb_atom_t property)
{
    xcb_generic_error_t* error = nullptr;
    const xcb::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 1, window, property, XCB_ATOM_INTEGER, 0, 1),
        &error));
    const xcb::Reply<xcb_generic_error_t> ownedError(error);
    if (!reply || reply->type != XCB_ATOM_INTEGER || reply->format != 32 ||
        reply->bytes_after != 0 || xcb_get_property_value_length(reply.get()) != 4)
        return std::nullopt;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    std::memcpy(&time, xcb_get_property_value(reply.get()), sizeof time);
    if (time == XCB_CURRENT_TIME)
        return std::nullopt;
    return time;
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
    const RequestorWindow requestor(connection);
    if (!requestor.made())
        return std::nullopt;
    SelectionAnswer answer(requestor.id(), clipboard);
    // As of now (CurrentTime), from whichever client owns the clipboard when the server gets the
    // request: the owner is checked again once the answer is in.
    xcb_convert_selection(connection, requestor.id(), clipboard, timestamp, property,
                          XCB_CURRENT_TIME);
    xcb_flush(connection);
    if (answer.wait() != property)
        return std::nullopt;
    return timeIn(connection, requestor.id(), property);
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
