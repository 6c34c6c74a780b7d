/*
 * Gathers every paper kind, each passed through withLineWidthsChecked, and turns the sheet options
 * into a size.
 */
#include "paper/kind.h"

#include "paper/spacing.h"
#include "paper/units.h"

#include <utility>

namespace paper {

std::vector<Kind> kinds(const GridRuler &rule) {
    std::vector<Kind> each{linlogKind(rule),  polarKind(rule), dotKind(),    isometricKind(),
                           hexKind(),         linedKind(),     staffKind(),  smithKind(),
                           probabilityKind(), weibullKind(),   ternaryKind()};
    for (Kind &kind : each)
        kind = withLineWidthsChecked(std::move(kind));
    return each;
}

const std::vector<Kind> &kinds() {
    // Built once on first use with an empty ruler, so its lin-log and polar kinds refuse to build.
    static const std::vector<Kind> list = kinds(GridRuler());
    return list;
}

const Kind *findKind(const std::vector<Kind> &list, std::string_view name) {
    // Returns the first kind whose name matches exactly, or nullptr.
    for (const Kind &k : list)
        if (k.name == name) return &k;
    return nullptr;
}

std::vector<Option> sheetOptions() {
    Option paper = textOption("paper", "NAME", std::string("the sheet: ") + kSheetNames, "A4");
    paper.label = "Sheet";
    return {paper, flagOption("landscape", "turn the sheet")};
}

SheetSize sheetOf(const Values &values) {
    const std::string &name = values.text("paper");
    std::optional<SheetSize> size = sheetSize(name);
    if (!size) throw Error("--paper wants " + std::string(kSheetNames) + ", not '" + name + "'");
    // Swapped only after the name has been checked.
    if (values.flag("landscape")) std::swap(size->width, size->height);
    return *size;
}

} // namespace paper
