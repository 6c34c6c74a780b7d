// libFuzzer target for the profile reader and writer.
//
// An input is one edit and the file it applies to:
//   SECTION|KEY|VALUE|OP        the first line; OP 'k' removes the key,
//   ...file bytes...            'x' the section, anything else sets it
// Any bytes are an input; a missing field is empty.
//
// Beyond "no crash, no sanitizer report", each edit is checked:
//   - a set key reads back as its value, and setting it again changes nothing;
//   - no other key (of a fixed set of probes) reads differently afterwards,
//     except keys of the removed section;
//   - the bytes of the file are kept but for the old value;
//   - the file functions (WritePrivateProfileString, GetPrivateProfileInt,
//     GetPrivateProfileString) on a real file agree with the text functions.
#include "win16/profile/profile_file.h"
#include "win16/profile/profile_number.h"
#include "win16/profile/profile_text.h"
#include "win16/windows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using namespace win16::profile;

#define CHECK(condition)                                                                           \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "check failed: %s (line %d)\n", #condition, __LINE__);            \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string folded(std::string_view s) {
    std::string out(trim(s));
    for (char &c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

const std::array<const char *, 8> kSections = {"OPTIONS", "TYPE", "LINLOG", "POLAR",
                                               "options", "A",    "S",      ""};
const std::array<const char *, 9> kKeys = {"SAVE", "LINLOG", "POLAR", "XMAJOR", "xmajor",
                                           "K",    "A",      "X",     ""};

struct Edit {
    std::string section, key, value;
    char op = 's';
    std::string text;
};

Edit parse(std::string_view input) {
    Edit edit;
    std::size_t lf = input.find('\n');
    std::string_view header = input.substr(0, lf);
    edit.text = lf == std::string_view::npos ? "" : std::string(input.substr(lf + 1));
    std::string *fields[] = {&edit.section, &edit.key, &edit.value};
    for (std::string *field : fields) {
        std::size_t bar = header.find('|');
        *field = std::string(header.substr(0, bar));
        header = bar == std::string_view::npos ? std::string_view() : header.substr(bar + 1);
    }
    if (!header.empty() && (header.front() == 'k' || header.front() == 'x'))
        edit.op = header.front();
    return edit;
}

// Every probe but those the edit may change reads as before.
void checkOthersKept(const std::string &before, const std::string &after, const Edit &edit) {
    std::string section = folded(edit.section), key = folded(edit.key);
    auto probe = [&](std::string_view s, std::string_view k) {
        if (folded(s) == section && (edit.op == 'x' || folded(k) == key)) return;
        CHECK(findValue(before, s, k) == findValue(after, s, k));
    };
    for (const char *s : kSections) {
        for (const char *k : kKeys)
            probe(s, k);
        probe(s, edit.key);
    }
    for (const char *k : kKeys)
        probe(edit.section, k);
}

// All of `before` is still in `after` but for `dropped` bytes of it.
void checkBytesKept(std::string_view before, std::string_view after, std::size_t dropped) {
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t room = std::min(before.size(), after.size()) - prefix, suffix = 0;
    while (suffix < room && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    CHECK(prefix + suffix + dropped >= before.size());
}

// The edit through the text functions; nullopt when it is refused.
std::optional<std::string> applyText(const Edit &edit) {
    if (!isWritableSection(edit.section)) return std::nullopt;
    if (edit.op == 'x') return removeEntry(edit.text, edit.section, std::nullopt);
    if (!isWritableKey(edit.key)) return std::nullopt;
    if (edit.op == 'k') return removeEntry(edit.text, edit.section, edit.key);
    if (!isWritableValue(edit.value)) return std::nullopt;
    return setValue(edit.text, edit.section, edit.key, edit.value);
}

void checkText(const Edit &edit) {
    std::optional<std::string_view> old = findValue(edit.text, edit.section, edit.key);
    if (old) readNumber(*old);
    std::optional<std::string> after = applyText(edit);
    if (!after) return;
    checkOthersKept(edit.text, *after, edit);
    if (edit.op == 's') {
        CHECK(findValue(*after, edit.section, edit.key) == trim(edit.value));
        CHECK(setValue(*after, edit.section, edit.key, edit.value) == *after);
        checkBytesKept(edit.text, *after, old ? old->size() : 0);
    } else {
        CHECK(after->size() <= edit.text.size());
        if (edit.op == 'k' && !old) CHECK(*after == edit.text);
    }
}

std::string scratchFile() {
    static std::string path = [] {
        const char *base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string dir = std::string(base) + "/rulivane-fuzz-XXXXXX";
        if (!::mkdtemp(dir.data())) std::abort();
        static std::string removeAtExit = dir;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        return dir + "/F.INI";
    }();
    return path;
}

// The same edit through the file functions, on C strings (a NUL in a name
// or value ends it there).
void checkFile(Edit edit) {
    for (std::string *s : {&edit.section, &edit.key, &edit.value})
        s->resize(std::strlen(s->c_str()));
    const std::string path = scratchFile();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(edit.text.data(), static_cast<std::streamsize>(edit.text.size()));
    }
    const char *key = edit.op == 'x' ? nullptr : edit.key.c_str();
    const char *value = edit.op == 's' ? edit.value.c_str() : nullptr;
    std::optional<std::string> expected = applyText(edit);
    BOOL ok = WritePrivateProfileString(edit.section.c_str(), key, value, path.c_str());
    CHECK(ok == (expected ? TRUE : FALSE));
    CHECK(commitWrites()); // as the program does before it next waits
    std::ifstream in(path, std::ios::binary);
    std::string now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    CHECK(now == expected.value_or(edit.text));

    std::optional<std::string_view> found = findValue(now, edit.section, edit.key);
    UINT number = GetPrivateProfileInt(edit.section.c_str(), edit.key.c_str(), -7, path.c_str());
    CHECK(number == (found ? readNumber(*found) : static_cast<UINT>(-7)));
    char buffer[32];
    int16_t n = GetPrivateProfileString(edit.section.c_str(), edit.key.c_str(), "(none)", buffer,
                                        sizeof buffer, path.c_str());
    std::string_view want = found ? *found : "(none)";
    want = want.substr(0, std::min(want.find('\0'), sizeof buffer - 1));
    CHECK(std::string_view(buffer, static_cast<std::size_t>(n)) == want);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    Edit edit = parse(std::string_view(reinterpret_cast<const char *>(data), size));
    checkText(edit);
    checkFile(edit);
    return 0;
}
