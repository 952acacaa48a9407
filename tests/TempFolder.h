// A new empty folder for a test or benchmark under its TMPDIR (scripts/test-env.sh gives each
// entry one of its own), /tmp without one; empty when it could not be made.
#pragma once

#include <cstdlib>
#include <string>

#include <stdlib.h>

inline std::string MakeTempFolder(const char* prefix)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + '/' + prefix + "XXXXXX";
    return mkdtemp(&pattern[0]) ? pattern : std::string();
}
