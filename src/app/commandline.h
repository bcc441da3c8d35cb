#pragma once

#include <optional>

namespace tinctor::app {

// The exit statuses of a command line answered without starting the program.
inline constexpr int CommandLineAnswered = 0;
inline constexpr int CommandLineMistaken = 2;

// The program takes no arguments but --help and --version, both answered on standard output
// without a display. Reads the raw arguments before any toolkit object exists, so that a plain
// start, with no argument, goes on exactly as before. Returns the exit status when the command
// line was answered here (help, version, or one line on standard error for a mistake), nothing
// when the program is to start.
std::optional<int> answerCommandLine(int argc, char* argv[]);

} // namespace tinctor::app
