#pragma once

// What the program and the clipboard keeper tell each other as the program hands its copy over:
// the one argument the keeper is started with, and the one byte it answers on standard output.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tinctor::keeper::handoff {

// The keeper owns the clipboard, and serves the copy.
constexpr char Owned = '1';
// The server refused the keeper the clipboard: another client copied after the program did, and
// that copy is the clipboard's. The keeper has ended, having served nothing.
constexpr char Refused = '0';

// The server time at which the program took the clipboard, as the keeper's argument gives it: a
// 32-bit number in decimal digits and nothing else, other than 0 (X's CurrentTime, no time at all).
inline std::optional<std::uint32_t> timeOf(std::string_view argument)
{
    std::uint32_t time = 0;
    const char* end = argument.data() + argument.size();
    const auto [stop, error] = std::from_chars(argument.data(), end, time);
    if (argument.empty() || error != std::errc() || stop != end || time == 0)
        return std::nullopt;
    return time;
}

} // namespace tinctor::keeper::handoff
