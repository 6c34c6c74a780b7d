// The text of a profile (INI) file: finding a key's value and editing one
// key or section, over the file's bytes as they stand. Pure functions, no
// I/O; any bytes are accepted.
//
// The format, line by line (a line ends at LF; a CR before the LF belongs to
// the line end; the last line may have no end):
//   - spaces, tabs and CRs around a line, a name or a value are ignored;
//   - a line whose first character is '[' heads a section; its name runs to
//     the first ']' (or the end of the line);
//   - a line whose first character is ';' is a comment;
//   - any other line with a '=' is a key: the name before the first '=',
//     the value after it;
//   - every other line (blank or not) is kept and otherwise ignored.
// Section and key names match without regard to the case of ASCII letters.
// The first section of a name is the section: a later one of the same name
// is neither read nor written. Within it, the first key of a name wins.
#pragma once

#define WIN16_GATE profile
#include "win16/module_gate.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace win16::profile {

// The value of key `key` in section `section`, trimmed; nullopt when the
// section or the key is missing.
std::optional<std::string_view> findValue(std::string_view text, std::string_view section,
                                          std::string_view key);

// Where every key's value lies in a text, found in one pass over it, so
// that looking up many keys costs one reading of the text: the same answers
// as findValue. The text must outlive the index.
class ProfileIndex {
  public:
    ProfileIndex() = default;
    explicit ProfileIndex(std::string_view text);
    std::optional<std::string_view> find(std::string_view section, std::string_view key) const;

  private:
    // Names folded to lower case; a section's keys, by name.
    using Keys = std::unordered_map<std::string, std::string_view>;
    std::unordered_map<std::string, Keys> sections_;
};

// Whether a name or value can be written so that it reads back as written:
// a section name without ']', a key name without '=' that does not start
// with '[' or ';', neither empty after trimming, and no line end in any.
bool isWritableSection(std::string_view section);
bool isWritableKey(std::string_view key);
bool isWritableValue(std::string_view value);

// `text` with key `key` of section `section` set to `value` (names and value
// trimmed, as they would read back):
//   - an existing key's line keeps everything up to the value (its
//     indentation and the spelling of its name) and its own line end;
//   - a missing key is added after the last line of its section that is
//     neither blank nor a comment;
//   - a missing section is added at the end of the file, after a blank line.
// New lines take the line end of the file's first line (LF for a file
// without one); a file without a final line end still has none afterwards.
// Every other byte stays as it was. Names and value must be writable.
std::string setValue(std::string_view text, std::string_view section, std::string_view key,
                     std::string_view value);

// `text` without the first key `key` of section `section`, or without the
// whole section (its heading up to the next heading) when `key` is nullopt.
// Unchanged when there is no such key or section.
std::string removeEntry(std::string_view text, std::string_view section,
                        std::optional<std::string_view> key);

} // namespace win16::profile
