// The instance lock of the kernel: held by a running copy and let go by a
// dead one, and taken only in a private folder of the user's own.
#include "support/scratch_dir.h"

#include "win16/kernel/instance.h"

#include <gtest/gtest.h>

#include <QDir>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(InstanceLock, IsHeldByARunningCopyAndNotByADeadOne) {
    ScratchDir scratch;
    std::string lock = scratch / "rulivane.lock";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The other copy: holds the lock until it is killed.
        win16::kernel::claimInstanceLock(lock);
        char c = 1;
        (void)!write(ready[1], &c, 1);
        for (;;)
            pause();
    }
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_NE(win16::kernel::claimInstanceLock(lock), 0) << "another copy runs";
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    // Its lock file is still there, but nobody holds it.
    EXPECT_TRUE(readBytes(lock).has_value());
    EXPECT_EQ(win16::kernel::claimInstanceLock(lock), 0);
    win16::kernel::releaseInstanceLock();
    close(ready[0]);
    close(ready[1]);
}

// The lock's folder must be the user's own and closed to others, and no
// link; otherwise no lock is taken (so another user cannot hold it).
TEST(InstanceLock, OnlyInAPrivateFolderOfOurOwn) {
    ScratchDir scratch;
    const std::string mine = scratch / "mine";
    ASSERT_EQ(::mkdir(mine.c_str(), 0700), 0);
    struct Case {
        const char *what;
        std::string folder;
        std::function<void(const std::string &)> make;
        bool taken;
    } cases[] = {
        {"a missing folder is made", scratch / "new", [](const std::string &) {}, true},
        {"a folder open to others", scratch / "open",
         [](const std::string &d) {
             ::mkdir(d.c_str(), 0700);
             ::chmod(d.c_str(), 0777);
         },
         false},
        {"a folder of another user's", scratch / "theirs",
         [](const std::string &d) {
             ::mkdir(d.c_str(), 0700);
             (void)!::chown(d.c_str(), ::getuid() + 1, ::getgid());
         },
         false},
        {"a link to our own folder", scratch / "link",
         [&](const std::string &d) { (void)!::symlink(mine.c_str(), d.c_str()); }, false},
        {"a lock file that is a link", scratch / "file-link",
         [&](const std::string &d) {
             ::mkdir(d.c_str(), 0700);
             (void)!::symlink((mine + "/elsewhere").c_str(), (d + "/rulivane.lock").c_str());
         },
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.make(c.folder);
        struct stat made {};
        if (::lstat(c.folder.c_str(), &made) == 0 && !S_ISLNK(made.st_mode) &&
            made.st_uid == ::getuid() && c.folder == scratch / "theirs")
            continue; // only root can give a folder away
        const std::string lock = c.folder + "/rulivane.lock";
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(win16::kernel::claimInstanceLock(lock), 0);
        ::testing::internal::GetCapturedStderr();
        // Held or not: a second copy (a child process) finds out.
        std::fflush(nullptr);
        pid_t other = fork();
        if (other == 0) _exit(win16::kernel::claimInstanceLock(lock) != 0 ? 1 : 0);
        int status = 0;
        ASSERT_EQ(waitpid(other, &status, 0), other);
        EXPECT_EQ(WIFEXITED(status) && WEXITSTATUS(status) == 1, c.taken);
        win16::kernel::releaseInstanceLock();
        if (c.taken) {
            struct stat st {};
            ASSERT_EQ(::stat(c.folder.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
        }
    }
    EXPECT_FALSE(readBytes(mine + "/rulivane.lock").has_value());
    EXPECT_FALSE(readBytes(mine + "/elsewhere").has_value());

    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtimeWas = runtime ? runtime : "";
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(win16::kernel::instanceLockPath("rulivane"),
              QDir::tempPath().toStdString() + "/rulivane-" + std::to_string(::getuid()) +
                  "/rulivane.lock");
    if (runtime) ::setenv("XDG_RUNTIME_DIR", runtimeWas.c_str(), 1);
}

} // namespace
