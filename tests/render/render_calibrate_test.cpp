// rulivane-render calibrate: the correction stored for each queue in the
// calibration file beside the settings, shown and removed; a PDF corrected
// for a queue to print elsewhere; and what the renderer refuses, a
// calibration file that is garbage or cannot be written among it: one line
// on stderr, status 2, no file made and nothing lost.
#include "support/render_command.h"
#include "support/scratch_dir.h"
#include "tests/paper/pdf_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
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

} // namespace
