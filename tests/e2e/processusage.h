#pragma once

#include <QtGlobal>

#include <optional>

namespace tinctor::e2e {

// AddressSanitizer holds freed memory back in quarantine, in this program and in the one under
// test, built alike: there resident memory says nothing of growth.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool ResidentGrowthMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool ResidentGrowthMeasurable = false;
#else
inline constexpr bool ResidentGrowthMeasurable = true;
#endif
#else
inline constexpr bool ResidentGrowthMeasurable = true;
#endif

// What a running process holds and has spent, as Linux keeps it in /proc.
struct ProcessUsage {
    qint64 residentKiB = 0; // VmRSS
    double cpuSeconds = 0;  // user and system time together

    // Nullopt when the process is gone or /proc cannot be read.
    static std::optional<ProcessUsage> of(qint64 pid);
};

} // namespace tinctor::e2e
