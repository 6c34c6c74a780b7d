#include "win16/profile/whole_file.h"

#include "win16/profile/profile_fd.h"
#include "win16/profile/whole_file_parts.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win16::profile {
namespace {

using parts::Place;

// Our temporary files for `base`: ".<base>.<pid>.<random>.tmp".
std::string temporaryPrefix(const std::string &base) {
    return "." + base.substr(0, 200) + ".";
}

// The process whose temporary file `name` is, when it is one of ours for
// the prefix (or of an earlier writer's, without the random part); 0 when
// it is not.
pid_t temporaryOwner(std::string_view name, std::string_view prefix) {
    if (name.size() <= prefix.size() + 4 || name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - 4) != ".tmp")
        return 0;
    std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    const auto dot = middle.find('.');
    const std::string_view digits = middle.substr(0, dot);
    if (dot != std::string_view::npos) {
        const std::string_view random = middle.substr(dot + 1);
        if (random.empty() || random.size() > 16) return 0;
        for (char c : random)
            if (!std::isalnum(static_cast<unsigned char>(c))) return 0;
    }
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos)
        return 0;
    return static_cast<pid_t>(std::stol(std::string(digits)));
}

// Twelve letters and digits no one can foresee.
std::string randomPart() {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[12];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // No random source: the clock, different at each try.
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        auto mixed = static_cast<unsigned long long>(now.tv_nsec) * 0x9E3779B97F4A7C15ull ^
                     static_cast<unsigned long long>(now.tv_sec);
        for (unsigned char &b : bytes) {
            mixed = mixed * 6364136223846793005ull + 1442695040888963407ull;
            b = static_cast<unsigned char>(mixed >> 56);
        }
    }
    std::string text;
    for (unsigned char b : bytes)
        text += kAlphabet[b % 62];
    return text;
}

