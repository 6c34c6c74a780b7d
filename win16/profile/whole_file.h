// Writing a file whole or not at all, with every step checked: the settings
// files, the renderer's output and a document printed to a file all go
// through here.
//
// A regular file (or a path where nothing is yet) is written as a new
// temporary file beside it, which is synced, closed and then renamed over
// the old one, so that the path holds either the old content or the new,
// whole, whatever happens in between, and a failed write leaves nothing
// behind. A symbolic link is followed, a dangling one to where it points,
// and its target written; the link stays, but a link that another user
// planted in a shared sticky folder such as /tmp is refused (followLinks).
// A target that is no regular file is never renamed over: a character
// device or a FIFO (a terminal, /dev/null, a pipe) is written directly when
// the caller allows it, and anything else is refused. A pipe whose reader
// has gone fails with EPIPE and never raises SIGPIPE.
#pragma once

#define WIN16_GATE profile
#include "win16/module_gate.h"

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

namespace win16::profile {

struct WholeFileOptions {
    // Create the missing parent directories of the target, each mode 0700.
    bool makeDirectories = false;
    // Write directly to a character device or FIFO at the target.
    bool writeToDevices = false;
    // Once stop is requested the write ends (within a tenth of a second,
    // even on a FIFO no one reads) with ECANCELED, leaving the target as
    // it was; what already went to a device or FIFO stays gone.
    std::stop_token stop = {};
    // Called on the writing thread after each part of the bytes is
    // written, so that a caller can tell a slow write from a stalled one.
    std::function<void()> progressed = {};
};

// The outcome of a write: ok, or the errno of the step that failed and, for
// a refusal that has no errno of its own, the reason in words.
struct WriteResult {
    int error = 0;
    const char *refusal = nullptr;
    explicit operator bool() const { return error == 0; }
    // Why the write failed, as one phrase.
    std::string reason() const;
};

// Writes `bytes` to `path`. The old file's permissions (and, where allowed,
// its owner) are kept; a new file gets 0666 less the umask. An existing
// file that we may not write is not replaced. Temporary files of an earlier
// write to the same file whose process has died are removed.
WriteResult writeWholeFile(const std::string &path, std::string_view bytes,
                           const WholeFileOptions &options = {});

// Whether writeWholeFile could write `path` as far as can be told without
// writing: the same checks, made before any work is spent on the bytes.
WriteResult checkWritable(const std::string &path, const WholeFileOptions &options = {});

// The file a path leads to through any chain of symbolic links (the path
// itself when it is no link); a dangling link leads to where it points.
// A link is followed as the kernel's protected-symlinks rule allows: one in
// a sticky folder that anyone may write to (such as /tmp) only when it
// belongs to the user or to the folder's owner. A chain that loops, runs
// too long or holds a link not to be followed leads nowhere: the path is
// empty and the result says why.
struct LinkTarget {
    std::string path;
    WriteResult result;
};
LinkTarget followLinks(const std::string &path);

// Removes the temporary files of writes to `path` that were killed before
// they ended: only regular files of the user's, named as this writer names
// them, whose process is gone. writeWholeFile does this before each write.
void removeStaleTemporaries(const std::string &path);

// A watch point, called after the temporary file is written and synced
// and before the rename: it does nothing in the shipped program (a weak
// definition, whole_file_watch.cpp); the test-support library defines it
// again so that a test can stop a write at that point.
void beforeRename(const std::string &target);

} // namespace win16::profile
