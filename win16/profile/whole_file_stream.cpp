// Writing bytes to a descriptor to the end: a pipe that is full is waited
// for, and the signals a failed write raises (SIGPIPE when the reader has
// gone, SIGXFSZ beyond ulimit -f) are held back and taken, so that they
// come back as the errors EPIPE and EFBIG for the writer to report.
#include "win16/profile/whole_file_parts.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <functional>

namespace win16::profile {
namespace parts {
namespace {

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

} // namespace

int writeHeld(int fd, std::string_view bytes, const std::stop_token &stop,
              const std::function<void()> &progressed) {
    sigset_t held, old, pending;
    sigemptyset(&held);
    sigaddset(&held, SIGPIPE);
    sigaddset(&held, SIGXFSZ);
    sigemptyset(&pending);
    // A signal that was already waiting is not ours to take.
    ::sigpending(&pending);
    ::pthread_sigmask(SIG_BLOCK, &held, &old);
    const int error = writeAll(fd, bytes, stop, progressed);
    sigset_t raised;
    sigemptyset(&raised);
    if (error == EPIPE && !sigismember(&pending, SIGPIPE)) sigaddset(&raised, SIGPIPE);
    if (error == EFBIG && !sigismember(&pending, SIGXFSZ)) sigaddset(&raised, SIGXFSZ);
    if (!sigisemptyset(&raised)) {
        const struct timespec now {};
        while (::sigtimedwait(&raised, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return error;
}

} // namespace parts

WriteResult writeToDescriptor(int fd, std::string_view bytes, const std::stop_token &stop) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return {errno};
    if ((flags & O_ACCMODE) == O_RDONLY) return {EBADF};
    return {parts::writeHeld(fd, bytes, stop)};
}

void holdStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

} // namespace win16::profile
