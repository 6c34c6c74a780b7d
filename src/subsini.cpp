// The program's subroutines, settings-file part: where the file lives, and
// loading and saving the settings record. Kept apart from painting and
// printing so that the renderer loads settings without the window system.
#include "subs.h"

#include "global.h"
#include "kinds.h"

#include <cstdio>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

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

// ---------------------------------------------------------------- [PAPER]

// The window's own two papers by the words the settings file gives them;
// with either, or without KIND, [TYPE] says which is shown.
static LPCSTR szOwnPapers[] = {"linlog", "polar"};

#define PAPERVALUE 256 // the longest value read, with its NUL, plus one

// Tells on stderr what of [PAPER] is not taken, and what is used instead.
static void PaperNote(LPCSTR lpszKey, const std::string &value, const std::string &why,
                      LPCSTR lpszInstead) {
    std::string shown = value.size() > 40
                            ? "a value of " + std::to_string(value.size()) + " or more characters"
                            : value;
    std::fprintf(stderr, "rulivane: %s [PAPER] %s=%s: %s; %s\n", szIniFile, lpszKey, shown.c_str(),
                 why.c_str(), lpszInstead);
}

// The kind's values from the texts taken, each checked again.
static paper::Values ValuesOf(int16_t i,
                              const std::vector<std::pair<std::string, std::string>> &taken) {
    paper::Values values = KindDefaults(i);
    for (const auto &[name, text] : taken)
        values.set(name, text);
    return values;
}

// Reads KIND and the keys of that kind's fields; every other kind starts at
// its defaults. A value the kind does not take leaves that field at its
// default, and so does one that spoils the
// paper with the others (a dot as wide as the pitch); each says so on
// stderr. A KIND that names no kind leaves the window's own paper.
void GetPaperDefaults(void) {
    char szValue[PAPERVALUE];

    nKind = -1;
    bPaperKept = FALSE;
    for (int16_t k = 0; k < KindCount(); k++)
        SetKindValues(k, KindDefaults(k));
    GetPrivateProfileString("PAPER", "KIND", "", szValue, sizeof szValue, szIniFile);
    if (!szValue[0]) return;
    bPaperKept = TRUE;
    int16_t i = FindKind(szValue);
    if (i < 0) {
        for (LPCSTR lpszOwn : szOwnPapers)
            if (!strcasecmp(lpszOwn, szValue)) return;
        std::string names = std::string(szOwnPapers[0]) + ", " + szOwnPapers[1];
        for (int16_t k = 0; k < KindCount(); k++)
            names += ", " + KindOf(k).name;
        PaperNote("KIND", szValue, "no such kind of paper (" + names + ")",
                  "the paper of [TYPE] is shown");
        return;
    }

    std::vector<std::pair<std::string, std::string>> taken;
    std::vector<std::string> keys;
    for (const paper::Option &field : KindFields(i)) {
        const std::string key = FieldKey(field);
        int16_t n =
            GetPrivateProfileString("PAPER", key.c_str(), "", szValue, sizeof szValue, szIniFile);
        std::string text = szValue;
        if (text.empty()) continue;
        if (n >= (int16_t)sizeof szValue - 2) {
            PaperNote(key.c_str(), text,
                      "a value is at most " + std::to_string(sizeof szValue - 3) + " characters",
                      "the default is used");
            continue;
        }
        try {
            if (field.type == paper::Option::Type::Flag) {
                if (text == "0") continue;
                if (text != "1") throw paper::Error("--" + field.name + " wants 1 or 0");
            }
            paper::Values check = KindDefaults(i);
            check.set(field.name, text);
            KindSheetSize(check); // a sheet's name is checked by the sheet it names
            taken.emplace_back(field.name, text);
            keys.push_back(key);
        } catch (const paper::Error &e) {
            PaperNote(key.c_str(), text, e.what(), "the default is used");
        }
    }
    // Fields that spoil the paper together: the one the engine names goes
    // back to its default, until the paper can be made.
    for (;;) {
        paper::Values values = ValuesOf(i, taken);
        try {
            const paper::SheetSize size = KindSheetSize(values);
            KindSheet(i, values, size.width, size.height);
            SetKindValues(i, values);
            break;
        } catch (const paper::Error &e) {
            const int16_t f = FieldNamed(i, e.what());
            const std::string name = f < 0 ? "" : KindFields(i)[(std::size_t)f].name;
            std::size_t t = 0;
            while (t < taken.size() && taken[t].first != name)
                t++;
            if (t == taken.size()) {
                PaperNote("KIND", KindOf(i).name, e.what(), "every field takes its default");
                taken.clear();
                continue;
            }
            PaperNote(keys[t].c_str(), taken[t].second, e.what(), "the default is used");
            taken.erase(taken.begin() + (std::ptrdiff_t)t);
            keys.erase(keys.begin() + (std::ptrdiff_t)t);
        }
    }
    nKind = i;
}

// Writes KIND and each field of the kind shown that was given a value (a
// flag as 1); a field left at its default loses its key. The window's own
// paper writes KIND alone. Nothing is written while [PAPER] is not kept.
void SavePaperDefaults(void) {
    if (!bPaperKept && nKind < 0) return;
    if (nKind < 0) {
        WritePrivateProfileString("PAPER", "KIND", LinLog ? szOwnPapers[0] : szOwnPapers[1],
                                  szIniFile);
        return;
    }
    WritePrivateProfileString("PAPER", "KIND", KindOf(nKind).name.c_str(), szIniFile);
    const paper::Values &values = KindValues(nKind);
    for (const paper::Option &field : KindFields(nKind)) {
        const std::string key = FieldKey(field);
        if (!values.chosen(field.name))
            WritePrivateProfileString("PAPER", key.c_str(), NULL, szIniFile);
        else
            WritePrivateProfileString(
                "PAPER", key.c_str(),
                field.type == paper::Option::Type::Flag ? "1" : values.text(field.name).c_str(),
                szIniFile);
    }
}
