// The settings file as the program uses it: InitIniFile, GetDefaults,
// SaveDefaults and the OPTIONS/SAVE write at exit; and the renderer's --ini.
#include "src/global.h"
#include "src/subs.h"
#include "support/scratch_dir.h"
#include "support/journal_log.h"
#include "win16/profile/profile_file.h"
#include "support/profile_watch_hooks.h"
#include "win16/profile/whole_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What WNDPROC does with the settings file at WM_DESTROY, and the layer
// as the program's message loop ends.
void saveAtExit() {
    // SaveDefaults runs only while Save is nonzero. A run that turned Save off still records
    // SAVE=0 through SaveSaveFlag, but every other key stays as the file had it (see
    // SaveTurnedOffChangesOnlySave).
    if (Save) SaveDefaults();
    SaveSaveFlag();
    // Writes are held until commitWrites. Every test reads the file only after it, and a child
    // stopped before it leaves the file unchanged.
    win16::profile::commitWrites();
}

// Every variable of the record set to a value no key of a file gives.
void scrambleRecord() {
    // Each entry of Settings points either at a signed Flag or at an unsigned Count. The two kinds
    // get different marker values, so a variable GetDefaults fails to set shows up as a marker
    // rather than a plausible number.
    for (const SETTING &s : Settings) {
        if (s.Flag)
            *s.Flag = 0x5a5a;
        else
            *s.Count = 0xa5a5;
    }
}

// Puts a carriage return before every newline, so "a\nb" becomes "a\r\nb"; text without a newline
// comes back unchanged.
std::string crlf(const std::string &text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// Splits text into lines that keep their newline, so "a\nb" gives {"a\n", "b"}; empty text gives
// no lines.
std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        // With no further newline, the rest of the text is the last line. Setting end to its last
        // character makes the substr take everything to the end and ends the loop.
        if (end == std::string::npos) end = text.size() - 1;
        lines.push_back(text.substr(begin, end + 1 - begin));
        begin = end + 1;
    }
    return lines;
}

// Each test gets a fresh ScratchDir, with szIniFile pointing at RULIVANE/RULIVANE.INI inside it.
// That directory exists only once writeFile or a save creates it.
class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        path = dir / "RULIVANE/RULIVANE.INI";
        // szIniFile is a fixed char array. The assert keeps snprintf from cutting a long scratch
        // path short, which would point the program at some other file.
        ASSERT_LT(path.size(), sizeof szIniFile);
        std::snprintf(szIniFile, sizeof szIniFile, "%s", path.c_str());
        // Starting every variable at a marker means a test expecting defaults can tell they came
        // from GetDefaults and not from an earlier test.
        scrambleRecord();
    }
    // Nothing written by one test waits into the next.
    void TearDown() override { win16::profile::commitWrites(); }
    void writeFile(const std::string &text) {
        // The settings file lies one directory below the scratch directory, so that directory is
        // created first.
        std::filesystem::create_directories(dir / "RULIVANE");
        writeBytes(path, text);
    }
    // A missing file reads as "(no file)", which no expected text equals, so the comparison fails
    // showing that text.
    std::string file() const { return readBytes(path).value_or("(no file)"); }

    ScratchDir dir;
    std::string path;
};

// The exact bytes the first save writes when no file exists: TYPE, LINLOG, POLAR and OPTIONS
// sections with blank lines between, LF endings, SAVE last. The next test also reads it as the
// expected order of writes.
const char *const kDefaultsFile = "[TYPE]\n"
                                  "LINLOG=1\n"
                                  "POLAR=0\n"
                                  "\n"
                                  "[LINLOG]\n"
                                  "XLIN=1\n"
                                  "XLOG=0\n"
                                  "YLIN=1\n"
                                  "YLOG=0\n"
                                  "XMAJOR=10\n"
                                  "XMINOR=10\n"
                                  "YMAJOR=8\n"
                                  "YMINOR=10\n"
                                  "XCYCLE=5\n"
                                  "XCYCLEDIVS=10\n"
                                  "YCYCLE=4\n"
                                  "YCYCLEDIVS=10\n"
                                  "\n"
                                  "[POLAR]\n"
                                  "RLOG=0\n"
                                  "RLIN=1\n"
                                  "RCYCLES=4\n"
                                  "RCYCLEDIVS=10\n"
                                  "MLOG=0\n"
                                  "MLIN=1\n"
                                  "RMAJOR=36\n"
                                  "RMINOR=5\n"
                                  "MCYCLES=4\n"
                                  "MCYCLEDIVS=5\n"
                                  "MMAJOR=10\n"
                                  "MMINOR=5\n"
                                  "\n"
                                  "[OPTIONS]\n"
                                  "SAVE=1\n";

