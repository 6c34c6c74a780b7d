// rulivane-render --printer against a CUPS server of the test's own, whose
// queues hand the PDF they are given on to a file: the paper prints at its
// true size, corrected as calibrated, inside the printable area, tiled;
// and a missing queue, a stopped server, a refused job or a calibration
// file that is garbage each end the run by itself with one line on stderr
// and status 2, no job made.
#include "support/cups_server.h"
#include "support/render_command.h"
#include "support/scratch_dir.h"
#include "tests/paper/pdf_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace {

// Each check in PrintsAtTrueSizeAndAsCalibrated rasterises at this resolution, so one pixel is
// 25.4 / 600 ≈ 0.042 mm, close to the 0.03 mm tolerance that expectGaps allows.
constexpr int kDpi = 600;

// The test printer's description with 5 mm (14.17 pt) unprintable on
// every side of every sheet.
std::string fiveMillimetrePpd() {
    // The PPD is read whole, and each listed quoted string in it is swapped for its 5 mm
    // counterpart.
    std::ifstream in(CupsServer::testPpd());
    std::stringstream text;
    text << in.rdbuf();
    std::string ppd = text.str();
    for (const auto &[from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\"18 36 577 806\"", "\"14.17 14.17 580.83 827.83\""},
             {"\"18 36 594 756\"", "\"14.17 14.17 597.83 777.83\""},
             {"\"18 36 402 559\"", "\"14.17 14.17 405.83 580.83\""}}) {
        const auto at = ppd.find(from);
        // A string that is not found makes the whole result empty, and SetUpTestSuite then treats
        // the queues as not addable, so a PPD missing any one of the three edits never reaches
        // Edge5.
        if (at == std::string::npos) return "";
        ppd.replace(at, from.size(), to);
    }
    return ppd;
}

// Where a page's ink lies: its outermost inked pixels' edges, in mm.
struct InkBox {
    // These start values let the first inked pixel set every edge. A page with no ink keeps left
    // at 1e9, which the box.left < 40 check in WidensTheMarginToWhatTheQueueCanPrint catches.
    double left = 1e9, top = 1e9, right = -1, bottom = -1;
};

InkBox inkBox(const QImage &image, int dpi) {
    InkBox box;
    // For example, at 300 dpi a pixel is 0.0847 mm, so an inked pixel at x = 100 spans 8.47 to
    // 8.55 mm.
    const double mm = 25.4 / dpi;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.constScanLine(y)[x] < 200) {
                box.left = std::min(box.left, x * mm);
                box.right = std::max(box.right, (x + 1) * mm);
                box.top = std::min(box.top, y * mm);
                box.bottom = std::max(box.bottom, (y + 1) * mm);
            }
    return box;
}

class RenderPrint : public testing::Test {
  protected:
    // One server serves the whole suite. If it fails, the reason is kept in why_ so that every
    // test skips rather than fails.
    static void SetUpTestSuite() {
        server_ = new CupsServer;
        if (!server_->start()) {
            why_ = server_->whyNot();
            return;
        }
        // The test process is pointed at this server before the queues are added and before any
        // test asks it for jobs.
        server_->useInThisProcess();
        const std::string ppd = server_->directory() + "/five-mm.ppd";
        const std::string text = fiveMillimetrePpd();
        // The PPD is written even when empty; the emptiness is checked on the next line.
        std::ofstream(ppd) << text;
        // Q is added with true and Edge5 with false. The test that gives --printer with no name
        // expects its output in Q's file.
        if (text.empty() || !server_->addPrinter("Q", "Rulivane Test", outFile("Q"), true) ||
            !server_->addPrinter("Edge5", "Five mm edges", outFile("Edge5"), false, ppd))
            why_ = "the test's queues cannot be added: " + server_->log();
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        // config_ is a fresh scratch folder for each test, so calibrations saved by one test do
        // not reach another.
        if (!why_.empty()) GTEST_SKIP() << "cannot run a CUPS server here: " << why_;
        setenv("XDG_CONFIG_HOME", config_.path().c_str(), 1);
    }

