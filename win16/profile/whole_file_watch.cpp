// The watch point as the shipped program has it: nothing happens.
#include "win16/profile/whole_file.h"

namespace win16::profile {

[[gnu::weak]] void beforeRename(const std::string &) {}

} // namespace win16::profile