// With neither file nor directory, GetDefaults must give the built-in values, and the save must
// create both without writing to stderr.
TEST_F(SettingsFile, NoFileNoDirectoryGivesTheDefaultsAndTheFirstExitWritesThemAll) {
    GetDefaults();
    EXPECT_EQ(Save, 1);
    EXPECT_EQ(LinLog, 1);
    EXPECT_EQ(Polar, 0);
    EXPECT_EQ(Xlin, 1);
    EXPECT_EQ(Xlog, 0);
    EXPECT_EQ(Ylin, 1);
    EXPECT_EQ(Ylog, 0);
    EXPECT_EQ(X_Major, 10);
    EXPECT_EQ(X_Minor, 10);
    EXPECT_EQ(Y_Major, 8);
    EXPECT_EQ(Y_Minor, 10);
    EXPECT_EQ(X_Cycles, 5);
    EXPECT_EQ(X_CycleDivisions, 10);
    EXPECT_EQ(Y_Cycles, 4);
    EXPECT_EQ(Y_CycleDivisions, 10);
    EXPECT_EQ(Rlog, 0);
    EXPECT_EQ(Rlin, 1);
    EXPECT_EQ(R_Cycles, 4);
    EXPECT_EQ(R_CycleDivisions, 10);
    EXPECT_EQ(Mlog, 0);
    EXPECT_EQ(Mlin, 1);
    EXPECT_EQ(R_Major, 36);
    EXPECT_EQ(R_Minor, 5);
    EXPECT_EQ(M_Cycles, 4);
    EXPECT_EQ(M_CycleDivisions, 5);
    EXPECT_EQ(M_Major, 10);
    EXPECT_EQ(M_Minor, 5);

    ::testing::internal::CaptureStderr();
    saveAtExit();
    // Empty stderr shows that creating the missing directory is not reported as a failed write.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(file(), kDefaultsFile);
}

TEST_F(SettingsFile, WritesGoOutInTheReadOrderThenSave) {
    // The built-in defaults are the values kDefaultsFile holds, so its lines also give each
    // write's expected value.
    SetBuiltinDefaults();
    win16::journal::enable(true);
    // The journal logs each profile write in order while enabled; clearing drops anything logged
    // before.
    win16::journal::clear();
    saveAtExit();
    win16::journal::enable(false);
    std::vector<std::string> expected;
    std::string section;
    for (const std::string &line : linesOf(kDefaultsFile)) {
        // Each line ends in its newline, since kDefaultsFile ends in one, so dropping the last
        // character leaves the bare text.
        std::string text = line.substr(0, line.size() - 1);
        if (text.empty()) continue;
        if (text[0] == '[') {
            // From "[LINLOG]" this keeps "LINLOG", the section for the keys that follow.
            section = text.substr(1, text.size() - 2);
            continue;
        }
        // For example, "XMAJOR=10" under [LINLOG] gives the entry "WritePrivateProfileString
        // LINLOG XMAJOR 10".
        auto eq = text.find('=');
        expected.push_back("WritePrivateProfileString " + section + " " + text.substr(0, eq) + " " +
                           text.substr(eq + 1));
    }
    // 27 keys: 2 in TYPE, 12 in LINLOG, 12 in POLAR, then SAVE. The count keeps a shortened
    // kDefaultsFile from shrinking the check unnoticed.
    ASSERT_EQ(expected.size(), 27u);
    EXPECT_EQ(win16::journal::entries(), expected);
}

