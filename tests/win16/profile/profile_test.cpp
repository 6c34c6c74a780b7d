// The profile functions: GetPrivateProfileInt, GetPrivateProfileString and
// WritePrivateProfileString over real files.
#include "support/scratch_dir.h"
#include "support/journal_log.h"
#include "win16/profile/profile_file.h"
#include "win16/profile/whole_file.h"
#include "win16/windows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <thread>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::string_literals;

namespace {

// Root passes every permission check, so the permission cases have to run as another user, and
// only root may give files to another user.
bool runningAsRoot() {
    return ::geteuid() == 0;
}

// Every entry's name is followed by one space, in the order the directory gives them. The tests
// compare the result against a single name, so any extra entry, such as a leftover temporary,
// makes the comparison fail.
std::string listing(const std::string &dir) {
    std::string names;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        names += entry.path().filename().string() + " ";
    return names;
}

// ------------------------------------------------------------------ reading

struct ReadCase {
    const char *what;
    // When this is nullopt, no file is written, so the read goes down the missing-file path.
    std::optional<std::string> file; // nullopt: no file
    const char *section, *key;
    UINT expected; // the default is always 77
};

// Each row is read from a fresh T.INI with the default 77, so an expected 77 means the key was not
// found. In the binary row, the s suffix keeps the NULs: "SA\0VE=1" does not match SAVE, and
// "SAVE=9\0junk" gives 9 because only the leading digits count.
const ReadCase kReadCases[] = {
    {"exact names", "[OPTIONS]\nSAVE=0\n", "OPTIONS", "SAVE", 0},
    {"names in another case", "[options]\nsave=5\n", "OPTIONS", "SAVE", 5},
    {"asked in another case", "[OPTIONS]\nSAVE=5\n", "Options", "sAvE", 5},
    {"spaces and tabs around names and value", "  [ OPTIONS ]\t\n \t SAVE \t=\t 7 \t\n", "OPTIONS",
     "SAVE", 7},
    {"comment lines are no keys", "[OPTIONS]\n;SAVE=5\n  ; SAVE=4\nSAVE=6\n", "OPTIONS", "SAVE", 6},
    {"only a comment", "[OPTIONS]\n;SAVE=5\n", "OPTIONS", "SAVE", 77},
    {"key before any section", "SAVE=5\n[OPTIONS]\n", "OPTIONS", "SAVE", 77},
    {"key of another section", "[TYPE]\nSAVE=5\n[OPTIONS]\nX=1\n", "OPTIONS", "SAVE", 77},
    {"first of two sections wins", "[OPTIONS]\nSAVE=4\n[options]\nSAVE=5\n", "OPTIONS", "SAVE", 4},
    {"a later section of the same name is not read", "[OPTIONS]\nX=1\n[OPTIONS]\nSAVE=5\n",
     "OPTIONS", "SAVE", 77},
    {"first of two keys wins", "[OPTIONS]\nSAVE=4\nsave=5\n", "OPTIONS", "SAVE", 4},
    {"no file", std::nullopt, "OPTIONS", "SAVE", 77},
    {"empty file", "", "OPTIONS", "SAVE", 77},
    {"no section", "[TYPE]\nLINLOG=0\n", "OPTIONS", "SAVE", 77},
    {"no key", "[OPTIONS]\nX=1\n", "OPTIONS", "SAVE", 77},
    {"a line without '=' is no key", "[OPTIONS]\nSAVE\nSAVE=2\n", "OPTIONS", "SAVE", 2},
    {"CRLF line ends", "[OPTIONS]\r\nSAVE=3\r\n", "OPTIONS", "SAVE", 3},
    {"no final line end", "[OPTIONS]\nSAVE=3", "OPTIONS", "SAVE", 3},
    {"heading without ']'", "[OPTIONS\nSAVE=2\n", "OPTIONS", "SAVE", 2},
    {"text after the heading", "[OPTIONS] ; the options\nSAVE=2\n", "OPTIONS", "SAVE", 2},
    {"binary bytes and NULs around", "\xff\xfe\0\x01[\x02]\n[OPTIONS]\nSA\0VE=1\nSAVE=9\0junk\n"s,
     "OPTIONS", "SAVE", 9},
    {"empty value", "[OPTIONS]\nSAVE=\n", "OPTIONS", "SAVE", 0},
};

// Each case gets its own ScratchDir and so its own path. No earlier reading of another case's file
// can stand in for this one.
TEST(ProfileRead, TableOfFiles) {
    for (const ReadCase &c : kReadCases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        std::string path = dir / "T.INI";
        // A nullopt file leaves the directory empty, so T.INI does not exist when it is read.
        if (c.file) writeBytes(path, *c.file);
        EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, 77, path.c_str()), c.expected);
    }
}

