// rulivane-render's man page, made from its template (man/rulivane-render.1.in)
// and the registry: the template holds the prose, each kind's after a
// comment line `.\" kind NAME`, up to the next such line or `.\" kinds end`;
// the page gets an entry for every kind of the registry in its order (its
// prose, or its summary where the template has none) with the kind's
// options, and at `.\" options of every kind` the options every kind takes.
#pragma once

#include <map>
#include <string>

namespace docs {

// The template's prose of each kind, by the kind's word.
std::map<std::string, std::string> kindProse(const std::string &page);

// The man page.
std::string manPage(const std::string &page);

} // namespace docs