    static std::string outFile(const std::string &queue) {
        return server_->directory() + "/out/" + queue + ".pdf";
    }
    // Runs the renderer to print on `queue` and waits for the job; the
    // printed file, or "" (with a failure) when there is none.
    static std::string print(const QStringList &arguments, const std::string &queue = "Q") {
        // The old output is removed first, so that a file from an earlier job cannot satisfy the
        // stat check below.
        std::remove(outFile(queue).c_str());
        const RenderRun run = runRender(arguments);
        // These are EXPECTs, so a failed run or wait still goes on to report whether anything was
        // printed.
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(server_->waitForJobs()) << server_->log();
        struct stat st {};
        if (::stat(outFile(queue).c_str(), &st) != 0) {
            ADD_FAILURE() << queue << " printed nothing: " << run.err << server_->log();
            return "";
        }
        return outFile(queue);
    }
    static void expectGaps(const std::vector<double> &gaps, double expected, const char *way) {
        // At least 30 gaps are needed, and each must be within 0.03 mm. An ASSERT here returns
        // only from this helper.
        ASSERT_GE(gaps.size(), 30u) << way;
        for (double gap : gaps)
            ASSERT_NEAR(gap, expected, 0.03) << way;
    }
    // The newest job by its number: the server's list need not be in order.
    static CupsServer::Attributes lastJob() {
        const auto jobs = server_->jobs();
        const auto id = [](const CupsServer::Attributes &job) {
            const auto it = job.find("job-id");
            // A job without a job-id ranks as -1, below any numbered job.
            return it == job.end() ? -1L : std::atol(it->second.c_str());
        };
        const auto newest = std::max_element(
            jobs.begin(), jobs.end(), [&](const auto &a, const auto &b) { return id(a) < id(b); });
        // With no jobs, an empty set of attributes is returned.
        return newest == jobs.end() ? CupsServer::Attributes{} : *newest;
    }

    ScratchDir config_;
    // Static members, because the server is shared across the suite while config_ belongs to each
    // test instance.
    static inline CupsServer *server_ = nullptr;
    static inline std::string why_;
};

TEST_F(RenderPrint, PrintsAtTrueSizeAndAsCalibrated) {
    const QStringList engineering{"--paper", "A4", "--cell", "5mm", "--printer", "Q"};
    auto expectPrinted = [&](const std::string &file, double across, double down) {
        ASSERT_FALSE(file.empty());
        const QImage page = pdflines::picture(file, 1, kDpi);
        ASSERT_FALSE(page.isNull());
        expectGaps(pdflines::gridGaps(page, true, kDpi), across, "across");
        expectGaps(pdflines::gridGaps(page, false, kDpi), down, "down");
    };
    // The job as the queue holds it, before it prints: it says what it is
    // and that it is not to be scaled.
    ASSERT_TRUE(server_->run({"cupsdisable", "Q"}));
    // Q is disabled, so the job stays queued and its attributes can be read before it prints.
    // Enabling the queue lets it print, and the wait below then finds the file.
    std::remove(outFile("Q").c_str());
    const RenderRun run = runRender(engineering);
    ASSERT_EQ(run.status, 0) << run.err;
    CupsServer::Attributes job = lastJob();
    EXPECT_EQ(run.out, "Q-" + job["job-id"] + ": Rulivane lin-log paper on A4\n");
    EXPECT_EQ(job["job-name"], "Rulivane lin-log paper on A4");
    EXPECT_EQ(job["print-scaling"], "none");
    EXPECT_EQ(job["fit-to-page"], "false");
    EXPECT_EQ(job["media"], "iso_a4_210x297mm");
    ASSERT_TRUE(server_->run({"cupsenable", "Q"}));
    ASSERT_TRUE(server_->waitForJobs()) << server_->log();
    expectPrinted(outFile("Q"), 5, 5);

    // With 99 mm measured across and 102 mm down, 5 mm cells should come out at 5 × 100 / 99 ≈
    // 5.051 mm across and 5 × 100 / 102 ≈ 4.902 mm down.
    RenderRun calibrated = runRender({"calibrate", "Q", "--measured", "99mm,102mm"});
    ASSERT_EQ(calibrated.status, 0) << calibrated.err;
    expectPrinted(print(engineering), 5 * 100 / 99.0, 5 * 100 / 102.0);
    // The calibration sheet measures the printer as it is: its 100 mm bar
    // across (the row just below it crosses its eleven ticks) is printed
    // 100 mm long.
    const std::string sheet = print({"calibration", "--printer", "Q"});
    ASSERT_FALSE(sheet.empty());
    const QImage picture = pdflines::picture(sheet, 1, kDpi);
    std::optional<double> bar;
    // Rows are scanned down to 2 × 600 = 1200, which is two inches. The first row with eleven tick
    // centres more than 90 mm apart gives the bar's length.
    for (int row = 0; row < kDpi * 2 && !bar; ++row)
        if (const auto ticks = pdflines::centres(picture, true, row, kDpi);
            ticks.size() == 11 && ticks.back() - ticks.front() > 90)
            bar = ticks.back() - ticks.front();
    ASSERT_TRUE(bar) << "no 100 mm bar in the top two inches";
    // The calibration for Q is still in effect here, yet the bar must measure 100 mm, so the sheet
    // itself is not corrected.
    EXPECT_NEAR(*bar, 100, 0.03);
    // After the reset, the same paper must come out at plain 5 mm cells again.
    calibrated = runRender({"calibrate", "Q", "--reset"});
    ASSERT_EQ(calibrated.status, 0) << calibrated.err;
    expectPrinted(print(engineering), 5, 5);
}