// Worked values mod 65536: 70000-65536=4464; 123456789-1883*65536=52501; -25536+65536=40000. For
// the twenty nines, 10^20 is a multiple of 2^16, so 10^20-1 leaves 65535. A sign other than a
// single leading '-' gives 0.
TEST(ProfileRead, NumberText) {
    // Leading decimal digits after an optional '-', in 16-bit arithmetic.
    const std::pair<const char *, UINT> cases[] = {
        {"0", 0},          {"1", 1},
        {"65535", 65535},  {"65536", 0},
        {"70000", 4464},   {"123456789", 52501},
        {"-1", 65535},     {"-25536", 40000},
        {"-32768", 32768}, {"007", 7},
        {"12abc", 12},     {"3.7", 3},
        {"1e3", 1},        {"1 2", 1},
        {"abc", 0},        {"+5", 0},
        {"0x10", 0},       {"- 5", 0},
        {"--1", 0},        {"99999999999999999999", 65535},
    };
    ScratchDir dir;
    // The same file is rewritten for every case, so each case must be read afresh.
    std::string path = dir / "N.INI";
    for (auto [text, expected] : cases) {
        SCOPED_TRACE(text);
        writeBytes(path, "[S]\nK="s + text + "\n");
        // Without this, the reading made for the first case would still answer, and every case
        // would see "0".
        win16::profile::commitWrites(); // as the program waits: the file is read afresh
        EXPECT_EQ(GetPrivateProfileInt("S", "K", 77, path.c_str()), expected);
    }
}

// The int default passes through the same 16 bits as a parsed value: -1 becomes 65535 and -25536
// becomes 40000. The path is never created, so both calls take the default.
TEST(ProfileRead, NegativeDefaultComesBackAsItsSixteenBits) {
    ScratchDir dir;
    EXPECT_EQ(GetPrivateProfileInt("S", "K", -1, (dir / "none.INI").c_str()), 65535);
    EXPECT_EQ(GetPrivateProfileInt("S", "K", -25536, (dir / "none.INI").c_str()), 40000);
}

// With a buffer of 8, only 7 characters fit before the NUL, and the return value counts the
// characters copied without the NUL. The spaces around the value and the CR are dropped. The key
// "k" matches "K " in any case. A null default gives an empty string and 0.
TEST(ProfileRead, StringValueIsTrimmedAndCutToTheBuffer) {
    ScratchDir dir;
    std::string path = dir / "S.INI";
    writeBytes(path, "[S]\nK =  hello world  \r\n");
    char buffer[8];
    EXPECT_EQ(GetPrivateProfileString("S", "k", "dflt", buffer, sizeof buffer, path.c_str()), 7);
    EXPECT_STREQ(buffer, "hello w");
    char large[64];
    EXPECT_EQ(GetPrivateProfileString("S", "K", "dflt", large, sizeof large, path.c_str()), 11);
    EXPECT_STREQ(large, "hello world");
    EXPECT_EQ(GetPrivateProfileString("S", "none", "dflt", large, sizeof large, path.c_str()), 4);
    EXPECT_STREQ(large, "dflt");
    EXPECT_EQ(GetPrivateProfileString("S", "none", nullptr, large, sizeof large, path.c_str()), 0);
    EXPECT_STREQ(large, "");
}

// The keys read at one moment (the program's start, a render) come from one
// reading of the file: changes on disk are seen once the program has
// waited for input, when what was read is forgotten.
TEST(ProfileRead, KeysReadTogetherComeFromOneReadingOfTheFile) {
    ScratchDir dir;
    const std::string path = dir / "R.INI";
    writeBytes(path, "[S]\nA=1\n");
    EXPECT_EQ(GetPrivateProfileInt("S", "A", 77, path.c_str()), 1u);
    // Replaced by a new file, and rewritten in place: neither is read yet.
    writeBytes(dir / "new", "[S]\nA=2\nB=3\n");
    // Replacing the file by rename gives the path a new inode. Even so, the earlier reading still
    // answers, so B takes its default.
    ASSERT_EQ(::rename((dir / "new").c_str(), path.c_str()), 0);
    EXPECT_EQ(GetPrivateProfileInt("S", "B", 77, path.c_str()), 77u);
    writeBytes(path, "[S]\nA=4\nB=5\n");
    // The rewrite in place is not seen either: the lower-case names still get the 1 from the first
    // reading.
    EXPECT_EQ(GetPrivateProfileInt("s", "a", 77, path.c_str()), 1u);
    // Committing forgets what was read, so the next lookups read the file on disk as it is now.
    win16::profile::commitWrites();
    EXPECT_EQ(GetPrivateProfileInt("S", "A", 77, path.c_str()), 4u);
    EXPECT_EQ(GetPrivateProfileInt("S", "B", 77, path.c_str()), 5u);
    // Committing again forgets this path's reading before the test ends.
    win16::profile::commitWrites();
}

