// The table of registered control and dialog classes.
#include "win16/user/control_classes.h"

#include <strings.h>

#include <string>
#include <vector>

namespace win16::user {
namespace {

struct Entry {
    std::string name;
    ControlClass cls;
};

// A function-local static exists from its first use, whatever order static initialisers run in.
std::vector<Entry> &table() {
    static std::vector<Entry> entries;
    return entries;
}

Entry *find(std::string_view name) {
    const std::string key(name);
    // Linear search, compared without regard to case; the first match wins.
    for (Entry &e : table())
        if (!strcasecmp(e.name.c_str(), key.c_str())) return &e;
    return nullptr;
}

} // namespace

void registerControlClass(std::string_view name, ControlClass cls) {
    // Registering again under any case of the same name replaces the class but keeps the name as
    // first spelt.
    if (Entry *e = find(name))
        e->cls = std::move(cls);
    else
        table().push_back({std::string(name), std::move(cls)});
}

const ControlClass *findControlClass(std::string_view name) {
    const Entry *e = find(name);
    return e ? &e->cls : nullptr;
}

} // namespace win16::user
