// The hook a test sets on the whole-file writer's watch point
// (win16/profile/whole_file.h beforeRename): this library defines the watch
// point again to run it, so the shipped program carries none.
#pragma once

#include "win16/profile/whole_file.h"

#include <string>

namespace win16::profile {

// Run after a write's temporary file is written and synced and before the
// rename; a test sets it to stop a write at that point. Null: none.
using BeforeRenameHook = void (*)(const std::string &target);
void setBeforeRenameHook(BeforeRenameHook hook);

} // namespace win16::profile