TEST_F(SettingsFile, EveryKeyLoadsItsOwnVariableWhateverTheCaseOfItsNames) {
    // The values 101 to 127 are all distinct, so a key read into the wrong variable, or two keys
    // into one, shows. Sections come in mixed case and in an order unlike kDefaultsFile.
    writeFile("[options]\nsave=101\n"
              "[Type]\nLinLog=102\npolar=103\n"
              "[linlog]\nxlin=104\nXLog=105\nylin=106\nylog=107\nxmajor=108\nxminor=109\n"
              "ymajor=110\nyminor=111\nxcycle=112\nxcycledivs=113\nycycle=114\n"
              "ycycledivs=115\n"
              "[polar]\nrlog=116\nrlin=117\nrcycles=118\nrcycledivs=119\nmlog=120\nmlin=121\n"
              "rmajor=122\nrminor=123\nmcycles=124\nmcycledivs=125\nmmajor=126\nmminor=127\n");
    GetDefaults();
    EXPECT_EQ(Save, 101);
    EXPECT_EQ(LinLog, 102);
    EXPECT_EQ(Polar, 103);
    EXPECT_EQ(Xlin, 104);
    EXPECT_EQ(Xlog, 105);
    EXPECT_EQ(Ylin, 106);
    EXPECT_EQ(Ylog, 107);
    EXPECT_EQ(X_Major, 108);
    EXPECT_EQ(X_Minor, 109);
    EXPECT_EQ(Y_Major, 110);
    EXPECT_EQ(Y_Minor, 111);
    EXPECT_EQ(X_Cycles, 112);
    EXPECT_EQ(X_CycleDivisions, 113);
    EXPECT_EQ(Y_Cycles, 114);
    EXPECT_EQ(Y_CycleDivisions, 115);
    EXPECT_EQ(Rlog, 116);
    EXPECT_EQ(Rlin, 117);
    EXPECT_EQ(R_Cycles, 118);
    EXPECT_EQ(R_CycleDivisions, 119);
    EXPECT_EQ(Mlog, 120);
    EXPECT_EQ(Mlin, 121);
    EXPECT_EQ(R_Major, 122);
    EXPECT_EQ(R_Minor, 123);
    EXPECT_EQ(M_Cycles, 124);
    EXPECT_EQ(M_CycleDivisions, 125);
    EXPECT_EQ(M_Major, 126);
    EXPECT_EQ(M_Minor, 127);
}

TEST_F(SettingsFile, ValuesAreStoredUncheckedAndWrittenAsSigned16Bits) {
    writeFile("[TYPE]\nLINLOG=0\nPOLAR=0\n[LINLOG]\nXMAJOR=40000\nXMINOR=0\nYMAJOR=-1\n"
              "XLIN=-5\nYLIN=65535\n");
    GetDefaults();
    EXPECT_EQ(LinLog, 0); // both 0: polar paper, since LinLog alone decides
    EXPECT_EQ(Polar, 0);
    // X_Major is an unsigned 16-bit Count, so 40000 fits, and YMAJOR=-1 wraps to 65535.
    EXPECT_EQ(X_Major, 40000);
    EXPECT_EQ(X_Minor, 0);
    EXPECT_EQ(Y_Major, 65535);
    EXPECT_EQ(Xlin, -5);
    // Ylin is a signed Flag, so 65535 wraps to -1.
    EXPECT_EQ(Ylin, -1);

    // Every value is written as a signed 16-bit number: 40000 becomes 40000 - 65536 = -25536, and
    // 65535 becomes -1.
    SaveDefaults();
    win16::profile::commitWrites();
    std::string text = file();
    for (const char *line : {"XMAJOR=-25536\n", "XMINOR=0\n", "YMAJOR=-1\n", "XLIN=-5\n",
                             "YLIN=-1\n", "LINLOG=0\n", "POLAR=0\n"})
        EXPECT_NE(text.find(std::string("\n") + line), std::string::npos) << line << "in\n" << text;
    // Rereading after scrambling shows that the signed text gives back the same unsigned values,
    // 40000 and 65535.
    scrambleRecord();
    GetDefaults();
    EXPECT_EQ(X_Major, 40000);
    EXPECT_EQ(Y_Major, 65535);
    EXPECT_EQ(Xlin, -5);
}

// The SAVE text has room for three characters; a longer one would overrun
// it and is written as 1 (the setting stays on).
TEST_F(SettingsFile, SaveTextFitsItsBuffer) {
    // These cases sit on the border: 999 and -99 are the longest values that fit, while 1000 and
    // -100 are the shortest that do not.
    const std::pair<int16_t, const char *> cases[] = {
        {1, "1"},    {0, "0"},    {999, "999"}, {-99, "-99"},
        {1000, "1"}, {-100, "1"}, {32767, "1"}, {-32768, "1"},
    };
    for (auto [value, text] : cases) {
        SCOPED_TRACE(value);
        Save = value;
        // Only SaveSaveFlag runs here, so the file holds just the OPTIONS section. The first case
        // creates it and each later case rewrites SAVE in place.
        SaveSaveFlag();
        win16::profile::commitWrites();
        EXPECT_EQ(file(), std::string("[OPTIONS]\nSAVE=") + text + "\n");
    }
}

