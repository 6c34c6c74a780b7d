// A kind of the engine made into its listing, as a test reads it.
#pragma once

#include "paper/kind.h"
#include "paper/write/listing.h"
#include "tests/paper/listing_reader.h"

#include <string>
#include <utility>
#include <vector>

using Options = std::vector<std::pair<std::string, std::string>>;

// A case's options as the command line would give them.
inline std::string describe(const Options &options) {
    std::string text;
    for (const auto &[name, value] : options)
        text += (text.empty() ? "--" : " --") + name + " " + value;
    return text.empty() ? "defaults" : text;
}

inline paper::Sheet makeSheet(const std::string &kind, const Options &options, double width = 210,
                              double height = 297) {
    const paper::Kind *k = paper::findKind(paper::kinds(), kind);
    if (!k) throw std::logic_error("no kind " + kind);
    paper::Values values(k->options);
    for (const auto &[name, text] : options)
        values.set(name, text);
    return k->build(values, width, height);
}

inline listing::Page makeListing(const std::string &kind, const Options &options,
                                 double width = 210, double height = 297) {
    return listing::read(paper::listing({makeSheet(kind, options, width, height)})).at(0);
}
