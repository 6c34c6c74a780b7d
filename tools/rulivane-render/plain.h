// rulivane-render without a kind word: a way of writing `linlog` or
// `polar`, the paper the settings file (--ini) and --set say, as the
// program keeps it; every other option as the kind takes it.
#pragma once

#include "tools/rulivane-render/request.h"

#include <optional>

namespace render {

// The request, or nothing when the help or the version was asked for and
// written. Fails with one line.
std::optional<Request> plainRequest(const QStringList &arguments);

} // namespace render