TEST_F(SettingsFile, SaveTurnedOffChangesOnlySave) {
    SetBuiltinDefaults();
    X_Major = 3;
    // The first save keeps X_Major=3; the second run changes it to 7 but turns Save off.
    saveAtExit();
    std::string before = file();

    GetDefaults();
    X_Major = 7; // changed in this run, but not to be kept
    Save = 0;
    saveAtExit();
    std::string expected = before;
    // The only expected change is "SAVE=1" (six characters) becoming "SAVE=0" in place, with the
    // key keeping its position.
    expected.replace(expected.find("SAVE=1"), 6, "SAVE=0");
    EXPECT_EQ(file(), expected);

    scrambleRecord();
    // Reloading shows the next start sees Save off and the kept X_Major of 3, not 7.
    GetDefaults();
    EXPECT_EQ(Save, 0);
    EXPECT_EQ(X_Major, 3);
}

// A hand-kept file: comments, an unknown section, names in other cases,
// CRLF line ends. A save changes the program's keys and nothing else.
const std::string kHandKept = crlf("; Rulivane settings, edited by hand\n"
                                   "[OPTIONS]\n"
                                   "save=1\n"
                                   "\n"
                                   "; the printer I use\n"
                                   "[PRINTER]\n"
                                   "Name=Office laser\n"
                                   "\n"
                                   "[type]\n"
                                   "LinLog = 1\n"
                                   "POLAR=0\n"
                                   "\n"
                                   "[LINLOG]\n"
                                   "XMAJOR=10\n"
                                   "Extra=keep me\n"
                                   "; trailing comment\n");

TEST_F(SettingsFile, SaveThroughAHandKeptCrlfFile) {
    writeFile(kHandKept);
    GetDefaults();
    // Some TYPE, LINLOG and POLAR values change. The file has no POLAR section, so all its keys,
    // changed or not, have to be added.
    LinLog = 0;
    Polar = 1;
    X_Major = 12;
    Rlog = 1;
    Rlin = 0;
    R_Cycles = 6;
    saveAtExit();

    std::string after = file();
    // Keys already present keep their name's case and the spaces around "=", with only the value
    // replaced. Missing LINLOG keys follow that section's last key, ahead of its trailing comment.
    // The missing POLAR section is appended after a blank line, and every new line takes the
    // file's CRLF ending.
    EXPECT_EQ(after, crlf("; Rulivane settings, edited by hand\n"
                          "[OPTIONS]\n"
                          "save=1\n"
                          "\n"
                          "; the printer I use\n"
                          "[PRINTER]\n"
                          "Name=Office laser\n"
                          "\n"
                          "[type]\n"
                          "LinLog = 0\n"
                          "POLAR=1\n"
                          "\n"
                          "[LINLOG]\n"
                          "XMAJOR=12\n"
                          "Extra=keep me\n"
                          "XLIN=1\n"
                          "XLOG=0\n"
                          "YLIN=1\n"
                          "YLOG=0\n"
                          "XMINOR=10\n"
                          "YMAJOR=8\n"
                          "YMINOR=10\n"
                          "XCYCLE=5\n"
                          "XCYCLEDIVS=10\n"
                          "YCYCLE=4\n"
                          "YCYCLEDIVS=10\n"
                          "; trailing comment\n"
                          "\n"
                          "[POLAR]\n"
                          "RLOG=1\n"
                          "RLIN=0\n"
                          "RCYCLES=6\n"
                          "RCYCLEDIVS=10\n"
                          "MLOG=0\n"
                          "MLIN=1\n"
                          "RMAJOR=36\n"
                          "RMINOR=5\n"
                          "MCYCLES=4\n"
                          "MCYCLEDIVS=5\n"
                          "MMAJOR=10\n"
                          "MMINOR=5\n"));

    // The diff, line by line: only the three changed keys' lines are gone,
    // every other line of the old file is still there, in its order.
    std::vector<std::string> old = linesOf(kHandKept), now = linesOf(after), gone;
    // j walks forward through the new lines, so each old line must be found at or after the last
    // match, which keeps the order. A line not found counts as gone, and the search restarts from
    // the top.
    std::size_t j = 0;
    for (const std::string &line : old) {
        while (j < now.size() && now[j] != line)
            ++j;
        if (j == now.size()) {
            gone.push_back(line);
            j = 0;
        }
    }
    // Only the three old lines whose values changed are gone; "save=1", the unknown section and
    // every comment remain.
    EXPECT_EQ(gone, (std::vector<std::string>{"LinLog = 1\r\n", "POLAR=0\r\n", "XMAJOR=10\r\n"}));
}