// A directory, a FIFO with no writer and /dev/zero are all refused as not regular files. A plain
// blocking open of the FIFO for reading would wait for a writer, and /dev/zero never ends.
TEST(ProfileRead, PathThatIsNoRegularFileGivesTheDefault) {
    ScratchDir dir;
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 5, dir.path().c_str()), 5);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 5, (dir / "fifo").c_str()), 5); // and does not hang
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 5, "/dev/zero"), 5);
}

// ------------------------------------------------------------------ writing

struct WriteCase {
    const char *what;
    std::optional<std::string> before; // nullopt: no file
    // A null value removes the key, and a null key removes the whole section.
    const char *section, *key, *value;
    BOOL result;
    // These are the exact bytes on disk after the commit. A missing file reads as "(no file)".
    std::string after;
};

// The rows show where new keys go: after the last key of their section, before the blank lines and
// comments that trail it. A new section goes at the end after one blank line. The file's own line
// ends are kept, whether CRLF or no final line end. Section, key or value text that would break
// the file's syntax makes the write return FALSE.
const WriteCase kWriteCases[] = {
    {"replace in place", "[TYPE]\nLINLOG=1\nPOLAR=0\n", "TYPE", "LINLOG", "0", TRUE,
     "[TYPE]\nLINLOG=0\nPOLAR=0\n"},
    {"replace keeps the line's spelling, spacing and comments around",
     "; mine\n[type]\n\tlinlog =  1 \n; end\n", "TYPE", "LINLOG", "-25536", TRUE,
     "; mine\n[type]\n\tlinlog =  -25536 \n; end\n"},
    {"replace an empty value", "[TYPE]\nLINLOG=\n", "TYPE", "LINLOG", "1", TRUE,
     "[TYPE]\nLINLOG=1\n"},
    {"add a key at the end of its section", "[TYPE]\nLINLOG=1\n\n[POLAR]\nRLIN=1\n", "TYPE",
     "POLAR", "1", TRUE, "[TYPE]\nLINLOG=1\nPOLAR=1\n\n[POLAR]\nRLIN=1\n"},
    {"add a key before the comments that end its section",
     "[TYPE]\nLINLOG=1\n; the polar ones\n[POLAR]\n", "TYPE", "POLAR", "1", TRUE,
     "[TYPE]\nLINLOG=1\nPOLAR=1\n; the polar ones\n[POLAR]\n"},
    {"add a key under a heading that ends the file", "[TYPE]", "TYPE", "POLAR", "1", TRUE,
     "[TYPE]\nPOLAR=1"},
    {"add a key to the last section, no final line end", "[A]\nX=1\n[TYPE]\nLINLOG=1", "TYPE",
     "POLAR", "1", TRUE, "[A]\nX=1\n[TYPE]\nLINLOG=1\nPOLAR=1"},
    {"add a section at the end", "[A]\nX=1\n", "TYPE", "POLAR", "1", TRUE,
     "[A]\nX=1\n\n[TYPE]\nPOLAR=1\n"},
    {"add a section, no final line end", "[A]\nX=1", "TYPE", "POLAR", "1", TRUE,
     "[A]\nX=1\n\n[TYPE]\nPOLAR=1"},
    {"add a section after a blank line", "[A]\nX=1\n\n", "TYPE", "POLAR", "1", TRUE,
     "[A]\nX=1\n\n[TYPE]\nPOLAR=1\n"},
    {"new file", std::nullopt, "TYPE", "POLAR", "1", TRUE, "[TYPE]\nPOLAR=1\n"},
    {"CRLF: replace", "[TYPE]\r\nLINLOG=1\r\n", "TYPE", "LINLOG", "0", TRUE,
     "[TYPE]\r\nLINLOG=0\r\n"},
    {"CRLF: add a key", "[TYPE]\r\nLINLOG=1\r\n\r\n[B]\r\n", "TYPE", "POLAR", "1", TRUE,
     "[TYPE]\r\nLINLOG=1\r\nPOLAR=1\r\n\r\n[B]\r\n"},
    {"CRLF: add a section", "[A]\r\nX=1\r\n", "TYPE", "POLAR", "1", TRUE,
     "[A]\r\nX=1\r\n\r\n[TYPE]\r\nPOLAR=1\r\n"},
    {"CRLF: no final line end", "[A]\r\nX=1", "A", "Y", "2", TRUE, "[A]\r\nX=1\r\nY=2"},
    {"the first of two sections is written", "[TYPE]\nA=1\n[TYPE]\nPOLAR=5\n", "TYPE", "POLAR", "1",
     TRUE, "[TYPE]\nA=1\nPOLAR=1\n[TYPE]\nPOLAR=5\n"},
    {"the first of two keys is written", "[TYPE]\nPOLAR=5\nPOLAR=6\n", "TYPE", "POLAR", "1", TRUE,
     "[TYPE]\nPOLAR=1\nPOLAR=6\n"},
    {"lower-case names are found", "[type]\npolar=5\n", "TYPE", "POLAR", "1", TRUE,
     "[type]\npolar=1\n"},
    {"unknown sections, junk and NULs are kept", "\xff\0junk\n[PRINTER]\nName=x\n;c\n"s, "TYPE",
     "POLAR", "1", TRUE, "\xff\0junk\n[PRINTER]\nName=x\n;c\n\n[TYPE]\nPOLAR=1\n"s},
    {"null value removes the key", "[TYPE]\nLINLOG=1\nPOLAR=0\n[B]\n", "TYPE", "POLAR", nullptr,
     TRUE, "[TYPE]\nLINLOG=1\n[B]\n"},
    {"removing the last line keeps no final line end", "[TYPE]\nPOLAR=0", "TYPE", "POLAR", nullptr,
     TRUE, "[TYPE]"},
    {"null key removes the section", "[A]\nX=1\n[TYPE]\nP=1\n;c\n[B]\nY=2\n", "TYPE", nullptr,
     nullptr, TRUE, "[A]\nX=1\n[B]\nY=2\n"},
    {"removing what is not there", "[A]\nX=1\n", "TYPE", "POLAR", nullptr, TRUE, "[A]\nX=1\n"},
    {"a key with '=' is refused", "[A]\nX=1\n", "A", "B=C", "1", FALSE, "[A]\nX=1\n"},
    {"a key that reads as a comment is refused", "[A]\n", "A", ";B", "1", FALSE, "[A]\n"},
    {"a section with ']' is refused", "[A]\n", "A]", "B", "1", FALSE, "[A]\n"},
    {"a value with a line end is refused", "[A]\n", "A", "B", "1\n[C]", FALSE, "[A]\n"},
};

