// GetUserSettingsPath: where a user's settings file lives, following the
// XDG base directory rules ($XDG_CONFIG_HOME, else $HOME/.config, else the
// home directory of the user's account), in a folder of the user's own.
#include "win16/profile/settings_path.h"
#include "win16/winprofile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// An absolute directory from the environment, or nothing.
std::string absoluteFromEnv(const char *name) {
    const char *value = std::getenv(name);
    // A relative or empty value counts as unset, so callers fall back to the next source.
    return value && value[0] == '/' ? std::string(value) : std::string();
}

std::string homeDirectory() {
    std::string home = absoluteFromEnv("HOME");
    if (!home.empty()) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // When sysconf reports no limit (a value of zero or less), a 16384-byte buffer is used
    // instead.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    struct passwd pw {};
    struct passwd *found = nullptr;
    // The account's home is used only when the lookup succeeds, finds an entry, and that entry's
    // directory is absolute.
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
    // For example, HOME=/home/u gives /home/u/.config, and HOME=/ gives /.config.
    if (home.back() != '/') home += '/';
    return home + ".config";
}

std::set<std::string> &settingsFolders() {
    // Holds each folder that settingsPath found private; inSettingsFolder compares paths against
    // these strings.
    static std::set<std::string> folders;
    return folders;
}

bool &refused() {
    // Set by GetUserSettingsPath on a refusal. Nothing here clears it.
    static bool said = false;
    return said;
}

} // namespace

namespace win16::profile {

SettingsPath settingsPath(const char *dirName, const char *fileName) {
    SettingsPath settings;
    std::string path = configDirectory();
    if (path.empty()) return settings;
    // Trailing slashes are stripped, but a lone "/" is kept. So "/cfg//" gives "/cfg/dir" and "/"
    // gives "/dir".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path != "/") path += '/';
    settings.folder = path + dirName;
    settings.path = settings.folder + '/' + fileName;
    settings.usable = privateFolder(settings.folder);
    if (settings.usable) settingsFolders().insert(settings.folder);
    return settings;
}

bool inSettingsFolder(const std::string &path) {
    // A path's folder is all text before its last slash, so a path without a slash never matches.
    const auto slash = path.rfind('/');
    return slash != std::string::npos && settingsFolders().count(path.substr(0, slash)) != 0;
}

bool settingsFolderRefused() {
    return refused();
}

} // namespace win16::profile

int16_t GetUserSettingsPath(LPCSTR lpDirName, LPCSTR lpFileName, LPSTR lpBuffer, int16_t nSize) {
    if (!lpBuffer || nSize <= 0) return 0;
    // Clearing the buffer first leaves an empty string behind on every failing return below.
    lpBuffer[0] = '\0';
    if (!lpDirName || !lpFileName) return 0;
    const win16::profile::SettingsPath settings =
        win16::profile::settingsPath(lpDirName, lpFileName);
    if (settings.path.empty()) return 0;
    if (!settings.usable) {
        // Each refused folder is reported once per process, but refused() is set on every refusal.
        static std::set<std::string> told;
        if (told.insert(settings.folder).second)
            std::fprintf(stderr,
                         "%s: %s: %s; the settings are neither read nor saved, and the defaults "
                         "are used\n",
                         program_invocation_short_name, settings.folder.c_str(),
                         settings.usable.reason().c_str());
        refused() = true;
        return 0;
    }
    // The path and its NUL must both fit. With nSize 10, a 9-byte path fits, and a 10-byte path
    // returns 0 with an empty buffer.
    if (settings.path.size() >= static_cast<std::size_t>(nSize)) return 0;
    std::memcpy(lpBuffer, settings.path.c_str(), settings.path.size() + 1);
    return static_cast<int16_t>(settings.path.size());
}
