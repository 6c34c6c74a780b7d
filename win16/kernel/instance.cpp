#include "win16/kernel/instance.h"

#include <QDir>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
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
} // namespace

HINSTANCE instanceHandle() {
    return kInstance;
}

std::string instanceLockPath() {
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && QDir(QString::fromLocal8Bit(runtime)).exists())
        return std::string(runtime) + "/rulivane.lock";
    return QDir::tempPath().toStdString() + "/rulivane-" + std::to_string(getuid()) + ".lock";
}

HINSTANCE claimInstanceLock(const std::string &path) {
    releaseInstanceLock();
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // No lock file to be had: nothing tells of another copy.
    if (fd < 0) return 0;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        close(fd);
        return error == EWOULDBLOCK ? kOtherInstance : 0;
    }
    lockDescriptor() = fd;
    return 0;
}

void releaseInstanceLock() {
    if (lockDescriptor() >= 0) {
        close(lockDescriptor());
        lockDescriptor() = -1;
    }
}

} // namespace win16::kernel