TEST(ProfileWrite, TableOfFiles) {
    for (const WriteCase &c : kWriteCases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        std::string path = dir / "T.INI";
        if (c.before) writeBytes(path, *c.before);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, path.c_str()), c.result);
        ::testing::internal::GetCapturedStderr();
        // Values are read back only for writes that were accepted and set a value, not for
        // removals or refusals.
        if (c.result && c.key && c.value) {
            // Read back before and after the write reaches the disk.
            char back[64];
            // This read comes before the commit, so the value is served from the waiting write in
            // memory.
            GetPrivateProfileString(c.section, c.key, "(none)", back, sizeof back, path.c_str());
            EXPECT_STREQ(back, c.value);
        }
        // Commit reports success even when nothing waits, as in the refused and unchanged rows.
        EXPECT_TRUE(win16::profile::commitWrites());
        EXPECT_EQ(readBytes(path).value_or("(no file)"), c.after);
        if (c.result && c.key && c.value) {
            char back[64];
            // This read comes after the commit, so the value is now read from the file on disk.
            GetPrivateProfileString(c.section, c.key, "(none)", back, sizeof back, path.c_str());
            EXPECT_STREQ(back, c.value);
        }
    }
}

// Writes to a file wait in memory, read back as written, and reach the disk
// together: when committed, when another file is written, and at exit.
TEST(ProfileWrite, WritesWaitAndReachTheDiskTogether) {
    ScratchDir dir;
    const std::string a = dir / "A.INI", b = dir / "B.INI";
    writeBytes(a, "[S]\nK=1\n");
    // The inode recorded here shows later whether the file was replaced or rewritten in place.
    struct stat before {};
    ASSERT_EQ(::stat(a.c_str(), &before), 0);
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "2", a.c_str()));
    EXPECT_TRUE(WritePrivateProfileString("S", "L", "3", a.c_str()));
    // Two writes have been accepted, yet the disk still holds the old bytes.
    EXPECT_EQ(readBytes(a), "[S]\nK=1\n");
    // The waiting L is served from memory before it reaches the disk.
    EXPECT_EQ(GetPrivateProfileInt("S", "L", 0, a.c_str()), 3u);
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "4", b.c_str())); // commits A
    EXPECT_EQ(readBytes(a), "[S]\nK=2\nL=3\n");
    // B's write now waits in its turn, so B.INI is not on disk yet.
    EXPECT_FALSE(readBytes(b).has_value());
    struct stat after {};
    ASSERT_EQ(::stat(a.c_str(), &after), 0);
    // The new inode shows that A.INI was replaced by a new file, not rewritten.
    EXPECT_NE(after.st_ino, before.st_ino);

    // A process that exits with writes waiting.
    EXPECT_TRUE(win16::profile::commitWrites());
    EXPECT_EQ(readBytes(b), "[S]\nK=4\n");
    // Unflushed stdio buffers would otherwise be copied into the child and written twice.
    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child leaves with std::exit, which, unlike _exit, runs atexit handlers and static
        // destructors. The parent then finds K=5 on disk, so the waiting write was committed by
        // the time the process ended.
        WritePrivateProfileString("S", "K", "5", b.c_str());
        std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readBytes(b), "[S]\nK=5\n");
}

