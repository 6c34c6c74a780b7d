// rulivane-render calibrate: the correction stored for each queue in the
// calibration file beside the settings, shown and removed; a PDF corrected
// for a queue to print elsewhere; and what the renderer refuses, a
// calibration file that is garbage or cannot be written among it: one line
// on stderr, status 2, no file made and nothing lost.
#include "support/render_command.h"
#include "support/scratch_dir.h"
#include "tests/paper/pdf_lines.h"

#include <gtest/gtest.h>

#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class RenderCalibrate : public testing::Test {
  protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1); }

    std::string file() const { return config_ / "RULIVANE/calibration"; }
    static RenderRun ok(const QStringList &arguments) {
        RenderRun run = runRender(arguments);
        EXPECT_EQ(run.status, 0) << arguments.join(' ').toStdString() << ": " << run.err;
        return run;
    }

    ScratchDir config_;
};

TEST_F(RenderCalibrate, StoresShowsAndRemovesEachQueuesCorrection) {
    EXPECT_EQ(ok({"calibrate", "--show"}).out, "no printer is calibrated\n");
    EXPECT_EQ(ok({"calibrate", "Q", "--measured", "99mm,102mm"}).out,
              "Q: 100 mm prints as 99 mm across and 102 mm down; pages are stretched by 101.01 % "
              "across and 98.04 % down\n");
    // The 4 in bars measured in inches; a measurement in cm.
    EXPECT_NE(ok({"calibrate", "Other", "--measured=3.96in,4.08in"})
                  .out.find("Other: 100 mm prints as 99 mm across and 102 mm down"),
              std::string::npos);
    ok({"calibrate", "Q", "--measured", "9.95cm,10.05cm"});
    EXPECT_EQ(ok({"calibrate", "--show"}).out,
              "Q: 100 mm prints as 99.5 mm across and 100.5 mm down; pages are stretched by "
              "100.5 % across and 99.5 % down\n"
              "Other: 100 mm prints as 99 mm across and 102 mm down; pages are stretched by "
              "101.01 % across and 98.04 % down\n");
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));

    EXPECT_EQ(ok({"calibrate", "Q", "--reset"}).out,
              "Q: the correction is removed; its prints are not corrected\n");
    EXPECT_EQ(ok({"calibrate", "Q", "--show"}).out,
              "Q: not calibrated; its prints are not corrected\n");
    EXPECT_EQ(ok({"calibrate", "Q", "--reset"}).out, "Q was not calibrated\n");
    EXPECT_NE(ok({"calibrate", "Other", "--show"}).out.find("Other: 100 mm prints as 99 mm"),
              std::string::npos);
}

TEST_F(RenderCalibrate, CorrectsAPdfForAQueueToPrintElsewhere) {
    ok({"calibrate", "Q", "--measured", "99mm,102mm"});
    struct Case {
        QStringList arguments;
        double across, down; // mm between the lines
    };
    // A wide page is turned onto the upright sheet: its across is the
    // printer's down.
    const std::vector<Case> cases{
        {{"--paper", "A4", "--cell", "5mm"}, 500 / 99.0, 500 / 102.0},
        {{"--paper", "A4", "--landscape", "--cell", "5mm"}, 500 / 102.0, 500 / 99.0},
        {{"linlog", "--cell", "5mm", "--paper", "A5"}, 500 / 99.0, 500 / 102.0},
    };
    const int dpi = 600;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const std::string pdf = config_ / "corrected.pdf";
        ok(c.arguments + QStringList{"--calibrated-for", "Q", "-o", QString::fromStdString(pdf)});
        const QImage page = pdflines::picture(pdf, 1, dpi);
        ASSERT_FALSE(page.isNull());
        for (const auto &[across, expected] : {std::pair{true, c.across}, {false, c.down}}) {
            const std::vector<double> gaps = pdflines::gridGaps(page, across, dpi);
            ASSERT_GE(gaps.size(), 20u);
            for (double gap : gaps)
                ASSERT_NEAR(gap, expected, 0.03) << (across ? "across" : "down");
        }
    }
}

