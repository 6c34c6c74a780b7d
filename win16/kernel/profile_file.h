// A profile file on disk: reading it whole, and writing it whole so that
// it is never seen half-written.
#pragma once

#ifndef WIN16_LINKS_PROFILE
#error "a header of the profile library where that module is not linked"
#endif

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

// Writes the waiting content to its file. A failure is reported on stderr
// in one line; returns whether the file now holds it.
bool commitWrites();

// The one line on stderr that tells of a profile write that failed (the
// same line again is not repeated).
void reportFailure(const char *path, const std::string &why);

} // namespace win16::profile
