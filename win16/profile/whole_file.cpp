#include "win16/profile/whole_file.h"

#include "win16/profile/profile_fd.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win16::profile {
namespace {

std::string directoryOf(const std::string &path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string &path) {
    return path.substr(path.rfind('/') + 1);
}

// Creates `dir` and its missing parents, each with mode 0700.
int makeDirectories(const std::string &dir) {
    if (::mkdir(dir.c_str(), 0700) == 0) return 0;
    if (errno == ENOENT) {
        std::string parent = directoryOf(dir);
        if (parent == dir) return ENOENT;
        if (int error = makeDirectories(parent)) return error;
        if (::mkdir(dir.c_str(), 0700) == 0) return 0;
    }
    if (errno != EEXIST) return errno;
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// Written at a time, so that a stop request is seen in between.
constexpr std::size_t kChunk = 1 << 16;

int writeAll(int fd, std::string_view bytes, const std::stop_token &stop,
             const std::function<void()> &progressed) {
    while (!bytes.empty()) {
        if (stop.stop_requested()) return ECANCELED;
        ssize_t n = ::write(fd, bytes.data(), std::min(bytes.size(), kChunk));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            // A FIFO or device that takes no more now: look again shortly.
            pollfd ready{fd, POLLOUT, 0};
            ::poll(&ready, 1, 100);
            continue;
        }
        if (n < 0) return errno;
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
        if (progressed) progressed();
    }
    return 0;
}

// Our temporary files for `base`: ".<base>.<pid>.tmp".
std::string temporaryPrefix(const std::string &base) {
    return "." + base.substr(0, 200) + ".";
}

// The process whose temporary file `name` is, when it is one of ours for
// the prefix; 0 when it is not.
pid_t temporaryOwner(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() + 4 || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - 4) != ".tmp")
        return 0;
    std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    return static_cast<pid_t>(std::stol(std::string(digits)));
}

