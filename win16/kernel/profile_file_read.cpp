// Reading a profile file whole.
#include "win16/kernel/profile_fd.h"
#include "win16/kernel/profile_file.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>

namespace win16::profile {

FileBytes readFile(const char *path) {
    FileBytes file;
    // Sets Failed with the errno, drops any bytes read so far, and moves the result out.
    auto fail = [&file](int error) {
        file.state = FileBytes::State::Failed;
        file.error = error;
        file.bytes.clear();
        return std::move(file);
    };
    // Non-blocking, so that a FIFO at the path cannot hang the open.
    UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) {
        if (errno == ENOENT || errno == ENOTDIR) return file; // Missing
        return fail(errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(errno);
    // A directory reports EISDIR, any other non-regular file EINVAL.
    if (!S_ISREG(st.st_mode)) return fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    try {
        // The fstat size only reserves room; reading goes on to end of file, so a file that
        // changes meanwhile is read as it ends.
        file.bytes.reserve(static_cast<std::size_t>(st.st_size));
        char chunk[65536];
        for (;;) {
            ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
            // A read cut short by a signal is retried.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return fail(errno);
            if (n == 0) break;
            file.bytes.append(chunk, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc &) {
        // Running out of memory, or a string past its max_size, becomes Failed rather than
        // escaping as an exception.
        return fail(ENOMEM);
    } catch (const std::length_error &) {
        return fail(EFBIG);
    }
    file.state = FileBytes::State::Read;
    return file;
}

} // namespace win16::profile
