// rulivane-render's output as a shell and a hostile neighbour meet it:
// standard output written as a stream (appending as >> says, into a pipe),
// every write to it checked, the file size limit, renderers that create
// one file at once, and what another user planted in a shared sticky
// folder at the output's path.
#include "support/render_command.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uid_t kOther = 65534; // the user nobody

std::vector<std::string> temporaries(const std::string &dir) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".tmp") names.push_back(entry.path().filename());
    return names;
}

// The listing that the same paper gives as a file.
std::string listingOf(const ScratchDir &dir) {
    const std::string path = dir / "reference.txt";
    const RenderRun run =
        runRender({"dot", "--format", "geometry", "-o", QString::fromStdString(path)});
    EXPECT_EQ(run.status, 0) << run.err;
    return readBytes(path).value_or("");
}

// Standard output, named any way, is written where it is and as it was
// opened: after what a file opened to append holds (>>), into a pipe. The
// file it leads to is never replaced.
TEST(RenderStreams, StandardOutputIsWrittenAsTheShellOpenedIt) {
    ScratchDir dir;
    const std::string listing = listingOf(dir);
    ASSERT_FALSE(listing.empty());
    for (const char *output : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        SCOPED_TRACE(output);
        const std::string log = dir / "log";
        writeBytes(log, "first\n");
        struct stat before {
        }, after{};
        ASSERT_EQ(::stat(log.c_str(), &before), 0);
        const int appended = ::open(log.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(appended, 0);
        RenderRun run = spawnRender({"dot", "--format", "geometry", "-o", output}, {appended});
        ::close(appended);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(readBytes(log) == "first\n" + listing) << "not appended";
        ASSERT_EQ(::stat(log.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);

        int pipe[2];
        ASSERT_EQ(::pipe(pipe), 0);
        std::string got;
        std::thread reader([&] {
            char chunk[4096];
            for (ssize_t n; (n = ::read(pipe[0], chunk, sizeof chunk)) > 0;)
                got.append(chunk, static_cast<std::size_t>(n));
        });
        run = spawnRender({"dot", "--format", "geometry", "-o", output}, {pipe[1]});
        ::close(pipe[1]);
        reader.join();
        ::close(pipe[0]);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(got == listing) << "the pipe got " << got.size() << " bytes";
    }
    EXPECT_TRUE(temporaries(dir.path()).empty());
}

// Whatever the renderer writes to standard output, a write that fails is
// told in one line with status 2: a full device, a closed descriptor.
TEST(RenderStreams, EveryWriteToStandardOutputIsCheckedToTheEnd) {
    ScratchDir config;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ASSERT_EQ(runRender({"calibrate", "Q", "--measured", "99mm,101mm"}).status, 0);
    const std::vector<std::vector<std::string>> commands{
        {"--help"},
        {"--version"},
        {"dot", "--help"},
        {"calibrate", "--help"},
        {"calibrate", "--show"},
        {"calibrate", "Q", "--show"},
        {"calibrate", "R", "--reset"},
        {"dot", "--format", "pdf", "-o", "-"},
        {"dot", "--format", "geometry", "-o", "/dev/stdout"},
        {"--size", "20x20", "--format", "trace", "-o", "-"},
    };
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    for (const auto &[out, reason] :
         {std::pair{full, "No space left on device"}, std::pair{-1, "Bad file descriptor"}})
        for (const auto &command : commands) {
            std::string words;
            for (const std::string &w : command)
                words += w + " ";
            SCOPED_TRACE(words + (out < 0 ? ">&-" : "> /dev/full"));
            const RenderRun run = spawnRender(command, {out});
            EXPECT_EQ(run.status, 2);
            const std::string what =
                command.back() == "/dev/stdout" ? "/dev/stdout" : "to standard output";
            EXPECT_EQ(run.err, "rulivane-render: cannot write " + what + ": " + reason + "\n");
        }
    ::close(full);
}

// Beyond the file size limit (ulimit -f) the renderer says so in one line,
// status 2, rather than dying of SIGXFSZ, and leaves the old file as it was
// and no temporary file.
TEST(RenderStreams, BeyondTheFileSizeLimitIsToldAndLeavesNothing) {
    ScratchDir dir;
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "an old file" : "a new file");
        const std::string out = dir / "big.txt";
        if (existed) writeBytes(out, "old");
        // The listing names every dot: some 600 KB.
        const RenderRun run = spawnRender(
            {"dot", "--paper", "A3", "--pitch", "2mm", "--format", "geometry", "-o", out},
            {1, 16 * 1024});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "rulivane-render: cannot write " + out + ": File too large\n");
        EXPECT_EQ(readBytes(out), existed ? std::optional<std::string>("old") : std::nullopt);
        EXPECT_TRUE(temporaries(dir.path()).empty());
    }
}

// Eight renderers that make one new file at once all succeed, and the file
// is the paper whole.
TEST(RenderStreams, RenderersCreatingOneFileAtOnceAllSucceed) {
    ScratchDir dir;
    const std::string reference = dir / "reference.pdf", out = dir / "grid.pdf";
    ASSERT_EQ(runRender({"dot", "-o", QString::fromStdString(reference)}).status, 0);
    for (int round = 0; round < 3; ++round) {
        ::unlink(out.c_str());
        std::vector<std::unique_ptr<QProcess>> renderers;
        for (int i = 0; i < 8; ++i) {
            renderers.push_back(std::make_unique<QProcess>());
            renderers.back()->start(QStringLiteral(RULIVANE_BINARY_DIR "/rulivane-render"),
                                    {"dot", "-o", QString::fromStdString(out)});
        }
        for (auto &r : renderers) {
            ASSERT_TRUE(r->waitForFinished(60000));
            EXPECT_EQ(r->exitCode(), 0) << r->readAllStandardError().toStdString();
        }
        EXPECT_TRUE(readBytes(out) == readBytes(reference)) << "not the paper whole";
    }
    EXPECT_TRUE(temporaries(dir.path()).empty());
}

// In a shared sticky folder, a FIFO that another user planted at the
// output's path is refused at once, its reader getting nothing, and so is
// a link of theirs to a folder of ours on the way: neither is written
// through, whatever the kernel's protected_fifos and protected_symlinks.
TEST(RenderStreams, AFifoOrLinkAnotherUserPlantedIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "entries of another user need root to be made";
    ScratchDir dir;
    const std::string shared = dir / "shared", mine = dir / "mine";
    ASSERT_EQ(::mkdir(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::mkdir(mine.c_str(), 0700), 0);
    const std::string fifo = shared + "/grid.pdf", reports = shared + "/reports";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    ASSERT_EQ(::chown(fifo.c_str(), kOther, kOther), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(::symlink(mine.c_str(), reports.c_str()), 0);
    ASSERT_EQ(::lchown(reports.c_str(), kOther, kOther), 0);
    struct Case {
        std::string output, says;
    };
    for (const Case &c :
         {Case{fifo, "a FIFO of another user in a shared sticky folder is not written to"},
          Case{reports + "/grid.pdf",
               "a symbolic link of another user in a shared sticky folder is not followed"}}) {
        SCOPED_TRACE(c.output);
        const RenderRun run = runRender({"dot", "-o", QString::fromStdString(c.output)});
        ASSERT_TRUE(run.finished) << "the renderer waited";
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "rulivane-render: cannot write " + c.output + ": " + c.says + "\n");
    }
    char got[16];
    EXPECT_LE(::read(reader, got, sizeof got), 0) << "the FIFO's reader got the paper";
    ::close(reader);
    EXPECT_FALSE(readBytes(mine + "/grid.pdf")) << "written through the link";
}

} // namespace
