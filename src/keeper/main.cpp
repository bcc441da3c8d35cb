// The clipboard keeper: started by Tinctor on its way out when no clipboard manager runs, with the
// server time at which Tinctor took the clipboard as its one argument. It reads the copied text on
// standard input and takes the CLIPBOARD selection as of that time. It writes one byte on standard
// output: once it owns the selection, after which it serves the text until another client copies
// or the display goes away; or when the server refused it the selection, as another client copied
// after Tinctor did, after which it ends at once. It holds nothing else: no file, no folder, no
// terminal.

#include "keeper/handoff.h"
#include "keeper/selectionkeeper.h"
#include "keeper/textoffer.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>

namespace {

constexpr const char* Name = "tinctor-clipboard-keeper";
// Copies are a few characters long; far more than that is not a copy of this program's.
constexpr std::size_t LongestText = 64 * 1024;

void detach()
{
    // Its own session, so that no terminal's hang-up or interrupt meant for the program's
    // successors reaches it; the root folder, so that it keeps no file system busy; and of the
    // program's open files only the two pipes it was given on standard input and output.
    setsid();
    if (chdir("/") != 0)
        std::perror(Name);
    close_range(STDERR_FILENO + 1, UINT_MAX, 0);
    // A requestor or the program gone is not the keeper's end: only the server's going is.
    signal(SIGPIPE, SIG_IGN);
}

std::optional<std::string> readText()
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
        if (got == 0)
            return text;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 || text.size() + static_cast<std::size_t>(got) > LongestText)
            return std::nullopt;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

void tell(char answer)
{
    // The program may have stopped waiting: the keeper goes on all the same.
    while (write(STDOUT_FILENO, &answer, 1) < 0 && errno == EINTR) {
    }
}

// The pipes and the program's standard error are let go of once the selection is held.
void letGoOfStreams()
{
    const int nowhere = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nowhere < 0)
        return;
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        dup2(nowhere, stream);
    close(nowhere);
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace tinctor::keeper;

    detach();
    const auto ownedSince = argc == 2 ? handoff::timeOf(argv[1]) : std::nullopt;
    if (!ownedSince) {
        std::fprintf(stderr,
                     "%s: give the server time at which the program took the clipboard, as its "
                     "one argument\n",
                     Name);
        return 2;
    }
    const auto text = readText();
    if (!text || !isUtf8(*text)) {
        std::fprintf(stderr, "%s: standard input holds no text of at most %zu bytes of UTF-8\n",
                     Name, LongestText);
        return 2;
    }
    SelectionKeeper keeper(*text, *ownedSince);
    switch (keeper.takeSelection()) {
    case Takeover::Failed:
        std::fprintf(stderr, "%s: %s\n", Name, keeper.error().c_str());
        return 1;
    case Takeover::Refused:
        // A newer copy is the clipboard's, rightly: there is nothing to keep.
        tell(handoff::Refused);
        return 0;
    case Takeover::Owned:
        break;
    }
    tell(handoff::Owned);
    letGoOfStreams();
    keeper.serve();
    return 0;
}