TEST_F(RenderPrint, WidensTheMarginToWhatTheQueueCanPrint) {
    struct Case {
        QStringList arguments;
        std::string notice; // "" for none
    };
    const std::vector<Case> cases{
        {{"--paper", "A4", "--cell", "5mm", "--margin", "2mm"}, "from 2 mm to "},
        {{"dot", "--margin", "1mm", "--pitch", "4mm"}, "from 1 mm to "},
        {{"--paper", "A4", "--set", "TYPE.LINLOG=0", "--margin", "3mm"}, "from 3 mm to "},
        {{"hex", "--margin", "6mm"}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        std::remove(outFile("Edge5").c_str());
        const RenderRun run = runRender(c.arguments + QStringList{"--printer", "Edge5"});
        ASSERT_EQ(run.status, 0) << run.err;
        // Margins below Edge5's 5 mm must be widened with exactly one message naming the queue,
        // while 6 mm leaves the run silent.
        const std::vector<std::string> said = run.messages();
        if (c.notice.empty()) {
            EXPECT_TRUE(said.empty()) << run.err;
        } else {
            ASSERT_EQ(said.size(), 1u) << run.err;
            EXPECT_NE(said[0].find(c.notice), std::string::npos) << said[0];
            EXPECT_NE(said[0].find("Edge5"), std::string::npos) << said[0];
        }
        // The job must finish before its output can be read.
        ASSERT_TRUE(server_->waitForJobs());
        const QImage page = pdflines::picture(outFile("Edge5"), 1, 300);
        ASSERT_FALSE(page.isNull());
        // Ink from 5 mm on (less a pixel poppler greys at an edge).
        const InkBox box = inkBox(page, 300);
        // The allowance is 5 − 0.085 ≈ 4.915 mm, one 300 dpi pixel less than the 5 mm edge.
        const double reach = 5 - 25.4 / 300;
        EXPECT_GE(box.left, reach);
        EXPECT_GE(box.top, reach);
        EXPECT_LE(box.right, 210 - reach);
        EXPECT_LE(box.bottom, 297 - reach);
        EXPECT_LT(box.left, 40) << "no paper was printed";
    }
}

TEST_F(RenderPrint, PrintsOnTheDefaultQueueTheCalibrationSheetAndTiles) {
    // Giving --printer with no name must print on Q, because print() looks for Q's file by
    // default.
    ASSERT_FALSE(print({"dot", "--printer"}).empty());
    EXPECT_EQ(lastJob()["job-name"], "Rulivane dot paper on A4");
    ASSERT_FALSE(print({"calibration", "--printer", "Q"}).empty());
    EXPECT_EQ(lastJob()["job-name"], "Rulivane calibration sheet on A4");

    // A3 over A4 pages inside the queue's printable area: 6.35 mm at the
    // sides, 12.7 mm at the top and bottom.
    const std::string tiles =
        print({"--paper", "A3", "--cell", "5mm", "--tile", "A4", "--printer"});
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ(lastJob()["job-name"], "Rulivane lin-log paper on A3, tiled on 4 A4 pages");
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const QImage picture = pdflines::picture(tiles, page, 200);
        ASSERT_FALSE(picture.isNull());
        // An A4 page at 200 dpi is 210 / 25.4 × 200 ≈ 1654 px wide and about 2339 px tall, with 1
        // px allowed either way.
        EXPECT_NEAR(picture.width(), 210 / 25.4 * 200, 1);
        EXPECT_NEAR(picture.height(), 297 / 25.4 * 200, 1);
        const InkBox box = inkBox(picture, 200);
        EXPECT_GE(box.left, 6.35);
        EXPECT_GE(box.top, 12.7);
        EXPECT_LE(box.right, 210 - 6.35);
        EXPECT_LE(box.bottom, 297 - 12.7);
    }
    // A missing fifth page shows that the A3 sheet took exactly four A4 tiles.
    EXPECT_TRUE(pdflines::picture(tiles, 5, 50).isNull()) << "more than four pages";
}

