// A profile file on disk: reading it whole, and writing it whole so that
// it is never seen half-written.
#pragma once

#define WIN16_GATE profile
#include "win16/module_gate.h"

#include "win16/profile/profile_text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace win16::profile {

// The most a profile file may hold. A larger one is neither read nor
// replaced: every key takes its default, and the file stays as it is.
inline constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

struct FileBytes {
    enum class State { Read, Missing, Failed, TooLarge };
    State state = State::Missing;
    std::string bytes; // the file's bytes when Read
    int error = 0;     // errno when Failed
};

// Reads the regular file at `path`, whatever its bytes, up to `limit` of
// them. A path that does not exist (or runs through a non-directory) is
// Missing; a file of more than `limit` bytes TooLarge; one that cannot be
// read, is not a regular file or does not fit in memory Failed.
FileBytes readFile(const char *path, std::size_t limit = kMaxFileBytes);

// A profile file as the reads take it: read and indexed once, then kept
// until the writes are next committed (commitWrites: when the program next
// waits for input), so that the keys read at one moment cost one reading
// of the file. The first reading of a file in a process also removes the
// temporary files that saves of it, killed before they ended, left behind.
struct ReadProfile {
    FileBytes file;
    ProfileIndex index; // over file.bytes
};
const ReadProfile &readOnce(const char *path);

// Forgets every file readOnce kept; commitWrites does this.
void forgetReads();

// The one line on stderr that tells that `path` is too large to be read or
// replaced; told once for each file.
void reportTooLarge(const char *path);

// Writes to a profile file are gathered in memory and reach the disk
// together, as one replacement of the file (see whole_file.h), when the
// program next waits for input, when it writes to another profile file, and
// at exit. A kill at any point leaves the file as it was or with all of the
// writes, never some of them.

// The file's bytes as the waiting writes leave them; null when no write to
// `path` waits.
const std::string *pendingBytes(const char *path);

// Starts or continues the waiting writes to `path`: `bytes` are its new
// content, `original` what the file held before the first of them. Writes
// waiting for another file are committed first.
void setPending(const char *path, std::string bytes, const std::string &original);

// Writes the waiting content to its file, and forgets what was read of
// any (forgetReads). A failure is reported on stderr in one line; returns
// whether the file now holds it.
bool commitWrites();

// The one line on stderr that tells of a profile write that failed (the
// same line again is not repeated).
void reportFailure(const char *path, const std::string &why);

} // namespace win16::profile
