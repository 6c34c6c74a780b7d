// rulivane-render without a kind word: a way of writing `linlog` or
// `polar`, the paper the settings file (--ini) and --set say, as the
// program keeps it; every other option as the kind takes it.
#pragma once

#include "tools/rulivane-render/request.h"

#include <optional>

namespace render {

// The options it takes, list by list (an option may be in more than one):
// --ini, --set and --version, both drawn kinds' own options but their
// counts, and the options of every drawn kind's file.
const std::vector<const std::vector<paper::Option> *> &plainOptions();

// The request, or nothing when the help or the version was asked for and
// written. Fails with one line.
std::optional<Request> plainRequest(const QStringList &arguments);

} // namespace render
