// Reading a profile file whole, and keeping what was read.
#include "win16/profile/profile_fd.h"
#include "win16/profile/profile_file.h"
#include "win16/profile/whole_file.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <new>
#include <set>
#include <stdexcept>
#include <sys/stat.h>

namespace win16::profile {

FileBytes readFile(const char *path, std::size_t limit) {
    FileBytes file;
    auto fail = [&file](FileBytes::State state, int error) {
        file.state = state;
        file.error = error;
        file.bytes.clear();
        return std::move(file);
    };
    // Non-blocking, so that a FIFO at the path cannot hang the open.
    UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd) {
        if (errno == ENOENT || errno == ENOTDIR) return file; // Missing
        return fail(FileBytes::State::Failed, errno);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return fail(FileBytes::State::Failed, errno);
    if (!S_ISREG(st.st_mode))
        return fail(FileBytes::State::Failed, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if (static_cast<std::size_t>(st.st_size) > limit)
        return fail(FileBytes::State::TooLarge, EFBIG);
    try {
        file.bytes.reserve(static_cast<std::size_t>(st.st_size));
        char chunk[65536];
        for (;;) {
            ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return fail(FileBytes::State::Failed, errno);
            if (n == 0) break;
            // A file that grows while it is read is held to the same bound.
            if (file.bytes.size() + static_cast<std::size_t>(n) > limit)
                return fail(FileBytes::State::TooLarge, EFBIG);
            file.bytes.append(chunk, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc &) {
        return fail(FileBytes::State::Failed, ENOMEM);
    } catch (const std::length_error &) {
        return fail(FileBytes::State::Failed, EFBIG);
    }
    file.state = FileBytes::State::Read;
    return file;
}

namespace {

// The files read since the writes were last committed, by path. Map nodes
// stay where they are, so each index keeps pointing into its own bytes.
std::map<std::string, ReadProfile> &kept() {
    static std::map<std::string, ReadProfile> files;
    return files;
}

} // namespace

const ReadProfile &readOnce(const char *path) {
    auto [it, added] = kept().try_emplace(path);
    if (!added) return it->second;
    static std::set<std::string> cleaned; // the files whose folder was cleaned
    if (cleaned.insert(path).second) removeStaleTemporaries(path);
    ReadProfile &read = it->second;
    read.file = readFile(path);
    try {
        read.index = ProfileIndex(read.file.bytes);
    } catch (const std::bad_alloc &) {
        read.file = FileBytes{FileBytes::State::Failed, {}, ENOMEM};
        read.index = ProfileIndex();
    }
    return read;
}

void forgetReads() {
    kept().clear();
}

} // namespace win16::profile