TEST_F(SettingsFile, FailedWritesAreSilentButForOneLineOnStderr) {
    // A plain file named RULIVANE blocks creating the directory, so the save cannot write the
    // settings file. Reading still works and gives the defaults.
    writeBytes(dir / "RULIVANE", "a file where the directory should be");
    GetDefaults();
    EXPECT_EQ(Save, 1);
    EXPECT_EQ(LinLog, 1);
    ::testing::internal::CaptureStderr();
    saveAtExit();
    std::string err = ::testing::internal::GetCapturedStderr();
    // There is one newline in all, however many keys the save held.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_EQ(readBytes(dir / "RULIVANE"), "a file where the directory should be");
}

// Every variable of the record set to values of its own, as a session
// that changed them all would leave it.
void changeRecord() {
    // Values count up from 100 in Settings order, so variable i gets 100 + i. That differs from
    // every value in kHandKept, so the saved file differs from the old one.
    int value = 100;
    for (const SETTING &s : Settings) {
        if (s.Flag)
            *s.Flag = static_cast<int16_t>(value++);
        else
            *s.Count = static_cast<WORD>(value++);
    }
}

// Names are sorted and each is followed by a space, so exactly "RULIVANE.INI " means the directory
// holds that file alone.
std::string listing(const std::string &dir) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string &name : names)
        text += name + " ";
    return text;
}

void stopHere(const std::string &) {
    // As the before-rename hook, this stops the child, so the parent sees WIFSTOPPED and kills it
    // at exactly that point.
    std::raise(SIGSTOP);
}

// Runs `save` in a child process that is killed where it stops itself
// (SIGSTOP), or, with a delay, that long after it starts. Returns whether
// the child was stopped (or killed) before it ended of itself.
template <typename Save> bool killDuring(Save save, std::optional<int> delayMicroseconds = {}) {
    // Flushing before fork keeps buffered output from being written by both processes.
    std::fflush(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        // The child ends with _exit after save, so no atexit handlers or static destructors of the
        // test program run in it.
        save();
        ::_exit(0);
    }
    if (child < 0) {
        ADD_FAILURE() << "fork: " << std::strerror(errno);
        return false;
    }
    int status = 0;
    if (delayMicroseconds) {
        ::usleep(static_cast<useconds_t>(*delayMicroseconds));
        ::kill(child, SIGKILL);
    } else {
        ::waitpid(child, &status, WUNTRACED);
        // WUNTRACED makes waitpid return when the child stops; a normal exit here means the save
        // never reached its SIGSTOP.
        if (!WIFSTOPPED(status)) {
            ADD_FAILURE() << "the save ended without stopping";
            return false;
        }
        ::kill(child, SIGKILL);
    }
    ::waitpid(child, &status, 0);
    // A child still running or stopped ends by the signal. With a delay, a child that finished
    // first has exited normally, and this returns false.
    return WIFSIGNALED(status);
}

