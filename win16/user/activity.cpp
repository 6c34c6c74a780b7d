/*
 * Keeps a count of open Activity stretches and lists of parked windows and objects, shared by all
 * callers. Activity raises and lowers the count, park appends, and releaseParked frees both lists
 * only at count zero, repeating until freeing parks nothing more.
 */
#include "win16/user/activity.h"

#include "win16/user/window.h"

#include <QPointer>

#include <vector>

namespace win16::user {
namespace {
struct Parked {
    int depth = 0;
    std::vector<std::unique_ptr<Window>> windows;
    std::vector<QPointer<QObject>> objects;
};
Parked &parked() {
    static Parked p;
    return p;
}
} // namespace

Activity::Activity() {
    ++parked().depth;
}
Activity::~Activity() {
    --parked().depth;
}

void park(std::unique_ptr<Window> window) {
    parked().windows.push_back(std::move(window));
}
void park(QObject *object) {
    parked().objects.emplace_back(object);
}

void releaseParked() {
    Parked &p = parked();
    if (p.depth > 0) return;
    // Freeing a window may park further objects: take the lists first.
    while (!p.windows.empty() || !p.objects.empty()) {
        auto windows = std::move(p.windows);
        auto objects = std::move(p.objects);
        p.windows.clear();
        p.objects.clear();
        windows.clear();
        // An object already destroyed elsewhere leaves its QPointer null, and deleting null does
        // nothing.
        for (QPointer<QObject> &o : objects)
            delete o.data();
    }
}

} // namespace win16::user
