#include "paper/kind.h"

namespace paper {

const std::vector<Kind> &kinds() {
    static const std::vector<Kind> list{dotKind(),         isometricKind(), hexKind(),
                                        linedKind(),       staffKind(),     smithKind(),
                                        probabilityKind(), weibullKind(),   ternaryKind()};
    return list;
}

const Kind *findKind(const std::vector<Kind> &list, std::string_view name) {
    for (const Kind &k : list)
        if (k.name == name) return &k;
    return nullptr;
}

} // namespace paper
