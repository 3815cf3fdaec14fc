#pragma once
// Tests that need a real component (gpsd, gpsfake, Xvfb, xdotool, gpsbabel, xmllint, airodump-ng, ogrinfo,
// sqlite3, openssl, scapy, the IEEE registries, the test font) or a right of the machine (making a device
// node) skip on a developer's machine that lacks it, and fail where CI is set: there the run must prove
// the component works, and scripts/install-deps installs it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

// The programs of tools that are not on PATH (nor in /usr/sbin or /sbin, where gpsd lives), separated by
// blanks; empty when all are there.
inline std::string MissingTools(std::initializer_list<const char*> tools)
{
    const char* path = std::getenv("PATH");
    std::string dirs = std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin";
    std::string missing;
    for (const char* tool : tools) {
        bool found = false;
        for (size_t start = 0; start <= dirs.size() && !found;) {
            size_t end = dirs.find(':', start);
            if (end == std::string::npos)
                end = dirs.size();
            std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / tool;
            found = access(candidate.c_str(), X_OK) == 0;
            start = end + 1;
        }
        if (found)
            continue;
        if (!missing.empty())
            missing += ' ';
        missing += tool;
    }
    return missing;
}

inline bool RunningInCi()
{
    const char* ci = std::getenv("CI");
    return ci && *ci;
}

// Skips the current test or fixture set-up when the machine lacks what it needs, and fails it where CI is
// set: there scripts/install-deps has made the machine, so whatever is missing is a fault of the run.
#define REQUIRE_MACHINE(present, what)                                                                                 \
    do {                                                                                                               \
        if (!(present)) {                                                                                              \
            if (RunningInCi())                                                                                         \
                FAIL() << what << " (scripts/install-deps makes the machine)";                                         \
            GTEST_SKIP() << what;                                                                                      \
        }                                                                                                              \
    } while (false)

// Skips (or, in CI, fails) the current test or fixture set-up when one of the tools is missing.
#define REQUIRE_TOOLS(...)                                                                                             \
    do {                                                                                                               \
        const std::string missingTools = MissingTools({__VA_ARGS__});                                                  \
        REQUIRE_MACHINE(missingTools.empty(), "not installed: " << missingTools);                                      \
    } while (false)
