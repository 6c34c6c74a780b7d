// Walking the path of a whole-file write a component at a time: links
// followed where they may be, nothing another user planted in a shared
// sticky folder passed through, and the process's own descriptors named
// as such (whole_file.h).
#include "win16/profile/whole_file_parts.h"

#include <cerrno>
#include <climits>
#include <deque>
#include <optional>
#include <unistd.h>

namespace win16::profile {
namespace parts {
namespace {

// Joins without a doubled slash at the root: join("/", "tmp") gives "/tmp", join("/tmp", "x")
// gives "/tmp/x".
std::string join(const std::string &dir, const std::string &name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// The folder part of an absolute path: "/a/b" gives "/a", and both "/a" and "/" give "/", so ".."
// at the root stays there.
std::string parentOf(const std::string &dir) {
    const auto slash = dir.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : dir.substr(0, slash);
}

// Puts the components of `path` (without empty ones) before those in `rest`.
void prepend(std::deque<std::string> &rest, const std::string &path) {
    // Empty components are dropped, so "a//b/" gives a and b; inserting them at the front makes a
    // link's target be walked before what followed the link.
    std::deque<std::string> parts;
    std::string::size_type start = 0;
    while (start <= path.size()) {
        auto slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    rest.insert(rest.begin(), parts.begin(), parts.end());
}

// The descriptor a path names: /dev/stdout, /dev/stderr, /dev/fd/N and
// /proc/self/fd/N (or this process's number in place of self).
std::optional<int> descriptorNamed(const std::string &path) {
    if (path == "/dev/stdout") return 1;
    if (path == "/dev/stderr") return 2;
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string &prefix : {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
                                      std::string("/proc/thread-self/fd/"), own}) {
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = path.substr(prefix.size());
        // At most nine digits keeps stoi within int range; a matching prefix with anything else
        // ends the search with no descriptor.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoi(digits);
    }
    return std::nullopt;
}

} // namespace

WriteResult refusalFor(const struct stat &entry) {
    // Every refusal is EACCES; only the words differ by file type, and a regular file or socket
    // gets the last one.
    if (S_ISLNK(entry.st_mode))
        return {EACCES, "a symbolic link of another user in a shared sticky folder is not "
                        "followed"};
    if (S_ISDIR(entry.st_mode))
        return {EACCES, "a folder of another user in a shared sticky folder is not written into"};
    if (S_ISFIFO(entry.st_mode))
        return {EACCES, "a FIFO of another user in a shared sticky folder is not written to"};
    if (S_ISCHR(entry.st_mode) || S_ISBLK(entry.st_mode))
        return {EACCES, "a device of another user in a shared sticky folder is not written to"};
    return {EACCES, "a file of another user in a shared sticky folder is not replaced"};
}

bool shared(const struct stat &folder) {
    return (folder.st_mode & S_ISVTX) && (folder.st_mode & (S_IWGRP | S_IWOTH));
}

bool foreign(const struct stat &folder, const struct stat &entry) {
    // The entry's owner must be us or the folder's owner, checked only in a shared folder.
    return shared(folder) && entry.st_uid != ::geteuid() && entry.st_uid != folder.st_uid;
}

WriteResult privately(const struct stat &folder) {
    if (!S_ISDIR(folder.st_mode)) return {ENOTDIR};
    if (folder.st_uid != ::geteuid())
        return {EACCES, "the folder belongs to another user: it is not a private folder of this "
                        "user's"};
    if (folder.st_mode & (S_IWGRP | S_IWOTH))
        return {EACCES, "others may write the folder: it is not a private folder of this user's"};
    return {};
}

// Resolves the path by hand, lstat-ing each component so that every link and every entry is
// checked against the folder it sits in before it is followed or entered.
Place walk(const std::string &path, Missing missing) {
    Place place;
    // Returns what was gathered so far along with the error, so callers see the failure through
    // place.result.
    auto fail = [&place](WriteResult result) {
        place.result = result;
        return place;
    };
    if (path.empty()) return fail({ENOENT});
    // Descriptor names are caught on the literal path, before any file system access.
    if (const auto fd = descriptorNamed(path)) {
        place.descriptor = *fd;
        return place;
    }
    std::string dir = "/";
    if (path[0] != '/') {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd)) return fail({errno});
        dir = cwd;
    }
    // place.folder always holds the folder the walk is in, which foreign() judges each entry
    // against.
    if (::stat(dir.c_str(), &place.folder) != 0) return fail({errno});
    std::deque<std::string> rest;
    prepend(rest, path);
    // A trailing slash, or a path of slashes only such as "/", names a folder rather than a file.
    if (path.back() == '/' || rest.empty()) return fail({EISDIR});
    int links = 0, made = 0;
    while (!rest.empty()) {
        const std::string name = std::move(rest.front());
        rest.pop_front();
        if (name == ".") continue;
        // ".." is taken on the walked string, so it leaves the folder the walk actually reached,
        // not a link's target.
        if (name == "..") {
            dir = parentOf(dir);
            if (::stat(dir.c_str(), &place.folder) != 0) return fail({errno});
            continue;
        }
        const std::string full = join(dir, name);
        struct stat st {};
        if (::lstat(full.c_str(), &st) != 0) {
            if (errno != ENOENT) return fail({errno});
            // A missing last component, including a dangling link's target, is returned with
            // exists false for the caller to create.
            if (rest.empty()) {
                place.dir = dir, place.name = name;
                return place;
            }
            if (missing == Missing::Probe) {
                place.dir = dir, place.missing = true;
                return place;
            }
            if (missing == Missing::Fail) return fail({ENOENT});
            // EEXIST is tolerated when another writer made the folder at the same time; looking
            // again sends whatever is there through the foreign and link checks.
            if (::mkdir(full.c_str(), 0700) != 0 && errno != EEXIST) return fail({errno});
            // Bounds the loop if the made folder keeps vanishing.
            if (++made > 4096) return fail({ELOOP});
            rest.push_front(name); // and look at what is there now
            continue;
        }
        // Checked before a link is followed or a folder entered, so nothing planted is passed
        // through.
        if (foreign(place.folder, st)) return fail(refusalFor(st));
        if (S_ISLNK(st.st_mode)) {
            if (++links > 40) return fail({ELOOP});
            // One byte beyond the expected length shows truncation: a result that fills the buffer
            // means the link changed since lstat, and is refused as ELOOP, as is an empty link.
            std::string text(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1,
                             '\0');
            const ssize_t n = ::readlink(full.c_str(), text.data(), text.size());
            if (n < 0) return fail({errno});
            if (n == 0 || static_cast<std::size_t>(n) >= text.size()) return fail({ELOOP});
            text.resize(static_cast<std::size_t>(n));
            // Only a link in the last place can name a descriptor, e.g. a link "out" to
            // "/dev/stderr" gives descriptor 2.
            if (rest.empty())
                if (const auto fd = descriptorNamed(text)) {
                    place.descriptor = *fd;
                    return place;
                }
            prepend(rest, text);
            // An absolute target restarts at the root; a relative one continues in the link's
            // folder.
            if (text[0] == '/') {
                dir = "/";
                if (::stat(dir.c_str(), &place.folder) != 0) return fail({errno});
            }
            continue;
        }
        // The last component may be of any type; the caller decides what it may do with it.
        if (rest.empty()) {
            place.dir = dir, place.name = name, place.exists = true, place.target = st;
            return place;
        }
        if (!S_ISDIR(st.st_mode)) return fail({ENOTDIR});
        dir = full;
        place.folder = st;
    }
    // The path ends in a folder (".." or "." last).
    return fail({EISDIR});
}

} // namespace parts

namespace {

// Whether `dir` is private; missing, it passes, or is made first.
WriteResult privateFolder(const std::string &dir, bool make) {
    std::string path = dir;
    // Trailing slashes are removed because walk refuses them with EISDIR.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const parts::Place place =
        parts::walk(path, make ? parts::Missing::Make : parts::Missing::Probe);
    if (!place.result) return place.result;
    if (place.descriptor >= 0) return {ENOTDIR};
    if (place.exists) return parts::privately(place.target);
    if (!make) return {};
    // Make mode has made every missing parent and stopped at the missing last folder; it is made
    // here, and the walk is done again so whatever now stands there is judged.
    const std::string made = place.dir == "/" ? "/" + place.name : place.dir + "/" + place.name;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return {errno};
    return privateFolder(path, false);
}

} // namespace

WriteResult privateFolder(const std::string &dir) {
    return privateFolder(dir, false);
}

WriteResult makePrivateFolder(const std::string &dir) {
    return privateFolder(dir, true);
}

} // namespace win16::profile
