// A profile file on disk: reading it whole, and replacing it whole so that
// it is never seen half-written.
#pragma once

#include <string>
#include <string_view>

namespace win16::profile {

struct FileBytes {
    enum class State { Read, Missing, Failed };
    State state = State::Missing;
    std::string bytes; // the file's bytes when Read
    int error = 0;     // errno when Failed
};

// Reads the regular file at `path`, whatever its bytes or size. A path that
// does not exist (or runs through a non-directory) is Missing; one that
// cannot be read, is not a regular file or does not fit in memory Failed.
FileBytes readFile(const char *path);

// Replaces the file at `path` with `bytes`, or creates it, with its missing
// parent directories (mode 0700). The bytes go to a temporary file in the
// same directory, which is synced and then renamed over the old file, so
// that the path holds either the old content or the new, whole, whatever
// happens in between. The old file's permissions (and, where allowed, its
// owner) are kept; a new file gets 0666 less the umask. A symbolic link is
// followed, and its target replaced. A file that exists but is not writable
// by us, or is not a regular file, is not replaced.
// Returns 0, or the errno of the step that failed (the old file untouched).
//
// Test hook: with RULIVANE_TEST_PAUSE_BEFORE_RENAME=N in the environment,
// the process stops itself (SIGSTOP) at the Nth replacement it makes while
// the variable is set, after the temporary file is written and synced and
// before the rename.
int replaceFile(const char *path, std::string_view bytes);

} // namespace win16::profile
