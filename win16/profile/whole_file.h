// Writing a file whole or not at all, with every step checked: the settings
// files, the calibration store, the renderer's output and a document
// printed to a file all go through here.
//
// A regular file (or a path where nothing is yet) is written as a new
// temporary file beside it, named unpredictably and made with O_EXCL, which
// is synced, closed and then renamed over the old one, so that the path
// holds either the old content or the new, whole, whatever happens in
// between, and a failed write leaves nothing behind. Writers that create
// the same new file at once all succeed: the last rename wins, whole.
//
// The path is walked a component at a time. A symbolic link is followed,
// a dangling one to where it points, and its target written; the link
// stays. In a shared sticky folder such as /tmp, an entry of another user
// (neither ours nor the folder owner's) is never passed through or written
// to, whatever the kernel's protected_symlinks and protected_fifos say: a
// link, a folder, a FIFO or a device that someone planted there is refused.
//
// A target that is no regular file is never renamed over: a character
// device or a FIFO (a terminal, /dev/null, a pipe) is written directly when
// the caller allows it, and so is one of the process's own descriptors
// named as /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N, at its
// own offset (appending where it was opened to append, as `>>` does);
// anything else is refused. A pipe whose reader has gone fails with EPIPE
// and a file beyond the size limit (ulimit -f) with EFBIG, never with the
// signals SIGPIPE and SIGXFSZ that would end the process.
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
    // Write directly to a character device, a FIFO or a descriptor of the
    // process's own named by the path.
    bool writeToDevices = false;
    // The target's folder must be private to the user (privateFolder()):
    // settings and stores that another user must not plant or read.
    bool privateFolder = false;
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

// Writes all of `bytes` to the open descriptor `fd` at its offset, waiting
// while a pipe is full; EPIPE and EFBIG come back as errors, not signals.
WriteResult writeToDescriptor(int fd, std::string_view bytes, const std::stop_token &stop = {});

// Whether `dir` is a folder that only the user can change: theirs, written
// by no one else (no group or other write permission), and reached through
// nothing another user planted in a shared sticky folder. A folder that is
// not there yet passes: it is made 0700 when it is first written to.
WriteResult privateFolder(const std::string &dir);

// Makes `dir` where it is missing (each missing folder 0700), then says
// whether it is private as privateFolder() has it.
WriteResult makePrivateFolder(const std::string &dir);

// Standard input, output and error that are closed are opened read-only on
// /dev/null, so that no file the process opens takes their numbers and a
// write to a closed standard output fails (EBADF) rather than vanishing.
void holdStandardDescriptors();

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