TEST_F(RenderPrint, EndsByItselfWithOneLineWhenThePaperCannotBePrinted) {
    const std::string calibration = config_ / "RULIVANE/calibration";
    const std::string garbage = "\x01\x02 not a calibration\n";
    struct Case {
        const char *what;
        QStringList arguments;
        std::string says;
        std::function<void()> before, after;
    };
    // Each case may set up a fault in before and undo it in after. Either hook may be empty and is
    // then skipped.
    const std::vector<Case> cases{
        {"a missing queue", {"dot", "--printer", "Nope"}, "has no printer Nope (it has ", {}, {}},
        {"a stopped server",
         {"dot", "--printer", "Q", "--timeout", "1"},
         "did not answer for 1 second",
         [] { server_->pause(); },
         [] { server_->resume(); }},
        {"a queue that refuses jobs",
         {"dot", "--margin", "15mm", "--printer", "Q"},
         "Q did not take the paper",
         [] {
             server_->run({"cupsreject", "Q"});
         },
         [] {
             server_->run({"cupsaccept", "Q"});
         }},
        {"no server",
         {"dot", "--margin", "15mm", "--printer", "Q"},
         "cannot reach the print server",
         [&] { CupsServer::useNoServer(config_ / "no-cups.sock"); },
         [] { server_->useInThisProcess(); }},
        {"a sheet the queue lacks",
         {"--paper", "A1", "--cell", "5mm", "--printer", "Q"},
         "has no sheet of 594 x 841 mm (it has ",
         {},
         {}},
        {"a calibration file that is garbage",
         {"dot", "--margin", "15mm", "--printer", "Q"},
         "line 1 of " + calibration + " is not a printer's calibration",
         [&] {
             ::mkdir((config_ / "RULIVANE").c_str(), 0700);
             // The garbage is written into the test's own config folder, which the renderer reads
             // through XDG_CONFIG_HOME.
             writeBytes(calibration, garbage);
         },
         [&] {
             // A calibration file that cannot be read must be left byte for byte as it was.
             EXPECT_EQ(readBytes(calibration), garbage) << "the file was changed";
             std::remove(calibration.c_str());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The job count is taken before the fault is set up, so any job the run creates shows as a
        // difference.
        const std::size_t jobs = server_->jobs().size();
        if (c.before) c.before();
        const RenderRun run = runRender(c.arguments);
        // after runs before any ASSERT, so a failed case still resumes the server or accepts on
        // the queue again for the cases that follow.
        if (c.after) c.after();
        // finished is checked first, because a renderer that hung has no status or messages worth
        // comparing.
        ASSERT_TRUE(run.finished) << "the renderer did not end by itself";
        EXPECT_EQ(run.status, 2);
        ASSERT_EQ(run.messages().size(), 1u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        // The wait lets any job that did get queued be counted before the job count is compared.
        EXPECT_TRUE(server_->waitForJobs());
        EXPECT_EQ(server_->jobs().size(), jobs) << "a job was made";
    }
}

} // namespace