// Removes the temporary files for `base` in the folder `dir` that processes
// of ours now gone left behind (killed between writing and renaming): only
// regular files of our name pattern that belong to the user, whose process
// is dead.
void removeStale(int dir, const std::string &base) {
    struct CloseDir {
        void operator()(DIR *d) const { ::closedir(d); }
    };
    const int copy = ::fcntl(dir, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return;
    std::unique_ptr<DIR, CloseDir> d(::fdopendir(copy));
    if (!d) {
        ::close(copy);
        return;
    }
    ::rewinddir(d.get());
    const std::string prefix = temporaryPrefix(base);
    while (const dirent *entry = ::readdir(d.get())) {
        const pid_t pid = temporaryOwner(entry->d_name, prefix);
        if (pid <= 0 || pid == ::getpid()) continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue; // alive, or cannot tell
        struct stat st {};
        if (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        ::unlinkat(dir, entry->d_name, 0);
    }
}

// The target's folder, opened, when it is still the one the walk saw (and
// private where it must be).
WriteResult openFolder(const Place &place, const WholeFileOptions &options, UniqueFd &dir,
                       struct stat &folder) {
    dir = UniqueFd(::open(place.dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir) return {errno};
    if (::fstat(dir.get(), &folder) != 0) return {errno};
    if (folder.st_dev != place.folder.st_dev || folder.st_ino != place.folder.st_ino)
        return {EAGAIN, "the folder was changed while the file was written"};
    if (options.privateFolder) return parts::privately(folder);
    return {};
}

// What is at the target now, and whether we may write it.
struct Target {
    WriteResult result;
    bool exists = false;
    bool inPlace = false; // a device or FIFO, written directly
    struct stat old {};
};

Target examine(int dir, const std::string &name, const struct stat &folder,
               const WholeFileOptions &options) {
    Target t;
    t.exists = ::fstatat(dir, name.c_str(), &t.old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!t.exists) {
        if (errno != ENOENT) t.result = {errno};
        return t;
    }
    const mode_t mode = t.old.st_mode;
    if (parts::foreign(folder, t.old))
        t.result = parts::refusalFor(t.old);
    else if (S_ISLNK(mode))
        t.result = {EAGAIN, "the file was changed while it was written"};
    else if (S_ISDIR(mode))
        t.result = {EISDIR};
    else if (!S_ISREG(mode)) {
        if (options.writeToDevices && (S_ISCHR(mode) || S_ISFIFO(mode)))
            t.inPlace = true;
        else
            t.result = {EINVAL, "not a regular file"};
    } else if (::faccessat(dir, name.c_str(), W_OK, 0) != 0)
        t.result = {errno};
    return t;
}

// Writes to a device or FIFO that is already there, in place. A FIFO that
// no one reads fails at once rather than waiting for a reader.
WriteResult writeInPlace(int dir, const std::string &name, const struct stat &folder,
                         std::string_view bytes, const WholeFileOptions &options) {
    const std::stop_token &stop = options.stop;
    UniqueFd fd(
        ::openat(dir, name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (!fd) return {errno};
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return {errno};
    if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) return {EINVAL, "not a regular file"};
    if (parts::foreign(folder, st)) return parts::refusalFor(st);
    // A write that can be stopped waits for the reader in short steps.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0) return {errno};
    if (!stop.stop_possible() && ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return {errno};
    if (int error = parts::writeHeld(fd.get(), bytes, stop, options.progressed)) return {error};
    if (!fd.close()) return {errno};
    return {};
}

// A new temporary file for `base` in `dir`, made with O_EXCL under a name
// no one can foresee.
WriteResult makeTemporary(int dir, const std::string &base, UniqueFd &fd, std::string &name) {
    for (int tries = 0; tries < 100; ++tries) {
        name = temporaryPrefix(base) + std::to_string(::getpid()) + "." + randomPart() + ".tmp";
        fd = UniqueFd(::openat(dir, name.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (fd) return {};
        if (errno != EEXIST) return {errno};
    }
    return {EEXIST};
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
    if (int error = parts::writeHeld(fd.get(), bytes, options.stop, options.progressed))
        return error;
    if (::fsync(fd.get()) != 0) return errno;
    return 0;
}

// Moves `temp` to `name`. Where there was no file, another writer may have
// made one meanwhile: it is replaced too (the last rename wins) when it is
// a regular file that may be, and nothing else is.
WriteResult moveIntoPlace(int dir, const struct stat &folder, const std::string &temp,
                          const std::string &name, bool existed) {
    if (!existed) {
        const int moved = ::renameat2(dir, temp.c_str(), dir, name.c_str(), RENAME_NOREPLACE);
        if (moved == 0) return {};
        if (errno != EEXIST && errno != EINVAL && errno != ENOSYS) return {errno};
        struct stat st {};
        if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            (!S_ISREG(st.st_mode) || parts::foreign(folder, st)))
            return {EEXIST, "something that is no regular file of this user's was put there "
                            "while the file was written"};
    }
    return ::renameat(dir, temp.c_str(), dir, name.c_str()) == 0 ? WriteResult{}
                                                                 : WriteResult{errno};
}

std::string joined(const Place &place) {
    return place.dir == "/" ? "/" + place.name : place.dir + "/" + place.name;
}

} // namespace

std::string WriteResult::reason() const {
    if (refusal) return refusal;
    return std::strerror(error);
}

void removeStaleTemporaries(const std::string &path) {
    const Place place = parts::walk(path, parts::Missing::Fail);
    if (!place.result || place.descriptor >= 0) return;
    UniqueFd dir(::open(place.dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dir) removeStale(dir.get(), place.name);
}

WriteResult writeWholeFile(const std::string &path, std::string_view bytes,
                           const WholeFileOptions &options) {
    const Place place =
        parts::walk(path, options.makeDirectories ? parts::Missing::Make : parts::Missing::Fail);
    if (!place.result) return place.result;
    if (place.descriptor >= 0)
        return options.writeToDevices ? writeToDescriptor(place.descriptor, bytes, options.stop)
                                      : WriteResult{EINVAL, "not a regular file"};
    UniqueFd dir;
    struct stat folder {};
    if (WriteResult opened = openFolder(place, options, dir, folder); !opened) return opened;
    const Target now = examine(dir.get(), place.name, folder, options);
    if (!now.result) return now.result;
    if (now.inPlace) return writeInPlace(dir.get(), place.name, folder, bytes, options);

    removeStale(dir.get(), place.name);
    UniqueFd fd;
    std::string temp;
    if (WriteResult made = makeTemporary(dir.get(), place.name, fd, temp); !made) return made;
    WriteResult result{fillTemporary(fd, now.exists ? &now.old : nullptr, bytes, options)};
    if (!fd.close() && result) result = {errno};
    if (result && options.stop.stop_requested()) result = {ECANCELED};
    if (result) {
        beforeRename(joined(place));
        result = moveIntoPlace(dir.get(), folder, temp, place.name, now.exists);
    }
    if (!result) {
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return result;
    }
    // Makes the rename itself durable. The new file is in place and synced
    // by now; a directory that cannot be synced changes nothing of that.
    ::fsync(dir.get());
    return {};
}

WriteResult checkWritable(const std::string &path, const WholeFileOptions &options) {
    const Place place =
        parts::walk(path, options.makeDirectories ? parts::Missing::Probe : parts::Missing::Fail);
    if (!place.result) return place.result;
    if (place.descriptor >= 0) {
        if (!options.writeToDevices) return {EINVAL, "not a regular file"};
        const int flags = ::fcntl(place.descriptor, F_GETFL);
        if (flags < 0) return {errno};
        return (flags & O_ACCMODE) == O_RDONLY ? WriteResult{EBADF} : WriteResult{};
    }
    // The folders to be made go in the nearest one there is.
    if (place.missing)
        return ::access(place.dir.c_str(), W_OK | X_OK) == 0 ? WriteResult{} : WriteResult{errno};
    UniqueFd dir;
    struct stat folder {};
    if (WriteResult opened = openFolder(place, options, dir, folder); !opened) return opened;
    const Target now = examine(dir.get(), place.name, folder, options);
    if (!now.result || now.inPlace) return now.result;
    return ::access(place.dir.c_str(), W_OK | X_OK) == 0 ? WriteResult{} : WriteResult{errno};
}

} // namespace win16::profile
