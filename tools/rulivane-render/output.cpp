/*
 * Sends the renderer's bytes to a named file or to standard output, and turns any failed write
 * into one line through fail. Both paths first flush stdio's buffer, so text already printed
 * through stdout comes out ahead of these bytes.
 */
#include "tools/rulivane-render/output.h"

#include "tools/rulivane-render/failure.h"
#include "win16/profile/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace render {

void writeStdout(const std::string &text) {
    std::fflush(stdout);
    const auto result = win16::profile::writeToDescriptor(STDOUT_FILENO, text);
    if (!result) fail("cannot write to standard output: " + result.reason());
}

void writeOutput(const std::string &path, const std::string &bytes) {
    if (path == "-") return writeStdout(bytes);
    std::fflush(stdout);
    auto result = win16::profile::writeWholeFile(path, bytes, {.writeToDevices = true});
    if (!result) fail("cannot write " + path + ": " + result.reason());
}

} // namespace render