TEST(ProfileWrite, IsJournalled) {
    ScratchDir dir;
    // Journalling is switched on and cleared first, so only this one write is recorded. It is
    // switched off again before the entries are read.
    win16::journal::enable(true);
    win16::journal::clear();
    WritePrivateProfileString("TYPE", "POLAR", "1", (dir / "J.INI").c_str());
    win16::journal::enable(false);
    ASSERT_EQ(win16::journal::entries().size(), 1u);
    // The entry holds the function name, the section, the key and the value, separated by spaces.
    // The file path is not part of it.
    EXPECT_EQ(win16::journal::entries()[0], "WritePrivateProfileString TYPE POLAR 1");
}

TEST(ProfileWrite, CreatesMissingDirectoriesPrivately) {
    ScratchDir dir;
    std::string path = dir / "a/b/RULIVANE/RULIVANE.INI";
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "1", path.c_str()));
    EXPECT_TRUE(win16::profile::commitWrites());
    EXPECT_EQ(readBytes(path), "[S]\nK=1\n");
    // Each folder level made on the way to the file is checked, not only the last. Masking with
    // 0777 drops the file-type bits from st_mode.
    for (const char *created : {"a", "a/b", "a/b/RULIVANE"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir / created).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << created;
    }
}

TEST(ProfileWrite, ReplacesTheFileKeepingItsPermissions) {
    ScratchDir dir;
    std::string path = dir / "P.INI";
    writeBytes(path, "[S]\nK=1\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "2", path.c_str()));
    EXPECT_TRUE(win16::profile::commitWrites());
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // Masking with 07777 also compares the setuid, setgid and sticky bits. Only 0640 may remain.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_NE(after.st_ino, before.st_ino);   // a new file renamed over, not rewritten in place
    EXPECT_EQ(listing(dir.path()), "P.INI "); // no temporary left behind
}

TEST(ProfileWrite, UnchangedValueLeavesTheFileAlone) {
    ScratchDir dir;
    std::string path = dir / "U.INI";
    writeBytes(path, "[S]\nK=1\n");
    struct stat before {
    }, after{};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    // The names differ in case but the value is the same. The unchanged inode after the commit
    // shows the file was not rewritten at all.
    EXPECT_TRUE(WritePrivateProfileString("s", "k", "1", path.c_str()));
    EXPECT_TRUE(win16::profile::commitWrites());
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(ProfileWrite, FollowsASymbolicLink) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "real");
    writeBytes(dir / "real/R.INI", "[S]\nK=1\n");
    // The relative target is resolved from the link's own folder, giving real/R.INI.
    ASSERT_EQ(::symlink("real/R.INI", (dir / "link.INI").c_str()), 0);
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "2", (dir / "link.INI").c_str()));
    EXPECT_TRUE(win16::profile::commitWrites());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.INI"));
    EXPECT_EQ(readBytes(dir / "real/R.INI"), "[S]\nK=2\n");

    // A link to a file not yet there is written through, and stays a link.
    ASSERT_EQ(::symlink("real/sub/NEW.INI", (dir / "dangling.INI").c_str()), 0);
    // The target's missing folder real/sub is made, and the file is written there. The link itself
    // is not replaced by a regular file.
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "3", (dir / "dangling.INI").c_str()));
    EXPECT_TRUE(win16::profile::commitWrites());
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "dangling.INI"));
    EXPECT_EQ(readBytes(dir / "real/sub/NEW.INI"), "[S]\nK=3\n");
}

