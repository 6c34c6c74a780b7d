// The text of a profile (INI) file: lines, their kinds, lookup and edits.
#include "win16/profile/profile_text.h"

#include <cstddef>
#include <initializer_list>

namespace win16::profile {
namespace {

using std::size_t;
using std::string_view;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

string_view trim(string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string folded(string_view name) {
    std::string out(name);
    for (char &c : out)
        c = lower(c);
    return out;
}

bool sameName(string_view a, string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// One line: [begin, contentEnd) is its text, [contentEnd, end) its line end
// (LF or CR LF; empty for a last line without one).
struct Line {
    size_t begin = 0, contentEnd = 0, end = 0;
    bool hasEnd() const { return end > contentEnd; }
};

class Lines {
  public:
    explicit Lines(string_view text, size_t from = 0) : text_(text), pos_(from) {}
    bool next(Line &line) {
        if (pos_ >= text_.size()) return false;
        line.begin = pos_;
        size_t lf = text_.find('\n', pos_);
        if (lf == string_view::npos) {
            line.contentEnd = line.end = text_.size();
        } else {
            line.end = lf + 1;
            line.contentEnd = lf > pos_ && text_[lf - 1] == '\r' ? lf - 1 : lf;
        }
        pos_ = line.end;
        return true;
    }

  private:
    string_view text_;
    size_t pos_;
};

enum class Kind { Blank, Comment, Section, Key, Other };

// What a line is. For a key, [valueBegin, valueEnd) is where its trimmed
// value lies in the text (an empty value lies just after the '=').
struct Parsed {
    Kind kind = Kind::Other;
    string_view name, value;
    size_t valueBegin = 0, valueEnd = 0;
};

Parsed parse(string_view text, const Line &line) {
    string_view content = text.substr(line.begin, line.contentEnd - line.begin);
    string_view t = trim(content);
    Parsed p;
    if (t.empty()) {
        p.kind = Kind::Blank;
    } else if (t.front() == ';') {
        p.kind = Kind::Comment;
    } else if (t.front() == '[') {
        p.kind = Kind::Section;
        string_view inner = t.substr(1);
        p.name = trim(inner.substr(0, inner.find(']')));
    } else if (size_t eq = content.find('='); eq != string_view::npos) {
        p.kind = Kind::Key;
        p.name = trim(content.substr(0, eq));
        p.value = trim(content.substr(eq + 1));
        p.valueBegin = p.value.empty() ? line.begin + eq + 1
                                       : static_cast<size_t>(p.value.data() - text.data());
        p.valueEnd = p.valueBegin + p.value.size();
    }
    return p;
}

// The heading line of the first section named `section`.
std::optional<Line> findSection(string_view text, string_view section) {
    Lines lines(text);
    Line line;
    while (lines.next(line)) {
        Parsed p = parse(text, line);
        if (p.kind == Kind::Section && sameName(p.name, section)) return line;
    }
    return std::nullopt;
}

// Walks the section whose heading ends at `from`: the first key named `key`
// (nullopt when there is none), the last line that is neither blank nor a
// comment (`last`, starting as the heading) and where the section ends.
struct SectionScan {
    std::optional<Line> key;
    Parsed keyParsed;
    Line last;
    size_t end = 0;
};

SectionScan scanSection(string_view text, const Line &heading, string_view key) {
    SectionScan scan;
    scan.last = heading;
    scan.end = text.size();
    Lines rest(text, heading.end);
    Line line;
    while (rest.next(line)) {
        Parsed p = parse(text, line);
        if (p.kind == Kind::Section) {
            scan.end = line.begin;
            break;
        }
        if (p.kind == Kind::Key && !scan.key && sameName(p.name, key)) {
            scan.key = line;
            scan.keyParsed = p;
        }
        if (p.kind != Kind::Blank && p.kind != Kind::Comment) scan.last = line;
    }
    return scan;
}

// The line end of the file's first line, LF when it has none.
string_view lineEnd(string_view text) {
    Lines lines(text);
    Line line;
    if (lines.next(line) && line.hasEnd())
        return text.substr(line.contentEnd, line.end - line.contentEnd);
    return "\n";
}

std::string concat(std::initializer_list<string_view> parts) {
    size_t n = 0;
    for (string_view p : parts)
        n += p.size();
    std::string out;
    out.reserve(n);
    for (string_view p : parts)
        out.append(p);
    return out;
}

std::string appendSection(string_view text, string_view section, string_view key,
                          string_view value) {
    string_view eol = lineEnd(text);
    if (text.empty()) return concat({"[", section, "]", eol, key, "=", value, eol});
    bool finalEnd = text.back() == '\n';
    size_t stop = finalEnd ? text.size() - 1 : text.size();
    size_t lf = stop == 0 ? string_view::npos : text.rfind('\n', stop - 1);
    size_t lastBegin = lf == string_view::npos ? 0 : lf + 1;
    bool lastBlank = trim(text.substr(lastBegin, stop - lastBegin)).empty();
    return concat({text, finalEnd ? "" : eol, lastBlank ? "" : eol, "[", section, "]", eol, key,
                   "=", value, finalEnd ? eol : ""});
}

// `text` without [begin, end). When that takes away the last line and it
// had no line end, the line before loses its own, so that the file still
// ends without one.
std::string cut(string_view text, size_t begin, size_t end) {
    if (end == text.size() && begin > 0 && text.back() != '\n') {
        --begin; // the LF ending the line before
        if (begin > 0 && text[begin - 1] == '\r') --begin;
    }
    return concat({text.substr(0, begin), text.substr(end)});
}

} // namespace

std::optional<string_view> findValue(string_view text, string_view section, string_view key) {
    section = trim(section);
    key = trim(key);
    std::optional<Line> heading = findSection(text, section);
    if (!heading) return std::nullopt;
    SectionScan scan = scanSection(text, *heading, key);
    if (!scan.key) return std::nullopt;
    return scan.keyParsed.value;
}

ProfileIndex::ProfileIndex(string_view text) {
    Lines lines(text);
    Line line;
    Keys *keys = nullptr; // the section read now, when it is the first of its name
    while (lines.next(line)) {
        Parsed p = parse(text, line);
        if (p.kind == Kind::Section) {
            auto [it, first] = sections_.try_emplace(folded(p.name));
            keys = first ? &it->second : nullptr;
        } else if (p.kind == Kind::Key && keys) {
            keys->try_emplace(folded(p.name), p.value);
        }
    }
}

std::optional<string_view> ProfileIndex::find(string_view section, string_view key) const {
    auto s = sections_.find(folded(trim(section)));
    if (s == sections_.end()) return std::nullopt;
    auto k = s->second.find(folded(trim(key)));
    if (k == s->second.end()) return std::nullopt;
    return k->second;
}

bool isWritableSection(string_view section) {
    return !trim(section).empty() && section.find_first_of("]\r\n") == string_view::npos;
}

bool isWritableKey(string_view key) {
    string_view t = trim(key);
    return !t.empty() && t.front() != '[' && t.front() != ';' &&
           key.find_first_of("=\r\n") == string_view::npos;
}

bool isWritableValue(string_view value) {
    return value.find_first_of("\r\n") == string_view::npos;
}

std::string setValue(string_view text, string_view section, string_view key, string_view value) {
    section = trim(section);
    key = trim(key);
    value = trim(value);
    std::optional<Line> heading = findSection(text, section);
    if (!heading) return appendSection(text, section, key, value);
    SectionScan scan = scanSection(text, *heading, key);
    if (scan.key) {
        const Parsed &p = scan.keyParsed;
        return concat({text.substr(0, p.valueBegin), value, text.substr(p.valueEnd)});
    }
    const Line &last = scan.last;
    if (!last.hasEnd()) return concat({text, lineEnd(text), key, "=", value});
    string_view eol = text.substr(last.contentEnd, last.end - last.contentEnd);
    return concat({text.substr(0, last.end), key, "=", value, eol, text.substr(last.end)});
}

std::string removeEntry(string_view text, string_view section, std::optional<string_view> key) {
    section = trim(section);
    std::optional<Line> heading = findSection(text, section);
    if (!heading) return std::string(text);
    SectionScan scan = scanSection(text, *heading, key ? trim(*key) : string_view());
    if (!key) return cut(text, heading->begin, scan.end);
    if (!scan.key) return std::string(text);
    return cut(text, scan.key->begin, scan.key->end);
}

} // namespace win16::profile
