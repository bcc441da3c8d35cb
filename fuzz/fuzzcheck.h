#pragma once

#include <cstdio>
#include <cstdlib>

namespace tinctor::fuzz {

// A broken rule ends the run: libFuzzer keeps the input that broke it as a crash file.
inline void require(bool holds, const char* rule)
{
    if (holds)
        return;
    std::fprintf(stderr, "rule broken: %s\n", rule);
    std::abort();
}

} // namespace tinctor::fuzz
