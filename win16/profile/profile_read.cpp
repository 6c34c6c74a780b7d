// GetPrivateProfileInt and GetPrivateProfileString: reading one key of a
// profile file. A read never fails: a file that is missing, cannot be read
// or is too large, a missing section or key, all give the caller's default.
#include "win16/profile/profile_file.h"
#include "win16/profile/profile_number.h"
#include "win16/profile/profile_text.h"
#include "win16/winprofile.h"

#include <cstring>
#include <optional>

namespace {

// The value of the key, read from the file; nullopt when there is none.
std::optional<std::string> lookUp(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpFileName) {
    using namespace win16::profile;
    if (!lpAppName || !lpKeyName || !lpFileName) return std::nullopt;
    // Writes not yet on disk are read as if they were.
    if (const std::string *waiting = pendingBytes(lpFileName)) {
        auto value = findValue(*waiting, lpAppName, lpKeyName);
        return value ? std::optional<std::string>(*value) : std::nullopt;
    }
    const ReadProfile &read = readOnce(lpFileName);
    if (read.file.state == FileBytes::State::TooLarge) reportTooLarge(lpFileName);
    if (read.file.state != FileBytes::State::Read) return std::nullopt;
    auto value = read.index.find(lpAppName, lpKeyName);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

} // namespace

UINT GetPrivateProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, int16_t nDefault, LPCSTR lpFileName) {
    std::optional<std::string> value = lookUp(lpAppName, lpKeyName, lpFileName);
    if (!value) return static_cast<UINT>(nDefault);
    return win16::profile::readNumber(*value);
}

// Copies the value (or lpDefault, or nothing when that is null) into
// lpReturnedString, at most nSize - 1 bytes and a terminating NUL; returns
// the number of bytes copied. A value holding a NUL ends there.
int16_t GetPrivateProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault,
                                LPSTR lpReturnedString, int16_t nSize, LPCSTR lpFileName) {
    if (!lpReturnedString || nSize <= 0) return 0;
    std::optional<std::string> value = lookUp(lpAppName, lpKeyName, lpFileName);
    std::string_view text = value ? std::string_view(*value) : lpDefault ? lpDefault : "";
    text = text.substr(0, text.find('\0'));
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(nSize - 1));
    std::memcpy(lpReturnedString, text.data(), n);
    lpReturnedString[n] = '\0';
    return static_cast<int16_t>(n);
}