// Removes the temporary files for `base` in `dir` that processes of ours
// now gone left behind (killed between writing and renaming): only regular
// files of our name pattern that belong to the user, whose process is dead.
void removeStaleTemporaries(const std::string &dir, const std::string &base) {
    struct CloseDir {
        void operator()(DIR *d) const { ::closedir(d); }
    };
    std::unique_ptr<DIR, CloseDir> d(::opendir(dir.c_str()));
    if (!d) return;
    const std::string prefix = temporaryPrefix(base);
    while (const dirent *entry = ::readdir(d.get())) {
        const pid_t pid = temporaryOwner(entry->d_name, prefix);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue; // alive, or cannot tell
        struct stat st {};
        if (::fstatat(::dirfd(d.get()), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        ::unlinkat(::dirfd(d.get()), entry->d_name, 0);
    }
}

// Writes all of `bytes` to a pipe or device. A reader that has gone is the
// error EPIPE, not the signal SIGPIPE that would end the process: the
// signal is held back on this thread during the write, and one it raised
// is taken before it is let through again.
int writeToDevice(int fd, std::string_view bytes, const WholeFileOptions &options) {
    sigset_t pipe, old;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t pending;
    sigemptyset(&pending);
    // A SIGPIPE that was already waiting is not ours to take.
    const bool waiting = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, &old);
    const int error = writeAll(fd, bytes, options.stop, options.progressed);
    if (error == EPIPE && !waiting) {
        const struct timespec now {};
        while (::sigtimedwait(&pipe, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return error;
}

// Writes to a device or FIFO that is already there, in place. A FIFO that
// no one reads fails at once rather than waiting for a reader.
WriteResult writeInPlace(const std::string &target, std::string_view bytes,
                         const WholeFileOptions &options) {
    UniqueFd fd(::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!fd) return {errno};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return {errno};
    if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) return {EINVAL, "not a regular file"};
    // A write that can be stopped waits for the reader in short steps.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0) return {errno};
    if (!options.stop.stop_possible() && ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return {errno};
    if (int error = writeToDevice(fd.get(), bytes, options)) return {error};
    if (!fd.close()) return {errno};
    return {};
}

// Writes `bytes` with the old file's permissions to the new file open as
// `fd`, and syncs it.
int fillTemporary(const UniqueFd &fd, const struct stat *old, std::string_view bytes,
                  const WholeFileOptions &options) {
    if (old) {
        if (::fchmod(fd.get(), old->st_mode & 07777) != 0) return errno;
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            // Only a privileged process may give the file away; otherwise it
            // becomes ours, as any rewritten file would.
            [[maybe_unused]] int ignored = ::fchown(fd.get(), old->st_uid, old->st_gid);
        }
    }
    if (int error = writeAll(fd.get(), bytes, options.stop, options.progressed)) return error;
    if (::fsync(fd.get()) != 0) return errno;
    return 0;
}

// Moves `temp` to `target`; when there was no file there, only if none has
// appeared since (so that nothing made meanwhile is replaced).
int moveIntoPlace(const std::string &temp, const std::string &target, bool existed) {
    if (!existed) {
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS) return errno;
        // A file system without the flag: check again, then rename.
        struct stat st {};
        if (::lstat(target.c_str(), &st) == 0) return EEXIST;
    }
    return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

// What is at the target now, and whether we may write it.
struct Target {
    WriteResult result;
    bool exists = false;
    bool inPlace = false; // a device or FIFO, written directly
    struct stat old {};
};

Target examine(const std::string &target, const WholeFileOptions &options) {
    Target t;
    t.exists = ::stat(target.c_str(), &t.old) == 0;
    if (!t.exists && errno != ENOENT)
        t.result = {errno};
    else if (t.exists && S_ISDIR(t.old.st_mode))
        t.result = {EISDIR};
    else if (t.exists && !S_ISREG(t.old.st_mode)) {
        if (options.writeToDevices && (S_ISCHR(t.old.st_mode) || S_ISFIFO(t.old.st_mode)))
            t.inPlace = true;
        else
            t.result = {EINVAL, "not a regular file"};
    } else if (t.exists && ::access(target.c_str(), W_OK) != 0)
        t.result = {errno};
    return t;
}

} // namespace

std::string WriteResult::reason() const {
    if (refusal) return refusal;
    return std::strerror(error);
}

namespace {

// Whether the link at `link` (whose lstat is `st`) may be followed: as the
// kernel's protected-symlinks rule has it, a link in a sticky folder that
// anyone may write to (such as /tmp) only when it belongs to the user or
// to the folder's owner, so that no one can plant a link there that leads
// another user's write to a file of theirs.
bool mayFollow(const std::string &link, const struct stat &st) {
    struct stat dir {};
    if (::stat(directoryOf(link).c_str(), &dir) != 0) return false;
    const bool shared = (dir.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
    return !shared || st.st_uid == ::geteuid() || st.st_uid == dir.st_uid;
}

} // namespace

LinkTarget followLinks(const std::string &path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return {current, {}};
        if (!mayFollow(current, st))
            return {{},
                    {EACCES, "a symbolic link of another user in a shared sticky folder is not "
                             "followed"}};
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return {{}, {ELOOP}};
        target.resize(static_cast<std::size_t>(n));
        if (target.empty()) return {{}, {ELOOP}};
        current = target[0] == '/' ? target : directoryOf(current) + "/" + target;
    }
    return {{}, {ELOOP}};
}

void removeStaleTemporaries(const std::string &path) {
    const LinkTarget target = followLinks(path);
    if (!target.path.empty()) removeStaleTemporaries(directoryOf(target.path), baseOf(target.path));
}

WriteResult writeWholeFile(const std::string &path, std::string_view bytes,
                           const WholeFileOptions &options) {
    if (path.empty()) return {ENOENT};
    const LinkTarget followed = followLinks(path);
    if (!followed.result) return followed.result;
    const std::string &target = followed.path;
    const std::string dir = directoryOf(target);
    if (options.makeDirectories)
        if (int error = makeDirectories(dir)) return {error};

    const Target now = examine(target, options);
    if (!now.result) return now.result;
    if (now.inPlace) return writeInPlace(target, bytes, options);

    const std::string base = baseOf(target);
    removeStaleTemporaries(dir, base);
    const std::string temp =
        dir + "/" + temporaryPrefix(base) + std::to_string(::getpid()) + ".tmp";
    ::unlink(temp.c_str()); // our own, from an earlier write that failed to clean up
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd) return {errno};

    int error = fillTemporary(fd, now.exists ? &now.old : nullptr, bytes, options);
    if (!fd.close() && !error) error = errno;
    if (!error && options.stop.stop_requested()) error = ECANCELED;
    if (!error) {
        beforeRename(target);
        error = moveIntoPlace(temp, target, now.exists);
    }
    if (error) {
        ::unlink(temp.c_str());
        return {error};
    }
    // Makes the rename itself durable. The new file is in place and synced
    // by now; a directory that cannot be synced changes nothing of that.
    UniqueFd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd) ::fsync(dirFd.get());
    return {};
}

WriteResult checkWritable(const std::string &path, const WholeFileOptions &options) {
    if (path.empty()) return {ENOENT};
    const LinkTarget followed = followLinks(path);
    if (!followed.result) return followed.result;
    const std::string &target = followed.path;
    const Target now = examine(target, options);
    if (!now.result || now.inPlace) return now.result;
    // The directory the temporary file goes to, or the nearest one there is
    // when the missing ones are to be made.
    std::string dir = directoryOf(target);
    for (;;) {
        struct stat st {};
        if (::stat(dir.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return {ENOTDIR};
            if (::access(dir.c_str(), W_OK | X_OK) != 0) return {errno};
            return {};
        }
        if (errno != ENOENT || !options.makeDirectories) return {errno};
        std::string parent = directoryOf(dir);
        if (parent == dir) return {ENOENT};
        dir = parent;
    }
}

} // namespace win16::profile