TEST_F(RenderCalibrate, RefusesBadInputWithOneLineAndNoFile) {
    const std::string out = config_ / "out.pdf";
    const QString o = QString::fromStdString(out);
    const std::vector<std::pair<QStringList, std::string>> cases{
        {{"calibrate", "Q", "--measured", "99,102"}, "--measured wants"},
        {{"calibrate", "Q", "--measured", "150mm,100mm"}, "--measured wants"},
        {{"calibrate", "Q", "--measured", "99mm"}, "--measured wants"},
        {{"calibrate", "--measured", "99mm,100mm"}, "calibrate wants the printer's queue"},
        {{"calibrate", "Q"}, "calibrate wants one of --measured"},
        {{"calibrate", "Q", "--show", "--reset"}, "calibrate wants one of --measured"},
        {{"calibrate", "a/b", "--reset"}, "'a/b' is no printer queue's name"},
        {{"calibrate", "Q", "R", "--show"}, "calibrate takes one queue"},
        {{"--paper", "A4", "--calibrated-for", "Q", "-o", o}, "Q is not calibrated"},
        {{"--paper", "A4", "--calibrated-for", "Q", "--format", "svg", "-o", o},
         "--calibrated-for goes with --format pdf"},
        {{"dot", "--tile", "A4", "--format", "png", "-o", o}, "--tile makes several pages"},
        {{"dot", "--tile", "A9", "-o", o}, "--tile wants A0, A1"},
        {{"dot", "--overlap", "5mm", "-o", o}, "--overlap goes with --tile"},
        {{"--paper", "A2", "--tile", "A4", "--overlap", "100mm", "-o", o},
         "--overlap wants less than half"},
        {{"dot", "--timeout", "3", "-o", o}, "--timeout goes with --printer"},
        {{"dot", "--printer", "Q", "-o", o}, "give either --printer or -o"},
        {{"--size", "100x100", "--tile", "A4", "-o", o}, "go with --paper, not --size"},
        {{"calibration", "--landscape", "-o", o}, "printed upright"},
    };
    for (const auto &[arguments, says] : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const RenderRun run = runRender(arguments);
        EXPECT_EQ(run.status, 2);
        ASSERT_EQ(run.messages().size(), 1u) << run.err;
        EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
        EXPECT_FALSE(readBytes(out)) << "a file was written";
        EXPECT_FALSE(readBytes(file())) << "a calibration was stored";
    }
}

TEST_F(RenderCalibrate, LeavesAFileItCannotUseAsItWas) {
    const std::string folder = config_ / "RULIVANE";
    const std::string good = "# mine\nQ 99 102\n";
    auto folderWith = [&](const std::string &text) {
        ::mkdir(folder.c_str(), 0700);
        writeBytes(file(), text);
    };
    struct Case {
        const char *what;
        std::function<void()> make;
        std::string says;
        bool readable; // only a write fails
    };
    const std::vector<Case> cases{
        {"garbage", [&] { folderWith(std::string("\x89PNG\r\n\x1a\n\0\0", 10)); },
         "line 1 of " + file() + " is not a printer's calibration", false},
        {"a line that is no calibration", [&] { folderWith(good + "R 99 102 7\n"); },
         "line 3 of " + file() + " is not a printer's calibration ('R 99 102 7')", false},
        {"a directory",
         [&] {
             ::mkdir(folder.c_str(), 0700);
             ::mkdir(file().c_str(), 0700);
         },
         "it is not a regular file", false},
        {"a folder that is a file", [&] { writeBytes(folder, good); }, "Not a directory", false},
        {"a folder that cannot be written",
         [&] {
             folderWith(good);
             ::chmod(folder.c_str(), 0500);
         },
         "cannot write the calibration file " + file(), true},
    };
    // What is at the folder's place: its kind, and the file's bytes.
    auto state = [&] {
        struct stat st {};
        const bool folderThere = ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        const std::string path = folderThere ? file() : folder;
        st = {};
        ::stat(path.c_str(), &st);
        return std::to_string(st.st_mode) + ":" +
               (S_ISREG(st.st_mode) ? readBytes(path).value_or("") : "");
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.readable && ::geteuid() == 0) continue; // root writes anywhere
        ::chmod(folder.c_str(), 0700);
        ASSERT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0);
        c.make();
        const std::string before = state();
        std::vector<QStringList> commands{{"calibrate", "Q", "--measured", "99mm,101mm"},
                                          {"calibrate", "Q", "--reset"}};
        if (!c.readable)
            commands.push_back({"--paper", "A4", "--calibrated-for", "Q", "-o",
                                QString::fromStdString(config_ / "out.pdf")});
        for (const QStringList &arguments : commands) {
            SCOPED_TRACE(arguments.join(' ').toStdString());
            const RenderRun run = runRender(arguments);
            EXPECT_EQ(run.status, 2);
            ASSERT_EQ(run.messages().size(), 1u) << run.err;
            EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
            EXPECT_EQ(state(), before) << "the file was changed";
        }
    }
    ::chmod(folder.c_str(), 0700);
}

