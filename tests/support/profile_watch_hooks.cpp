#include "support/profile_watch_hooks.h"

namespace win16::profile {
namespace {

BeforeRenameHook &hook() {
    static BeforeRenameHook set = nullptr;
    return set;
}

} // namespace

void setBeforeRenameHook(BeforeRenameHook set) {
    hook() = set;
}

// The watch point, in place of the writer's empty one.
void beforeRename(const std::string &target) {
    if (hook()) hook()(target);
}

} // namespace win16::profile
