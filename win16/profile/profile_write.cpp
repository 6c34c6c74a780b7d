// WritePrivateProfileString: setting one key of a profile file (creating
// the file, its directory, the section and the key as needed), or removing
// a key (null value) or a whole section (null key). Every other byte of the
// file stays as it was, and the file is replaced whole, never rewritten in
// place, together with the writes around it (profile_file.h). A write that
// fails leaves the file as it was, returns FALSE and says why in one line
// on stderr (the same failure again is not repeated); a failure of the disk
// itself is told in the same way when the writes are committed.
#include "win16/journal/journal.h"
#include "win16/profile/profile_file.h"
#include "win16/profile/profile_text.h"
#include "win16/profile/settings_path.h"
#include "win16/profile/whole_file.h"
#include "win16/winprofile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

namespace {

void record(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString) {
    if (!win16::journal::enabled()) return;
    std::string line = "WritePrivateProfileString";
    for (LPCSTR part : {lpAppName, lpKeyName, lpString})
        if (part) line += std::string(" ") + part;
    win16::journal::record(std::move(line));
}

// The file's next content, or nullopt when the names or value cannot be
// written.
std::optional<std::string> edited(const std::string &text, LPCSTR lpAppName, LPCSTR lpKeyName,
                                  LPCSTR lpString) {
    using namespace win16::profile;
    if (!isWritableSection(lpAppName)) return std::nullopt;
    if (!lpKeyName) return removeEntry(text, lpAppName, std::nullopt);
    if (!isWritableKey(lpKeyName)) return std::nullopt;
    if (!lpString) return removeEntry(text, lpAppName, lpKeyName);
    if (!isWritableValue(lpString)) return std::nullopt;
    return setValue(text, lpAppName, lpKeyName, lpString);
}

} // namespace

BOOL WritePrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString,
                               LPCSTR lpFileName) {
    using namespace win16::profile;
    record(lpAppName, lpKeyName, lpString);
    if (!lpAppName || !lpFileName) return FALSE;
    try {
        const std::string *waiting = pendingBytes(lpFileName);
        FileBytes file;
        if (!waiting) {
            file = readFile(lpFileName);
            if (file.state == FileBytes::State::TooLarge) {
                reportTooLarge(lpFileName);
                return FALSE;
            }
            if (file.state == FileBytes::State::Failed) {
                // Never replace what we could not read.
                reportFailure(lpFileName, std::strerror(file.error));
                return FALSE;
            }
        }
        const std::string &text = waiting ? *waiting : file.bytes;
        std::optional<std::string> next = edited(text, lpAppName, lpKeyName, lpString);
        if (!next) {
            reportFailure(lpFileName, "a section or key name or a value that cannot be written");
            return FALSE;
        }
        if (*next == text) return TRUE; // nothing changes: leave the file alone
        if (next->size() > kMaxFileBytes) {
            reportFailure(lpFileName, "it would hold more than 1 MB");
            return FALSE;
        }
        if (!waiting) {
            // What can be told now is told now; only the disk's own failures
            // wait for the commit.
            win16::profile::WriteResult writable = win16::profile::checkWritable(
                lpFileName,
                {.makeDirectories = true, .privateFolder = inSettingsFolder(lpFileName)});
            if (!writable) {
                reportFailure(lpFileName, writable.reason());
                return FALSE;
            }
        }
        setPending(lpFileName, std::move(*next), file.bytes);
        return TRUE;
    } catch (const std::bad_alloc &) {
        reportFailure(lpFileName, std::strerror(ENOMEM));
        return FALSE;
    }
}
