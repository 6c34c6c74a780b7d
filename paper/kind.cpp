#include "paper/kind.h"

#include "paper/spacing.h"

namespace paper {

const std::vector<Kind> &kinds() {
    static const std::vector<Kind> list = [] {
        std::vector<Kind> each{dotKind(),         isometricKind(), hexKind(),
                               linedKind(),       staffKind(),     smithKind(),
                               probabilityKind(), weibullKind(),   ternaryKind()};
        for (Kind &kind : each)
            kind = withLineWidthsChecked(std::move(kind));
        return each;
    }();
    return list;
}

const Kind *findKind(const std::vector<Kind> &list, std::string_view name) {
    for (const Kind &k : list)
        if (k.name == name) return &k;
    return nullptr;
}

} // namespace paper
