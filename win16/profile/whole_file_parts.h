// The whole-file writer's parts (whole_file.h), shared between its files:
// walking a path, and writing to a descriptor.
#pragma once

#define WIN16_GATE profile
#include "win16/module_gate.h"

#include "win16/profile/whole_file.h"

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace win16::profile::parts {

// How a path's missing folders are met.
enum class Missing {
    Fail,  // ENOENT
    Make,  // made, each 0700
    Probe, // the walk ends at the nearest folder there is (Place::missing)
};

// Where a path leads, walked a component at a time with the shared-folder
// rules of whole_file.h.
struct Place {
    WriteResult result;
    int descriptor = -1;   // the path names this descriptor of the process
    std::string dir;       // the folder of the target, reached without links
    std::string name;      // the target's name in it
    struct stat folder {}; // the folder as the walk saw it
    bool exists = false;   // something is at the target (a link: not followed)
    struct stat target {}; // what is there, when it exists
    bool missing = false;  // Probe: folders are missing below `dir`
};
Place walk(const std::string &path, Missing missing);

// Whether `folder` is shared: sticky, and others than its owner may write.
bool shared(const struct stat &folder);
// Whether an entry `entry` in `folder` belongs to someone it should not: to
// another user than us and the folder's owner, in a shared folder.
bool foreign(const struct stat &folder, const struct stat &entry);
// The refusal of a foreign entry, in words that name what it is.
WriteResult refusalFor(const struct stat &entry);
// Whether `folder` is ours and no one else may write it.
WriteResult privately(const struct stat &folder);

// Writes all of `bytes` to `fd` in chunks, looking at `stop` in between
// and calling `progressed` after each, with SIGPIPE and SIGXFSZ held back:
// they come back as EPIPE and EFBIG.
int writeHeld(int fd, std::string_view bytes, const std::stop_token &stop,
              const std::function<void()> &progressed = {});

} // namespace win16::profile::parts