TEST(ProfileWrite, FailureIsOneLineOnStderrAndChangesNothing) {
    ScratchDir dir;
    writeBytes(dir / "file", "not a directory");
    // A regular file stands where a folder is needed, so making the path fails with ENOTDIR.
    std::string path = dir / "file/RULIVANE/RULIVANE.INI";
    ::testing::internal::CaptureStderr();
    for (const char *key : {"A", "B", "C"})
        EXPECT_FALSE(WritePrivateProfileString("S", key, "1", path.c_str()));
    std::string err = ::testing::internal::GetCapturedStderr();
    // Three refused writes to the same path give a single line on stderr in all.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(path), std::string::npos) << err;
    EXPECT_NE(err.find("Not a directory"), std::string::npos) << err;
    // The regular file that was in the way keeps its bytes.
    EXPECT_EQ(readBytes(dir / "file"), "not a directory");
}

TEST(ProfileWrite, PathThatIsADirectoryIsNotReplaced) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "D.INI");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "1", (dir / "D.INI").c_str()));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Is a directory"), std::string::npos);
    // A rename over the path would have replaced the directory. It must still be a directory.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "D.INI"));
}

// Permission cases. Root is let through by the system, so as root they run
// in a child process that has given up root for the user nobody.
void permissionCases() {
    struct Case {
        const char *what;
        mode_t dirMode, fileMode;
    };
    // The read-only file sits in a writable folder where a rename could replace it, yet the write
    // is still refused. The file's own mode is honoured. The unreadable file is refused because
    // its lines could not be kept.
    for (Case c : {Case{"read-only directory", 0500, 0600}, Case{"read-only file", 0700, 0400},
                   Case{"unreadable file", 0700, 0200}}) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        std::string sub = dir / "cfg", path = sub + "/R.INI";
        std::filesystem::create_directory(sub);
        writeBytes(path, "; mine\n[S]\nK=1\n");
        // The file's mode is set before the folder's, while the folder is still open to changes.
        ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(sub.c_str(), c.dirMode), 0);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(WritePrivateProfileString("S", "K", "2", path.c_str()));
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("Permission denied"),
                  std::string::npos);
        // The folder is opened again before the file, so the file can be read and the scratch
        // folder emptied.
        ASSERT_EQ(::chmod(sub.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        EXPECT_EQ(readBytes(path), "; mine\n[S]\nK=1\n");
        // Nothing but R.INI may remain, so no temporary was left in the folder.
        EXPECT_EQ(listing(sub), "R.INI ");
    }
}

// Not running as root, the cases run in this process. As root they run in a child, so the parent
// stays root.
TEST(ProfileWrite, ReadOnlyDirectoryFileOrUnreadableFile) {
    if (!runningAsRoot()) return permissionCases();
    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Here 65534 is taken as the user and group nobody.
        const uid_t nobody = 65534;
        ::setenv("TMPDIR", "/tmp", 1);
        // The groups and the group id must be given up before the user id. Once root is gone, the
        // process may no longer change them. Exit status 2 marks this step as failed.
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(2);
        permissionCases();
        // _exit does not flush stdio, so the child's output is flushed by hand first.
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 2 means the child could not become nobody, so the test is skipped rather than failed.
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "root here cannot become the user nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failures above, as the user nobody";
}

