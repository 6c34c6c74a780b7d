// The profile writes that wait to be committed: one file's new content, kept
// in memory until the program waits for input, turns to another file or
// exits, then written whole in one replacement.
#include "win16/profile/profile_file.h"
#include "win16/profile/settings_path.h"
#include "win16/profile/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>

namespace win16::profile {
namespace {

struct Pending {
    std::string path;
    std::string bytes;
    std::string original; // what the file held before; equal bytes need no write
};

std::optional<Pending> &pending() {
    static std::optional<Pending> writes;
    return writes;
}

// The last failure told, so that the same is not told again.
std::string &lastReport() {
    static std::string last;
    return last;
}

void commitAtExit() {
    commitWrites();
}

} // namespace

void reportFailure(const char *path, const std::string &why) {
    // The settings folder that was refused has been told of already.
    if (!*path && settingsFolderRefused()) return;
    std::string &last = lastReport();
    std::string line = std::string(program_invocation_short_name) + ": cannot save " +
                       (*path ? path : "(no file name)") + ": " + why;
    if (line == last) return;
    last = line;
    std::fprintf(stderr, "%s\n", line.c_str());
}

void reportTooLarge(const char *path) {
    static std::set<std::string> told;
    if (!told.insert(path).second) return;
    std::fprintf(stderr,
                 "%s: %s holds more than %zu MB: it is neither read nor replaced, and the "
                 "defaults are used\n",
                 program_invocation_short_name, *path ? path : "(no file name)",
                 kMaxFileBytes >> 20);
}

const std::string *pendingBytes(const char *path) {
    const std::optional<Pending> &writes = pending();
    return writes && writes->path == path ? &writes->bytes : nullptr;
}

void setPending(const char *path, std::string bytes, const std::string &original) {
    std::optional<Pending> &writes = pending();
    // The commit at exit runs before the objects it uses are destroyed:
    // they are made before it is registered.
    lastReport();
    static const bool registered = std::atexit(commitAtExit) == 0;
    (void)registered;
    if (writes && writes->path != path) commitWrites();
    if (writes)
        writes->bytes = std::move(bytes);
    else
        writes = Pending{path, std::move(bytes), original};
}

bool commitWrites() {
    // What is read from now on is read afresh.
    forgetReads();
    std::optional<Pending> writes;
    writes.swap(pending());
    if (!writes || writes->bytes == writes->original) return true;
    WriteResult result =
        writeWholeFile(writes->path, writes->bytes,
                       {.makeDirectories = true, .privateFolder = inSettingsFolder(writes->path)});
    if (!result) reportFailure(writes->path.c_str(), result.reason());
    return bool(result);
}

} // namespace win16::profile
