// Replacing a profile file whole: temporary file, sync, rename.
#include "win16/kernel/profile_fd.h"
#include "win16/kernel/profile_file.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace win16::profile {
namespace {

std::string directoryOf(const std::string &path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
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

// The file a path names, through a symbolic link (the path itself when it
// is no link, or a link to nothing).
std::string resolve(const char *path) {
    struct stat st {};
    if (::lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path, nullptr), &std::free);
    return real ? std::string(real.get()) : std::string(path);
}

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// Counts only the replacements made while the variable is set.
void pauseIfAsked() {
    static int replacements = 0;
    const char *at = std::getenv("RULIVANE_TEST_PAUSE_BEFORE_RENAME");
    if (at && std::atoi(at) == ++replacements) std::raise(SIGSTOP);
}

// Makes the rename itself durable.
void syncDirectory(const std::string &dir) {
    UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(fd.get());
}

// Writes `bytes` to the new file `temp` (already open as `fd`) with the old
// file's permissions, and syncs it.
int fillTemporary(const UniqueFd &fd, const struct stat *old, std::string_view bytes) {
    if (old) {
        if (::fchmod(fd.get(), old->st_mode & 07777) != 0) return errno;
        if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
            // Only a privileged process may give the file away; otherwise it
            // becomes ours, as any rewritten file would.
            [[maybe_unused]] int ignored = ::fchown(fd.get(), old->st_uid, old->st_gid);
        }
    }
    if (int error = writeAll(fd.get(), bytes)) return error;
    if (::fsync(fd.get()) != 0) return errno;
    return 0;
}

} // namespace

int replaceFile(const char *path, std::string_view bytes) {
    if (!path || !*path) return ENOENT;
    std::string target = resolve(path);
    std::string dir = directoryOf(target);
    if (int error = makeDirectories(dir)) return error;

    struct stat old {};
    bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return errno;
    if (exists && !S_ISREG(old.st_mode)) return S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    if (exists && ::access(target.c_str(), W_OK) != 0) return errno;

    std::string base = target.substr(target.rfind('/') + 1).substr(0, 200);
    std::string temp = dir + "/." + base + "." + std::to_string(::getpid()) + ".tmp";
    UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd && errno == EEXIST) {
        // Left by an earlier process of our id that was killed mid-save.
        ::unlink(temp.c_str());
        fd = UniqueFd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    }
    if (!fd) return errno;

    int error = fillTemporary(fd, exists ? &old : nullptr, bytes);
    if (!fd.close() && !error) error = errno;
    if (!error) {
        pauseIfAsked();
        if (::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    }
    if (error) {
        ::unlink(temp.c_str());
        return error;
    }
    syncDirectory(dir);
    return 0;
}

} // namespace win16::profile