// Twenty calibrations made at once, on a store that is there and on none
// yet: every one that says it is stored is stored.
TEST_F(RenderCalibrate, CalibrationsMadeAtOnceAreAllStored) {
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "a store there" : "no store yet");
        ASSERT_EQ(std::system(("rm -rf '" + config_ / "RULIVANE" + "'").c_str()), 0);
        if (existing) ok({"calibrate", "Q", "--measured", "99mm,101mm"});
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < 20; ++i) {
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->start(QStringLiteral(RULIVANE_BINARY_DIR "/rulivane-render"),
                               {"calibrate", QString("P%1").arg(i), "--measured", "100mm,99mm"});
        }
        for (auto &run : runs) {
            ASSERT_TRUE(run->waitForFinished(60000));
            EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
            EXPECT_NE(run->readAllStandardOutput().indexOf("100 mm prints as 100 mm across"), -1);
        }
        const std::string shown = ok({"calibrate", "--show"}).out;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), existing ? 21 : 20);
        for (int i = 0; i < 20; ++i)
            EXPECT_NE(
                ok({"calibrate", "P" + QString::number(i), "--show"}).out.find("100 mm prints"),
                std::string::npos)
                << "P" << i << " was lost";
    }
}

// A store in a folder that is not the user's own (others may write it, or
// it belongs to another user) is not used: one line says so, a PDF for a
// queue is not made, and nothing is stored; what was planted there is
// neither applied nor changed.
TEST_F(RenderCalibrate, AStoreInAFolderOthersMayWriteIsNotUsed) {
    const std::string folder = config_ / "RULIVANE";
    struct Case {
        const char *what;
        mode_t mode;
        uid_t owner;
        const char *says;
    };
    std::vector<Case> cases{{"the group may write it", 0770, ::geteuid(), "others may write"},
                            {"anyone may write it", 0777, ::geteuid(), "others may write"}};
    if (::geteuid() == 0)
        cases.push_back({"another user's", 0755, 65534, "belongs to another user"});
    const std::string planted = "Q 95 95\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(std::system(("rm -rf '" + folder + "'").c_str()), 0);
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        writeBytes(file(), planted);
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        ASSERT_EQ(::chown(folder.c_str(), c.owner, c.owner), 0);
        const std::string out = config_ / "out.pdf";
        for (const QStringList &arguments :
             {QStringList{"calibrate", "Q", "--measured", "99mm,101mm"},
              QStringList{"calibrate", "Q", "--reset"}, QStringList{"calibrate", "--show"},
              QStringList{"--paper", "A4", "--calibrated-for", "Q", "-o",
                          QString::fromStdString(out)}}) {
            SCOPED_TRACE(arguments.join(' ').toStdString());
            const RenderRun run = runRender(arguments);
            EXPECT_EQ(run.status, 2);
            ASSERT_EQ(run.messages().size(), 1u) << run.err;
            EXPECT_NE(run.err.find("the calibration in " + folder + " is not used"),
                      std::string::npos)
                << run.err;
            EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
            EXPECT_FALSE(readBytes(out));
            EXPECT_EQ(readBytes(file()), planted);
        }
    }
}

// A store of 60,000 queues (under 1 MB) is read whole, each queue found,
// shown and changed; how fast is the benchmark's (calibration_bench).
TEST_F(RenderCalibrate, AStoreOfSixtyThousandQueuesIsReadWhole) {
    ::mkdir((config_ / "RULIVANE").c_str(), 0700);
    std::string text = "# many\n";
    for (int i = 0; i < 60000; ++i)
        text += "q" + std::to_string(i) + " 99.5 101\n";
    ASSERT_LT(text.size(), 1u << 20);
    writeBytes(file(), text);
    EXPECT_EQ(ok({"calibrate", "q59999", "--show"}).out.substr(0, 42),
              "q59999: 100 mm prints as 99.5 mm across an");
    const std::string shown = ok({"calibrate", "--show"}).out;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 60000);
    ok({"calibrate", "q5", "--reset"});
    ok({"calibrate", "new", "--measured", "99mm,101mm"});
    const std::string after = readBytes(file()).value_or("");
    EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 2 + 60000);
    EXPECT_EQ(after.find("q5 "), std::string::npos);
    EXPECT_NE(after.find("q59999 99.5 101\nnew 99 101\n"), std::string::npos);
}

} // namespace
