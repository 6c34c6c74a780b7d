// The whole-file writer under concurrent and hostile use: writers that
// create one file at once, temporary names planted in advance, the
// process's own descriptors named as paths, what another user planted in a
// shared sticky folder, the file size limit, and the settings folder that
// is used only when it is the user's own.
#include "support/scratch_dir.h"
#include "win16/profile/profile_file.h"
#include "win16/profile/settings_path.h"
#include "win16/profile/whole_file.h"
#include "win16/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using win16::profile::WriteResult;
using win16::profile::writeWholeFile;

constexpr uid_t kOther = 65534; // the user nobody

bool runningAsRoot() {
    return ::geteuid() == 0;
}

// The names in a folder that end in .tmp.
std::vector<std::string> temporaries(const std::string &dir) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".tmp") names.push_back(entry.path().filename());
    return names;
}

// Runs `body` in a child process; its exit status (-signal when killed).
int inChild(const std::function<int()> &body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// ------------------------------------------------------------------ at once

// Eight writers create the same new file at once, again and again: every
// write succeeds (the last rename wins) and the file is always one of
// theirs, whole, with nothing left behind.
TEST(WholeFile, WritersCreatingOneFileAtOnceAllSucceedWithAWholeFile) {
    ScratchDir dir;
    const std::string path = dir / "new.pdf";
    constexpr int kWriters = 8, kRounds = 20;
    std::vector<pid_t> writers;
    std::fflush(nullptr);
    for (int w = 0; w < kWriters; ++w) {
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            const std::string bytes(200000, static_cast<char>('a' + w));
            int failed = 0;
            for (int round = 0; round < kRounds; ++round) {
                if (w == 0) ::unlink(path.c_str()); // the file is new again
                failed += !writeWholeFile(path, bytes);
            }
            ::_exit(failed);
        }
        writers.push_back(child);
    }
    for (pid_t child : writers) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "writes of one writer failed: " << WEXITSTATUS(status);
    }
    const std::optional<std::string> bytes = readBytes(path);
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->size(), 200000u);
    EXPECT_EQ(std::count(bytes->begin(), bytes->end(), (*bytes)[0]), 200000);
    EXPECT_TRUE(temporaries(dir.path()).empty());
}

// Files planted at the names a writer of the old kind would have used (its
// process number and, as another user's, the numbers after it) neither
// stop a write nor are touched by it.
TEST(WholeFile, TemporaryNamesPlantedInAdvanceChangeNothing) {
    ScratchDir dir;
    const std::string path = dir / "grid.pdf";
    std::vector<std::string> planted;
    // Another user's for the processes to come; ours only for this one,
    // which is alive (a dead one's would be taken for a killed write's).
    const pid_t last = runningAsRoot() ? ::getpid() + 50 : ::getpid() + 1;
    for (pid_t pid = ::getpid(); pid < last; ++pid)
        planted.push_back(dir / (".grid.pdf." + std::to_string(pid) + ".tmp"));
    for (const std::string &name : planted) {
        writeBytes(name, "planted");
        if (runningAsRoot()) {
            ASSERT_EQ(::chown(name.c_str(), kOther, kOther), 0);
        }
    }
    ASSERT_EQ(::mkfifo((dir / ".grid.pdf.tmp").c_str(), 0600), 0);
    for (int round = 0; round < 3; ++round) {
        const WriteResult result = writeWholeFile(path, "whole " + std::to_string(round));
        ASSERT_TRUE(result) << result.reason();
    }
    EXPECT_EQ(readBytes(path), "whole 2");
    for (const std::string &name : planted)
        EXPECT_EQ(readBytes(name), "planted") << name;
    EXPECT_EQ(temporaries(dir.path()).size(), planted.size() + 1);
}

// ------------------------------------------------------------------ descriptors

