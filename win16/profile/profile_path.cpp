// GetUserSettingsPath: where a user's settings file lives, following the
// XDG base directory rules ($XDG_CONFIG_HOME, else $HOME/.config, else the
// home directory of the user's account).
#include "win16/winprofile.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// An absolute directory from the environment, or nothing.
std::string absoluteFromEnv(const char *name) {
    const char *value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string homeDirectory() {
    std::string home = absoluteFromEnv("HOME");
    if (!home.empty()) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd pw {};
    struct passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

std::string configDirectory() {
    std::string config = absoluteFromEnv("XDG_CONFIG_HOME");
    if (!config.empty()) return config;
    std::string home = homeDirectory();
    if (home.empty()) return {};
    if (home.back() != '/') home += '/';
    return home + ".config";
}

} // namespace

int16_t GetUserSettingsPath(LPCSTR lpDirName, LPCSTR lpFileName, LPSTR lpBuffer, int16_t nSize) {
    if (!lpBuffer || nSize <= 0) return 0;
    lpBuffer[0] = '\0';
    if (!lpDirName || !lpFileName) return 0;
    std::string path = configDirectory();
    if (path.empty()) return 0;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path != "/") path += '/';
    path = path + lpDirName + '/' + lpFileName;
    if (path.size() >= static_cast<std::size_t>(nSize)) return 0;
    std::memcpy(lpBuffer, path.c_str(), path.size() + 1);
    return static_cast<int16_t>(path.size());
}
