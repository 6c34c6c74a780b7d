#include "tools/make-render-docs/man_page.h"

#include "paper/sheet.h"
#include "tools/make-render-docs/command_words.h"
#include "tools/rulivane-render/drawing.h"
#include "tools/rulivane-render/request.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <vector>

namespace docs {

namespace {

const std::string kKindMark = ".\\\" kind ";
const std::string kEndMark = ".\\\" kinds end";
const std::string kEveryMark = ".\\\" options of every kind";

std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Text as roff reads it: a backslash escaped, the dashes of an option
// (a word that starts with one) as minus signs, every other character
// but ASCII by its code point, and a leading dot or quote kept as text.
std::string roff(const std::string &text) {
    std::string out;
    bool option = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (i == 0 || text[i - 1] == ' ') option = c == '-';
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && option) {
            out += "\\-";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // UTF-8: the lead byte says how many follow.
            const int more = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : 1;
            unsigned point = c & (0x3f >> more);
            for (int k = 0; k < more && i + 1 < text.size(); ++k)
                point = point << 6 | (static_cast<unsigned char>(text[++i]) & 0x3f);
            char code[16];
            std::snprintf(code, sizeof code, "\\[u%04X]", point);
            out += code;
        }
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out = "\\&" + out;
    return out;
}

// An option's entry in a list: its name and value's name as a tag, its
// help, its default, and `note`.
std::string entry(const paper::Option &o, const std::string &note = "") {
    const std::string tag = roff(typedName(o));
    std::string text = o.help;
    if (!o.fallback.empty()) text += " (default " + o.fallback + ")";
    text += note;
    const std::string head =
        o.valueName.empty() ? ".B " + tag : ".BI " + tag + " \" " + roff(o.valueName) + "\"";
    return ".TP\n" + head + "\n" + roff(text) + "\n";
}

// Entries as a list: the first apart from the text above it, the others
// one below the other, without a blank line between.
std::string listed(const std::vector<std::string> &entries) {
    std::string out;
    for (const std::string &e : entries)
        out += e + (out.empty() ? ".PD 0\n" : "");
    return out + ".PD\n";
}

// Each kind: its word, its prose, its own options.
std::string kindEntries(const std::map<std::string, std::string> &prose) {
    std::string out;
    for (const paper::Kind &kind : render::kinds()) {
        out += ".TP\n.B " + roff(kind.name) + "\n";
        const auto found = prose.find(kind.name);
        if (found != prose.end() && !found->second.empty()) {
            out += found->second;
        } else {
            std::string summary = kind.summary;
            if (!summary.empty()) summary[0] = static_cast<char>(std::toupper(summary[0]));
            out += roff(summary + ".") + "\n";
        }
        if (kind.options.empty()) continue;
        std::vector<std::string> entries;
        for (const paper::Option &o : kind.options)
            entries.push_back(entry(o));
        out += ".RS\n" + listed(entries) + ".RE\n";
    }
    return out;
}

// The options of the file, the sheet and the printer: each as every kind
// takes it, or with the kinds that take it so (after the option of the same
// name that others take).
std::string everyKindsOptions() {
    struct Seen {
        const paper::Option *option;
        std::vector<std::string> kinds;
    };
    std::vector<Seen> seen;
    const auto &kinds = render::kinds();
    for (const paper::Kind &kind : kinds)
        for (const paper::Option &o : render::fileOptions(kind)) {
            auto same = seen.begin();
            while (same != seen.end() &&
                   (same->option->name != o.name || same->option->valueName != o.valueName ||
                    same->option->help != o.help || same->option->fallback != o.fallback))
                ++same;
            if (same == seen.end()) {
                auto place = seen.end();
                for (auto it = seen.begin(); it != seen.end(); ++it)
                    if (it->option->name == o.name) place = it + 1;
                same = seen.insert(place, Seen{&o, {}});
            }
            same->kinds.push_back(kind.name);
        }
    auto named = [](const std::vector<std::string> &names) {
        std::string out;
        for (std::size_t n = 0; n < names.size(); ++n)
            out += (n == 0 ? "" : n + 1 == names.size() ? " and " : ", ") + names[n];
        return out;
    };
    std::vector<std::string> entries;
    for (const Seen &s : seen) {
        std::string note;
        if (s.kinds.size() * 2 <= kinds.size()) {
            note = "; " + named(s.kinds) + " only";
        } else if (s.kinds.size() < kinds.size()) {
            std::vector<std::string> others;
            for (const paper::Kind &kind : kinds)
                if (std::find(s.kinds.begin(), s.kinds.end(), kind.name) == s.kinds.end())
                    others.push_back(kind.name);
            note = "; every kind but " + named(others);
        }
        entries.push_back(entry(*s.option, note));
    }
    return listed(entries);
}

} // namespace

std::map<std::string, std::string> kindProse(const std::string &page) {
    std::map<std::string, std::string> prose;
    std::string *current = nullptr;
    for (const std::string &line : linesOf(page)) {
        if (line.rfind(kKindMark, 0) == 0) {
            current = &prose[line.substr(kKindMark.size())];
        } else if (line == kEndMark) {
            current = nullptr;
        } else if (current) {
            *current += line + "\n";
        }
    }
    return prose;
}

std::string manPage(const std::string &page) {
    const std::map<std::string, std::string> prose = kindProse(page);
    std::string out;
    bool inKinds = false, kindsWritten = false, everyWritten = false;
    for (const std::string &line : linesOf(page)) {
        if (line.rfind(kKindMark, 0) == 0) {
            if (!inKinds && !kindsWritten) out += kindEntries(prose);
            inKinds = kindsWritten = true;
        } else if (line == kEndMark) {
            inKinds = false;
        } else if (line == kEveryMark) {
            out += everyKindsOptions();
            everyWritten = true;
        } else if (!inKinds) {
            out += line + "\n";
        }
    }
    if (!kindsWritten || inKinds)
        throw paper::Error("the man page's template has no kinds (\"" + kKindMark +
                           "NAME\" ... \"" + kEndMark + "\")");
    if (!everyWritten) throw paper::Error("the man page's template has no \"" + kEveryMark + "\"");
    return out;
}

} // namespace docs
