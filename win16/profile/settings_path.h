// Where a user's settings live ($XDG_CONFIG_HOME/<dir>, else
// $HOME/.config/<dir>), and whether that folder may be used: only when it
// is the user's own and no one else can write it (whole_file.h,
// privateFolder), so that another user cannot plant settings, links or
// stores in it, nor read what is saved there.
#pragma once

#define WIN16_GATE profile
#include "win16/module_gate.h"

#include "win16/profile/whole_file.h"

#include <string>

namespace win16::profile {

struct SettingsPath {
    std::string path;   // <config>/<dir>/<file>; empty when no home is known
    std::string folder; // <config>/<dir>
    WriteResult usable; // ok, or why the folder may not be used
};
SettingsPath settingsPath(const char *dirName, const char *fileName);

// Whether `path` is a file in a folder that settingsPath handed out: such
// a file is written only while its folder is private.
bool inSettingsFolder(const std::string &path);

// Whether GetUserSettingsPath refused the settings folder and said so; a
// save to the empty path it then gave says nothing more.
bool settingsFolderRefused();

} // namespace win16::profile
