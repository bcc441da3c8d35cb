// A stand-in for the clipboard keeper, put beside a copy of the program under its name: first it
// has another client, xclip, copy a text of its own, and waits until that client owns the
// clipboard; only then does it become the real keeper, with the arguments and the streams the
// program gave it. So another client's copy falls, every time, between the program's last look at
// the clipboard and the keeper's takeover.

#include "xcbsupport/xcbsupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>

extern char** environ;

namespace {

using namespace tinctor;

constexpr const char* Name = "latecopykeeper";
constexpr std::string_view LateText = LATE_COPY_TEXT;
// Only for a server that stops answering: xclip owns the clipboard within a few round trips.
constexpr auto OwnerWait = std::chrono::minutes(1);

xcb_window_t ownerOf(xcb_connection_t* connection, xcb_atom_t selection)
{
    return xcb::selectionOwner(connection, selection).value_or(XCB_WINDOW_NONE);
}

// Runs xclip -i with the late text on its standard input and nothing else of ours: it goes on in
// the background, serving the text, once its first process has ended.
bool copyWithXclip()
{
    std::array<int, 2> input{};
    if (pipe2(input.data(), O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_adddup2(&streams, input[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&streams, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&streams, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::array<char*, 5> arguments{const_cast<char*>("xclip"), const_cast<char*>("-i"),
                                   const_cast<char*>("-selection"), const_cast<char*>("clipboard"),
                                   nullptr};
    pid_t xclip = 0;
    const int failure = posix_spawnp(&xclip, "xclip", &streams, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&streams);
    close(input[0]);
    const bool written = failure == 0 && write(input[1], LateText.data(), LateText.size()) ==
                                             static_cast<ssize_t>(LateText.size());
    close(input[1]);
    int status = 0;
    return written && waitpid(xclip, &status, 0) == xclip && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Waits until the clipboard's owner is neither the program's window nor none: xclip's.
bool xclipOwns(xcb_connection_t* connection, xcb_atom_t selection, xcb_window_t program)
{
    const auto deadline = std::chrono::steady_clock::now() + OwnerWait;
    while (std::chrono::steady_clock::now() < deadline) {
        const xcb_window_t owner = ownerOf(connection, selection);
        if (owner != program && owner != XCB_WINDOW_NONE)
            return true;
        const timespec pause{0, 1'000'000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

} // namespace

int main(int, char* argv[])
{
    {
        const xcb::Connection connection(xcb_connect(nullptr, nullptr));
        if (xcb_connection_has_error(connection.get()) != 0) {
            std::fprintf(stderr, "%s: cannot open the display\n", Name);
            return 1;
        }
        const xcb_atom_t clipboard = xcb::internAtoms<1>(connection.get(), {"CLIPBOARD"})[0];
        const xcb_window_t program = ownerOf(connection.get(), clipboard);
        if (!copyWithXclip() || !xclipOwns(connection.get(), clipboard, program)) {
            std::fprintf(stderr, "%s: xclip did not take the clipboard\n", Name);
            return 1;
        }
    }
    argv[0] = const_cast<char*>(TINCTOR_KEEPER);
    execv(TINCTOR_KEEPER, argv);
    std::perror(Name);
    return 1;
}
