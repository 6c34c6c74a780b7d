// The program's subroutines, settings-file part: where the file lives, and
// loading and saving the settings record. Kept apart from painting and
// printing so that the renderer loads settings without the window system.
#include "subs.h"

#include "global.h"

// The settings file is RULIVANE/RULIVANE.INI in the user's settings
// directory. A path that cannot be made (no home directory) stays empty:
// every key then takes its default and the writes fail.
void InitIniFile(void) {
    GetUserSettingsPath("RULIVANE", "RULIVANE.INI", szIniFile, sizeof szIniFile);
}

// Loads every variable of the settings record from the settings file, each
// missing key taking its built-in default. Nothing is checked: flags take
// the 16 bits as signed, counts as unsigned.
void GetDefaults(void) {
    for (const SETTING &s : Settings) {
        UINT value = GetPrivateProfileInt(s.Section, s.Key, s.Default, szIniFile);
        if (s.Flag)
            *s.Flag = (int16_t)value;
        else
            *s.Count = (WORD)value;
    }
}

// Writes every variable of the record but Save, in the order they are read,
// each as the decimal text of its 16 bits taken as signed.
void SaveDefaults(void) {
    static char szValue[NSETTINGS][7];

    for (int i = 1; i < NSETTINGS; i++) {
        const SETTING &s = Settings[i];
        int16_t value = s.Flag ? *s.Flag : (int16_t)*s.Count;
        wsprintfn(szValue[i], sizeof szValue[i], "%d", value);
        WritePrivateProfileString(s.Section, s.Key, szValue[i], szIniFile);
    }
}

// Writes OPTIONS/SAVE. The text has room for three characters: a value
// whose text is longer (only a hand-edited file can bring one) is on all
// the same, and is written as 1.
void SaveSaveFlag(void) {
    static char szSave[4];

    if (Save > 999 || Save < -99)
        wsprintfn(szSave, sizeof szSave, "%d", 1);
    else
        wsprintfn(szSave, sizeof szSave, "%d", Save);
    WritePrivateProfileString("OPTIONS", "SAVE", szSave, szIniFile);
}