// A save killed anywhere leaves the file as it was or with every write of
// the save, byte for byte, and the next save leaves no temporary file.
TEST_F(SettingsFile, KilledDuringTheSaveLeavesTheOldFileOrTheNew) {
    // The new file, from the same save on a copy.
    const std::string copy = dir / "copy.INI";
    // The expected result comes from running the full save on a copy of kHandKept with the changed
    // record. szIniFile is then pointed back at path.
    writeBytes(copy, kHandKept);
    std::snprintf(szIniFile, sizeof szIniFile, "%s", copy.c_str());
    changeRecord();
    saveAtExit();
    const std::string newFile = readBytes(copy).value();
    std::filesystem::remove(copy);
    std::snprintf(szIniFile, sizeof szIniFile, "%s", path.c_str());
    // If the saved file matched the old one, an interrupted save could not be told from a finished
    // one.
    ASSERT_NE(newFile, kHandKept);
    writeFile(kHandKept);

    // Killed after each of its writes: none has reached the file.
    for (int n = 1; n <= NSETTINGS; ++n) {
        SCOPED_TRACE("killed after write " + std::to_string(n));
        ASSERT_TRUE(killDuring([n] {
            changeRecord();
            for (int i = 1; i <= n; ++i) {
                // i % NSETTINGS runs 1, 2, ... NSETTINGS-1 and then 0, so Settings[0] is written
                // last. 100 + that index is the very value changeRecord gave the variable.
                const SETTING &s = Settings[i % NSETTINGS]; // SAVE comes last
                WritePrivateProfileString(s.Section, s.Key,
                                          std::to_string(100 + i % NSETTINGS).c_str(), szIniFile);
            }
            // The child stops before any commitWrites, and the file must still be kHandKept.
            std::raise(SIGSTOP);
        }));
        EXPECT_TRUE(file() == kHandKept) << file();
    }

    // Killed with the new file written and synced, before the rename.
    ASSERT_TRUE(killDuring([] {
        changeRecord();
        // The hook is set only in the child, so the parent's later saves run without stopping.
        win16::profile::setBeforeRenameHook(stopHere);
        saveAtExit();
    }));
    EXPECT_TRUE(file() == kHandKept) << file();
    // The stopped save has left a temporary file, whose name holds ".tmp", next to the untouched
    // settings file.
    EXPECT_NE(listing(dir / "RULIVANE").find(".tmp"), std::string::npos);
    // The next start, which only reads, leaves none of it.
    std::fflush(nullptr);
    // GetDefaults runs in a child, which leaves the parent's record as it was. Afterwards the
    // directory must hold only the settings file.
    pid_t start = ::fork();
    ASSERT_NE(start, -1);
    if (start == 0) {
        GetDefaults();
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(start, nullptr, 0), start);
    EXPECT_EQ(listing(dir / "RULIVANE"), "RULIVANE.INI ");

    // Killed at any moment, a hundred times.
    std::mt19937 random(13);
    int old = 0, whole = 0;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        writeFile(kHandKept);
        // Delays run from 0 to 3000 microseconds. A save that finishes before the kill is allowed,
        // so killDuring's result is not checked.
        killDuring(
            [] {
                changeRecord();
                saveAtExit();
            },
            std::uniform_int_distribution<int>(0, 3000)(random));
        const std::string now = file();
        old += now == kHandKept;
        whole += now == newFile;
        EXPECT_TRUE(now == kHandKept || now == newFile) << now;
    }
    // These counts are for information only; where the kills land depends on the machine's timing.
    std::printf("100 killed saves: %d left the old file, %d the new\n", old, whole);

    // The next save, uninterrupted, clears what killed saves left.
    changeRecord();
    // This save, not a start, has to clear the temporary files that the killed saves left.
    saveAtExit();
    EXPECT_EQ(file(), newFile);
    EXPECT_EQ(listing(dir / "RULIVANE"), "RULIVANE.INI ");
}

// ------------------------------------------------------------------ InitIniFile

