#include "win16/kernel/instance.h"

#include "win16/profile/profile_fd.h"

#include <QDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win16::kernel {
namespace {
constexpr HINSTANCE kInstance = 0x0100;
// What a second copy is told of the first: a handle that is not its own.
constexpr HINSTANCE kOtherInstance = 0x0200;

int &lockDescriptor() {
    static int fd = -1;
    return fd;
}

// The folder of the lock, opened without following a link, when it is
// ours alone: a folder owned by us that no one else may enter or write.
profile::UniqueFd privateFolder(const std::string &dir) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return profile::UniqueFd();
    profile::UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0) return profile::UniqueFd();
    if (st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        std::fprintf(stderr,
                     "%s: %s is not a private folder of this user's; no instance lock is taken\n",
                     program_invocation_short_name, dir.c_str());
        return profile::UniqueFd();
    }
    return fd;
}

} // namespace

HINSTANCE instanceHandle() {
    return kInstance;
}

std::string instanceLockPath(const std::string &program) {
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && QDir(QString::fromLocal8Bit(runtime)).exists())
        return std::string(runtime) + "/" + program + ".lock";
    return QDir::tempPath().toStdString() + "/" + program + "-" + std::to_string(::getuid()) + "/" +
           program + ".lock";
}

HINSTANCE claimInstanceLock(const std::string &path) {
    releaseInstanceLock();
    // No lock file to be had: nothing tells of another copy.
    const auto slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "."
                            : slash == 0               ? "/"
                                                       : path.substr(0, slash);
    profile::UniqueFd folder = privateFolder(dir);
    if (!folder) return 0;
    profile::UniqueFd fd(::openat(folder.get(), path.substr(slash + 1).c_str(),
                                  O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? kOtherInstance : 0;
    lockDescriptor() = fd.release();
    return 0;
}

void releaseInstanceLock() {
    if (lockDescriptor() >= 0) {
        ::close(lockDescriptor());
        lockDescriptor() = -1;
    }
}

} // namespace win16::kernel