// A path that names one of the process's descriptors is written to that
// descriptor at its offset, appending where it was opened to append (as a
// shell's >> does): the file it leads to is never replaced. A descriptor
// that is closed or open only to read is refused.
TEST(WholeFile, DescriptorsNamedAsPathsAreWrittenInPlace) {
    ScratchDir dir;
    const std::string log = dir / "log";
    writeBytes(log, "first\n");
    struct stat before {};
    ASSERT_EQ(::stat(log.c_str(), &before), 0);
    const int appended = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(appended, 0);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const int readOnly = ::open(log.c_str(), O_RDONLY);
    ASSERT_GE(readOnly, 0);
    const std::string fd = std::to_string(appended);
    ASSERT_EQ(::symlink(("/dev/fd/" + fd).c_str(), (dir / "to-log").c_str()), 0);

    struct Case {
        std::string path;
        int error; // 0: written
    };
    const std::vector<Case> cases{
        {"/dev/fd/" + fd, 0},
        {"/proc/self/fd/" + fd, 0},
        {"/proc/" + std::to_string(::getpid()) + "/fd/" + fd, 0},
        {dir / "to-log", 0},
        {"/dev/fd/" + std::to_string(pipe[1]), 0},
        {"/dev/fd/" + std::to_string(readOnly), EBADF},
        {"/dev/fd/999", EBADF},
    };
    std::string expected = "first\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const WriteResult result =
            writeWholeFile(c.path, "+" + c.path + "\n", {.writeToDevices = true});
        EXPECT_EQ(result.error, c.error) << result.reason();
        if (c.error == 0 && c.path != "/dev/fd/" + std::to_string(pipe[1]))
            expected += "+" + c.path + "\n";
    }
    EXPECT_EQ(readBytes(log), expected);
    struct stat after {};
    ASSERT_EQ(::stat(log.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // the same file, never replaced
    char got[256] = {};
    ASSERT_GT(::read(pipe[0], got, sizeof got - 1), 0);
    EXPECT_EQ(std::string(got), "+/dev/fd/" + std::to_string(pipe[1]) + "\n");
    // Without leave to write to devices, a descriptor is no regular file.
    EXPECT_EQ(std::string(writeWholeFile("/dev/fd/" + fd, "x").reason()), "not a regular file");
    EXPECT_TRUE(temporaries(dir.path()).empty());
    for (int open : {appended, pipe[0], pipe[1], readOnly})
        ::close(open);
}

// ------------------------------------------------------------------ other users

// In a shared sticky folder (as /tmp is), what another user planted is not
// written to or through, whatever the kernel's protected_fifos and
// protected_symlinks say: a FIFO (whose reader would get the bytes), a
// device, a folder of theirs and a link to a folder of ours. The same
// entries of ours or of the folder's owner, or in a folder without the
// sticky bit, are written as always. Entries of another user need root.
TEST(WholeFile, WhatAnotherUserPlantedInASharedFolderIsRefused) {
    if (!runningAsRoot()) GTEST_SKIP() << "entries of another user need root to be made";
    enum class Entry { Fifo, Device, Folder, LinkToFolder };
    struct Case {
        const char *what;
        Entry entry;
        mode_t folderMode;
        uid_t folderOwner, entryOwner;
        bool refused;
    };
    const Case cases[] = {
        {"another user's FIFO in a shared sticky folder", Entry::Fifo, 01777, 0, kOther, true},
        {"our own FIFO there", Entry::Fifo, 01777, 0, 0, false},
        {"the folder owner's FIFO", Entry::Fifo, 01777, kOther, kOther, false},
        {"another user's FIFO in a folder without the sticky bit", Entry::Fifo, 0777, 0, kOther,
         false},
        {"another user's device in a shared sticky folder", Entry::Device, 01777, 0, kOther, true},
        {"another user's folder in a shared sticky folder", Entry::Folder, 01777, 0, kOther, true},
        {"our own folder there", Entry::Folder, 01777, 0, 0, false},
        {"another user's link to our folder in a shared sticky folder", Entry::LinkToFolder, 01777,
         0, kOther, true},
        {"our own link there", Entry::LinkToFolder, 01777, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string shared = dir / "shared", mine = dir / "mine";
        std::filesystem::create_directory(shared);
        std::filesystem::create_directory(mine);
        const std::string entry = shared + "/planted";
        std::string path = entry; // what is written
        int reader = -1;
        switch (c.entry) {
        case Entry::Fifo:
            ASSERT_EQ(::mkfifo(entry.c_str(), 0666), 0);
            reader = ::open(entry.c_str(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(reader, 0);
            break;
        case Entry::Device:
            ASSERT_EQ(::mknod(entry.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
            break;
        case Entry::Folder:
            ASSERT_EQ(::mkdir(entry.c_str(), 0777), 0);
            ASSERT_EQ(::chmod(entry.c_str(), 0777), 0);
            path = entry + "/grid.pdf";
            break;
        case Entry::LinkToFolder:
            ASSERT_EQ(::symlink(mine.c_str(), entry.c_str()), 0);
            path = entry + "/grid.pdf";
            break;
        }
        ASSERT_EQ(::lchown(entry.c_str(), c.entryOwner, c.entryOwner), 0);
        ASSERT_EQ(::chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
        ASSERT_EQ(::chmod(shared.c_str(), c.folderMode), 0);

        const WriteResult result = writeWholeFile(path, "secret", {.writeToDevices = true});
        const WriteResult checked = win16::profile::checkWritable(path, {.writeToDevices = true});
        EXPECT_EQ(!result, c.refused) << result.reason();
        EXPECT_EQ(!checked, c.refused) << checked.reason();
        if (c.refused) {
            EXPECT_EQ(result.error, EACCES);
            EXPECT_NE(
                std::string(result.reason()).find("of another user in a shared sticky folder"),
                std::string::npos)
                << result.reason();
        }
        if (reader >= 0) {
            char got[16] = {};
            const ssize_t n = ::read(reader, got, sizeof got);
            EXPECT_EQ(n > 0, !c.refused) << "the FIFO's reader got " << n << " bytes";
            ::close(reader);
        }
        if (c.entry == Entry::LinkToFolder) {
            EXPECT_EQ(readBytes(mine + "/grid.pdf").has_value(), !c.refused);
        }
        EXPECT_TRUE(temporaries(shared).empty());
    }
}

// ------------------------------------------------------------------ limits

// Beyond the file size limit (ulimit -f) a write is the error EFBIG, not
// the signal SIGXFSZ that would end the process, and it leaves neither a
// temporary file nor a changed file behind.
TEST(WholeFile, BeyondTheFileSizeLimitIsAFailedWriteNotTheEnd) {
    ScratchDir dir;
    const std::string path = dir / "big.pdf";
    writeBytes(path, "old");
    const int status = inChild([&] {
        const struct rlimit limit { 64 * 1024, 64 * 1024 };
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        const WriteResult result = writeWholeFile(path, std::string(1 << 20, 'x'));
        sigset_t pending;
        ::sigpending(&pending);
        if (sigismember(&pending, SIGXFSZ)) return 4;
        return result.error == EFBIG ? 0 : 5;
    });
    EXPECT_EQ(status, 0) << "3: no limit, 4: SIGXFSZ left pending, 5: not EFBIG, <0: a signal";
    EXPECT_EQ(readBytes(path), "old");
    EXPECT_TRUE(temporaries(dir.path()).empty());
}

// ------------------------------------------------------------------ the settings folder

// The settings folder is used only when it is the user's own and no one
// else may write it: else one line says so, every key takes its default
// and a save writes nothing and says nothing more. A folder that is not
// there yet is made private.
TEST(SettingsFolder, IsUsedOnlyWhenItIsTheUsersOwnAndPrivate) {
    struct Case {
        const char *what;
        std::function<void(const std::string &folder)> make;
        const char *refusal; // nullptr: used
        bool needsRoot = false;
    };
    const std::vector<Case> cases{
        {"not there yet", [](const std::string &) {}, nullptr},
        {"private", [](const std::string &f) { ::mkdir(f.c_str(), 0700); }, nullptr},
        {"others may read it", [](const std::string &f) { ::mkdir(f.c_str(), 0755); }, nullptr},
        {"a link to a private folder",
         [](const std::string &f) {
             ::mkdir((f + ".real").c_str(), 0700);
             ::symlink((f + ".real").c_str(), f.c_str());
         },
         nullptr},
        {"the group may write it",
         [](const std::string &f) {
             ::mkdir(f.c_str(), 0700);
             ::chmod(f.c_str(), 0770);
         },
         "others may write the folder"},
        {"anyone may write it",
         [](const std::string &f) {
             ::mkdir(f.c_str(), 0700);
             ::chmod(f.c_str(), 0777);
         },
         "others may write the folder"},
        {"another user's",
         [](const std::string &f) {
             ::mkdir(f.c_str(), 0700);
             ::chown(f.c_str(), kOther, kOther);
         },
         "belongs to another user", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && !runningAsRoot()) continue;
        ScratchDir config;
        const std::string folder = config / "RULIVANE";
        c.make(folder);
        // Planted settings, where the folder is there to hold them.
        std::error_code ignored;
        const bool planted = std::filesystem::is_directory(folder, ignored) &&
                             (writeBytes(folder + "/RULIVANE.INI", "[OPTIONS]\nSAVE=7\n"), true);
        const int status = inChild([&] {
            ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
            char path[512];
            ::testing::internal::CaptureStderr();
            const int16_t length = GetUserSettingsPath("RULIVANE", "RULIVANE.INI", path, 512);
            const UINT save = GetPrivateProfileInt("OPTIONS", "SAVE", 1, path);
            WritePrivateProfileString("OPTIONS", "SAVE", "3", path);
            win16::profile::commitWrites();
            const std::string err = ::testing::internal::GetCapturedStderr();
            if (!c.refusal) {
                if (length == 0 || save != (planted ? 7u : 1u)) return 1;
                return readBytes(folder + "/RULIVANE.INI") == "[OPTIONS]\nSAVE=3\n" ? 0 : 2;
            }
            if (length != 0 || path[0] != '\0' || save != 1) return 3;
            if (std::count(err.begin(), err.end(), '\n') != 1 ||
                err.find(folder + ": ") == std::string::npos ||
                err.find(c.refusal) == std::string::npos ||
                err.find("the defaults are used") == std::string::npos)
                return 4;
            return 0;
        });
        EXPECT_EQ(status, 0) << "1: not read, 2: not saved, 3: used, 4: not said in one line";
        if (c.refusal && planted) {
            EXPECT_EQ(readBytes(folder + "/RULIVANE.INI"), "[OPTIONS]\nSAVE=7\n");
        }
        if (!planted && !c.refusal) {
            struct stat st {};
            ASSERT_EQ(::stat(folder.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
    }
}

// A write that must go to a private folder is refused where the folder
// became another's to write meanwhile, and nothing is written there.
TEST(SettingsFolder, AWriteToAPrivateFolderIsRefusedWhereOthersMayWrite) {
    ScratchDir dir;
    const std::string folder = dir / "RULIVANE";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_TRUE(writeWholeFile(folder + "/calibration", "one", {.privateFolder = true}));
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const WriteResult result =
        writeWholeFile(folder + "/calibration", "two", {.privateFolder = true});
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.reason()).find("others may write the folder"), std::string::npos);
    EXPECT_EQ(readBytes(folder + "/calibration"), "one");
    EXPECT_FALSE(win16::profile::checkWritable(folder + "/calibration", {.privateFolder = true}));
}

} // namespace
