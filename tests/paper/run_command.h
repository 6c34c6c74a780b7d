// A command's output (standard output and error), with "(failed)" added
// when it exits with another status than 0.
#pragma once

#include <cstdio>
#include <string>

inline std::string runCommand(const std::string &command) {
    FILE *pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return "(cannot run)";
    std::string out;
    char chunk[4096];
    while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
        out.append(chunk, n);
    if (::pclose(pipe) != 0) out += "(failed)";
    return out;
}