// A file beyond 1 MB is neither read nor replaced: every key takes its
// default, a write is refused, and one line on stderr says so, however
// often the file is asked for. A file of 1 MB exactly is read and written.
TEST(ProfileLargeFile, BeyondOneMegabyteIsNeitherReadNorReplaced) {
    const std::string tail = "\n[OPTIONS]\nSAVE=7\n";
    struct Case {
        const char *what;
        std::size_t junk; // bytes before the tail
        bool sparse;      // made by truncate, nothing written
    };
    // In the first case the file is kMaxFileBytes+1 bytes, one byte over the bound. In the second,
    // truncate grows an empty file to 2^30 bytes without writing any, so the size test must not
    // rest on reading the file.
    const Case cases[] = {
        {"one byte too many", win16::profile::kMaxFileBytes + 1 - tail.size(), false},
        {"a gigabyte", std::size_t(1) << 30, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string path = dir / "BIG.INI";
        if (c.sparse) {
            writeBytes(path, "");
            ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.junk)), 0);
            // The tail is appended after the hole, so the section would be found if the file were
            // read.
            std::ofstream(path, std::ios::binary | std::ios::app) << tail;
        } else {
            writeBytes(path, std::string(c.junk, ';') + tail);
        }
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        ::testing::internal::CaptureStderr();
        // The file holds SAVE=7, yet both keys take their defaults, and the write is refused.
        EXPECT_EQ(GetPrivateProfileInt("OPTIONS", "SAVE", 1, path.c_str()), 1u);
        EXPECT_EQ(GetPrivateProfileInt("OPTIONS", "OTHER", 2, path.c_str()), 2u);
        EXPECT_FALSE(WritePrivateProfileString("OPTIONS", "SAVE", "0", path.c_str()));
        EXPECT_TRUE(win16::profile::commitWrites());
        EXPECT_EQ(GetPrivateProfileInt("OPTIONS", "SAVE", 1, path.c_str()), 1u);
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The reads, the refused write and the read after the commit give a single line on stderr
        // in all.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(path + " holds more than 1 MB"), std::string::npos) << err;
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        // The same inode, size and modification time show that nothing touched the file.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        EXPECT_EQ(listing(dir.path()), "BIG.INI ");
        // Committing forgets this file before the next case uses a new path.
        win16::profile::commitWrites();
    }

    ScratchDir dir;
    const std::string path = dir / "FULL.INI";
    // Here the file is exactly kMaxFileBytes long, so it is read: SAVE is 7, not the default.
    const std::string junk(win16::profile::kMaxFileBytes - tail.size(), ';');
    writeBytes(path, junk + tail);
    EXPECT_EQ(GetPrivateProfileInt("OPTIONS", "SAVE", 1, path.c_str()), 7u);
    // "0" is as long as "7", so the file stays at the bound and the write is accepted.
    EXPECT_TRUE(WritePrivateProfileString("OPTIONS", "SAVE", "0", path.c_str()));
    EXPECT_TRUE(win16::profile::commitWrites());
    // EXPECT_TRUE is used here because EXPECT_EQ would print both megabyte strings on a failure.
    EXPECT_TRUE(readBytes(path) == junk + "\n[OPTIONS]\nSAVE=0\n");
    // A write that would take it beyond the bound is refused.
    ::testing::internal::CaptureStderr();
    // A new line "LONGER=1" would take the file beyond the bound.
    EXPECT_FALSE(WritePrivateProfileString("OPTIONS", "LONGER", "1", path.c_str()));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("more than 1 MB"), std::string::npos);
    EXPECT_TRUE(readBytes(path) == junk + "\n[OPTIONS]\nSAVE=0\n");
}

// ------------------------------------------------------------------ what saves leave

// The temporary files of saves killed before they ended are removed when
// the file is next read by a process (the program's next start), if they
// are ours: our name pattern, a process that is gone, a regular file of the
// user's. Everything else in the folder stays.
TEST(ProfileTemporaries, ThoseOfKilledSavesGoAtTheNextReading) {
    ScratchDir dir;
    const std::string path = dir / "RULIVANE.INI";
    writeBytes(path, "[S]\nK=1\n");
    std::fflush(nullptr);
    // This child exits at once and is reaped, so its pid names a process that is gone.
    pid_t gone = ::fork();
    ASSERT_NE(gone, -1);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    // This child waits in pause until it is killed at the end, so its pid stays alive.
    pid_t alive = ::fork();
    ASSERT_NE(alive, -1);
    if (alive == 0) {
        ::pause();
        ::_exit(0);
    }
    const std::string dead = std::to_string(gone), living = std::to_string(alive);
    // The pattern is a dot, the file's name, a dot, a pid and ".tmp". This one names the dead
    // process, so it is removed.
    const std::string stale = ".RULIVANE.INI." + dead + ".tmp";
    writeBytes(dir / stale, "half");
    // These labels line up by index with the names: four files, then a folder and a link.
    const char *const kept[] = {"a live process's", "another file's", "no dot before",
                                "no number",        "a folder",       "a link"};
    std::vector<std::string> names = {
        ".RULIVANE.INI." + living + ".tmp", ".OTHER.INI." + dead + ".tmp",
        "RULIVANE.INI." + dead + ".tmp", ".RULIVANE.INI.x" + dead + ".tmp"};
    for (const std::string &name : names)
        writeBytes(dir / name, "not ours to take");
    // Prefixing a 1 or 2 to the dead pid makes a different number. The folder and the link must
    // then be kept for being a folder or a link, not for their pid.
    names.push_back(".RULIVANE.INI.1" + dead + ".tmp");
    std::filesystem::create_directory(dir / names.back());
    names.push_back(".RULIVANE.INI.2" + dead + ".tmp");
    ASSERT_EQ(::symlink("RULIVANE.INI", (dir / names.back()).c_str()), 0);
    // The foreign name stays empty when not running as root, and its check below is skipped.
    std::string foreign; // a file of another user, when we may make one
    if (runningAsRoot()) {
        foreign = ".RULIVANE.INI.3" + dead + ".tmp";
        writeBytes(dir / foreign, "another user's");
        ASSERT_EQ(::chown((dir / foreign).c_str(), 65534, 65534), 0);
    }

    // This first reading of the file by the process is what removes the stale temporary.
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 77, path.c_str()), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / stale));
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(dir / names[i])))
            << kept[i];
    if (!foreign.empty()) {
        EXPECT_TRUE(std::filesystem::exists(dir / foreign));
    }
    ::kill(alive, SIGKILL);
    ::waitpid(alive, nullptr, 0);
    win16::profile::commitWrites();
}