TEST(SettingsPath, FollowsTheXdgConfigHome) {
    // HOME and XDG_CONFIG_HOME are saved here and set back at the end, since every case overwrites
    // them.
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char *xdgWas = std::getenv("XDG_CONFIG_HOME");
    std::string xdg = xdgWas ? xdgWas : "";
    struct passwd *pw = ::getpwuid(::getuid());
    ASSERT_TRUE(pw);
    std::string account = pw->pw_dir;
    // A trailing slash is added unless one is there, so "/home/u" becomes "/home/u/" before
    // ".config/..." is joined on.
    if (account.back() != '/') account += '/';

    struct Case {
        const char *xdg, *home, *expected;
    };
    // A path of 1101 characters, which this case expects InitIniFile to refuse by leaving
    // szIniFile empty.
    const std::string tooLong = "/" + std::string(1100, 'a');
    // XDG_CONFIG_HOME counts only when it is set, nonempty and absolute; otherwise the path falls
    // back to HOME plus .config. A trailing slash on either is not doubled.
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/RULIVANE/RULIVANE.INI"},
        {"/cfg/", "/home/u", "/cfg/RULIVANE/RULIVANE.INI"},
        {nullptr, "/home/u", "/home/u/.config/RULIVANE/RULIVANE.INI"},
        {"", "/home/u", "/home/u/.config/RULIVANE/RULIVANE.INI"},
        {"relative/cfg", "/home/u", "/home/u/.config/RULIVANE/RULIVANE.INI"},
        {nullptr, "/", "/.config/RULIVANE/RULIVANE.INI"},
        {tooLong.c_str(), "/home/u", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        if (c.xdg)
            ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        ::setenv("HOME", c.home, 1);
        // Filling szIniFile with 'x' first shows that InitIniFile writes a terminated string in
        // every case, the empty one included.
        std::memset(szIniFile, 'x', sizeof szIniFile);
        InitIniFile();
        EXPECT_STREQ(szIniFile, c.expected);
    }
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    // With neither variable set, the path comes from the home directory in the account's password
    // entry.
    InitIniFile();
    EXPECT_EQ(std::string(szIniFile), account + ".config/RULIVANE/RULIVANE.INI");

    ::setenv("HOME", home.c_str(), 1);
    // XDG_CONFIG_HOME is set back only if it was set to begin with.
    if (xdgWas) ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
}

// ------------------------------------------------------------------ rulivane-render --ini

std::string render(const std::string &args) {
    // The command runs through the shell, with a fixed size and the trace format on standard
    // output. args is appended as given, so it may hold redirections such as 2>/dev/null.
    std::string command = std::string(RULIVANE_BINARY_DIR) +
                          "/rulivane-render --size 320x200 --format trace -o - " + args;
    FILE *pipe = ::popen(command.c_str(), "r");
    if (!pipe) return "(cannot run)";
    std::string out;
    std::array<char, 4096> chunk;
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
        out.append(chunk.data(), n);
    int status = ::pclose(pipe);
    // pclose returns the wait status, so exit code 2 shows as 512 (2 × 256).
    if (status != 0) out += "(exit status " + std::to_string(status) + ")";
    return out;
}

// A file passed through --ini must draw exactly what --set options naming the same keys draw. A
// file that cannot be read must make the renderer fail with exit code 2.
TEST(RenderIni, LoadsTheSettingsFileThroughGetDefaults) {
    ScratchDir dir;
    std::string defaults = render("");
    ASSERT_NE(defaults.find("LineTo"), std::string::npos) << defaults;

    struct Case {
        const char *what;
        std::string file;
        const char *sameAs; // the --set options giving the same paper
    };
    // The junk case is built with an explicit length of 10 so its leading NUL byte stays in the
    // file. It has no usable key, so it must draw as the defaults, which render("") gives.
    const Case cases[] = {
        {"LINLOG = POLAR = 0 is polar paper", "[TYPE]\nLINLOG=0\nPOLAR=0\n", "--set TYPE.LINLOG=0"},
        {"lower-case names, CRLF", "[linlog]\r\nxmajor=3\r\nXminor=2\r\n",
         "--set LINLOG.XMAJOR=3 --set LINLOG.XMINOR=2"},
        {"polar radials logarithmic", "[TYPE]\nLINLOG=0\n[POLAR]\nRLIN=0\nRCYCLES=6\n",
         "--set TYPE.LINLOG=0 --set POLAR.RLIN=0 --set POLAR.RCYCLES=6"},
        {"junk is the defaults", std::string("\0\xff\xfe[\n=\n\x01\x02", 10), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir / "R.INI";
        writeBytes(path, c.file);
        std::string fromFile = render("--ini " + path);
        // Traces are long: compare them without printing them.
        EXPECT_TRUE(fromFile == render(c.sameAs)) << fromFile.substr(0, 200);
        // A nonempty sameAs changes the paper, so the file's trace must also differ from the
        // defaults. Otherwise an ignored --ini would pass, since both renders would equal the
        // defaults.
        if (*c.sameAs) {
            EXPECT_FALSE(fromFile == defaults) << "drawn as the defaults";
        }
    }
    // A settings file that cannot be read is an error, not the defaults.
    for (const std::string &unread : {dir / "missing.INI", dir.path()})
        EXPECT_EQ(render("--ini " + unread + " 2>/dev/null"), "(exit status 512)") << unread;
}

} // namespace