// ------------------------------------------------------------------ links

// A symbolic link in a sticky folder that anyone may write to (such as
// /tmp) is followed only when it belongs to the user or to the folder's
// owner, as the kernel's protected-symlinks rule has it; otherwise a write
// through it is refused and the file it leads to is left alone. Links of
// another user need root to be made.
TEST(ProfileWrite, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
    // Only root may give a link to another user with lchown.
    if (!runningAsRoot()) GTEST_SKIP() << "links of another user need root to be made";
    const uid_t other = 65534;
    struct Case {
        const char *what;
        mode_t folderMode;
        uid_t folderOwner, linkOwner;
        bool followed;
    };
    // Only the first case is refused: another user's link in a sticky folder that others may
    // write.
    const Case cases[] = {
        {"another user's link in a shared sticky folder", 01777, 0, other, false},
        {"the user's own link there", 01777, 0, 0, true},
        {"the folder owner's link", 01777, other, other, true},
        {"another user's link in a folder without the sticky bit", 0777, 0, other, true},
        {"another user's link in a sticky folder only its owner may write", 01755, 0, other, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string shared = dir / "shared", mine = dir / "mine";
        std::filesystem::create_directory(shared);
        std::filesystem::create_directory(mine);
        writeBytes(mine + "/R.INI", "[S]\nK=1\n");
        const std::string link = shared + "/R.INI";
        ASSERT_EQ(::symlink((mine + "/R.INI").c_str(), link.c_str()), 0);
        // lchown changes the owner of the link itself, not of the file it points to.
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);

        ::testing::internal::CaptureStderr();
        // The BOOL result is compared with the expected bool: TRUE when the link is followed.
        EXPECT_EQ(WritePrivateProfileString("S", "K", "2", link.c_str()), c.followed);
        EXPECT_TRUE(win16::profile::commitWrites());
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(readBytes(mine + "/R.INI"), c.followed ? "[S]\nK=2\n" : "[S]\nK=1\n");
        // No temporary may be left beside the link in the shared folder.
        EXPECT_EQ(listing(shared), "R.INI ");
        if (!c.followed) {
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find("symbolic link of another user"), std::string::npos) << err;
        }
        // The same for a chain whose first link is the user's own.
        if (!c.followed) {
            const std::string chain = mine + "/chain.INI";
            ASSERT_EQ(::symlink(link.c_str(), chain.c_str()), 0);
            ::testing::internal::CaptureStderr();
            EXPECT_FALSE(WritePrivateProfileString("S", "K", "3", chain.c_str()));
            ::testing::internal::GetCapturedStderr();
            EXPECT_EQ(readBytes(mine + "/R.INI"), "[S]\nK=1\n");
        }
    }
}

// ------------------------------------------------------------------ pipes

// A pipe whose reader leaves while the whole-file writer writes to it is a
// failed write (EPIPE) for whoever writes, never the SIGPIPE that would end
// the process; the program's own SIGPIPE handling is left as it was.
TEST(WholeFile, APipeWhoseReaderLeavesIsAFailedWriteNotTheEnd) {
    ScratchDir dir;
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK lets the FIFO open for reading without waiting for a writer. The writer's open
    // then finds a reader.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    // The reader leaves once the first bytes arrive; the writer has more.
    std::thread leaves([reader] {
        struct pollfd p {
            reader, POLLIN, 0
        };
        ::poll(&p, 1, -1);
        ::close(reader);
    });
    const win16::profile::WriteResult result =
        win16::profile::writeWholeFile(fifo, std::string(4u << 20, 'x'), {.writeToDevices = true});
    leaves.join();
    EXPECT_EQ(result.error, EPIPE) << result.reason();
    sigset_t pending;
    ASSERT_EQ(::sigpending(&pending), 0);
    // A SIGPIPE left pending would show that the signal was raised while blocked.
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &now), 0);
    // The disposition must be the default again after the write, as it was when the test began.
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

} // namespace
