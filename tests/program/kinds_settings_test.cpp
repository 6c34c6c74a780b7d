// The settings file's [PAPER], run in the program: the kind shown and its
// fields read at start and written at exit with the rest, the window's own
// papers named there when chosen, and every bad value taking its field's
// default with one line on stderr.
#include "support/program_run.h"

#include "res/resource.h"
#include "src/global.h"
#include "src/kinds.h"
#include "support/window_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The lines of the file's [PAPER] section, in order.
std::vector<std::string> paperSection(const std::string &file) {
    std::vector<std::string> lines;
    bool in = false;
    std::size_t start = 0;
    while (start < file.size()) {
        std::size_t end = file.find('\n', start);
        if (end == std::string::npos) end = file.size();
        std::string line = file.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        if (!line.empty() && line[0] == '[') {
            in = line == "[PAPER]";
            continue;
        }
        if (in && !line.empty()) lines.push_back(line);
    }
    return lines;
}

// Runs the program on a settings file; at start the step sees the record,
// then File > Exit. Returns the program's own lines on stderr (Qt's notes
// about the test's display left out).
std::string runOn(const std::string &settings, const std::function<void()> &atStart,
                  std::string *after = nullptr) {
    ProgramRun program;
    program.writeSettings(settings);
    program.then(atStart);
    program.then([] { ProgramRun::command(IDM_EXIT); });
    ::testing::internal::CaptureStderr();
    program.run();
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (after) *after = program.settings().value_or("");
    std::string own;
    for (std::size_t start = 0; start < err.size();) {
        std::size_t end = err.find('\n', start);
        if (end == std::string::npos) end = err.size() - 1;
        if (err.compare(start, 9, "rulivane:") == 0) own += err.substr(start, end + 1 - start);
        start = end + 1;
    }
    return own;
}

TEST(KindsSettings, TheKindAndItsFieldsAreReadAtStartAndWrittenBackAtExit) {
    const std::string file = "[OPTIONS]\nSAVE=1\n[PAPER]\n; my notebook\nKIND=dot\nPITCH=7mm\n"
                             "LATTICE=triangular\nPAPER=A5\nLANDSCAPE=1\nCOLOR=\n";
    std::string after;
    const int16_t dot = FindKind("dot");
    std::string err = runOn(
        file,
        [dot] {
            EXPECT_EQ(nKind, dot);
            EXPECT_TRUE(ProgramRun::checked(IDM_KIND + dot));
            EXPECT_FALSE(ProgramRun::checked(IDM_LINLOG));
            EXPECT_FALSE(ProgramRun::checked(IDM_POLAR));
            const paper::Values &v = KindValues(dot);
            EXPECT_EQ(v.text("pitch"), "7mm");
            EXPECT_EQ(v.text("lattice"), "triangular");
            EXPECT_EQ(v.text("paper"), "A5");
            EXPECT_TRUE(v.flag("landscape"));
            EXPECT_FALSE(v.chosen("color")) << "an empty value gives none";
            EXPECT_FALSE(v.chosen("margin"));
            // What printing takes: the sheet the values name (A5 turned),
            // and the paper on any other sheet, a printer's.
            paper::SheetSize named;
            ASSERT_TRUE(ChosenNamesSheet(&named));
            EXPECT_EQ(named.width, 210);
            EXPECT_EQ(named.height, 148);
            const paper::Sheet letter = ChosenSheetOn(215.9, 279.4);
            EXPECT_EQ(letter.width, 215.9);
            EXPECT_EQ(letter.height, 279.4);
            EXPECT_FALSE(letter.shapes.empty());
        },
        &after);
    EXPECT_EQ(err, "");
    // The comment and the order kept, each given field written, the empty
    // key (a field at its default) gone.
    EXPECT_EQ(paperSection(after),
              (std::vector<std::string>{"; my notebook", "KIND=dot", "PITCH=7mm",
                                        "LATTICE=triangular", "PAPER=A5", "LANDSCAPE=1"}));
}

TEST(KindsSettings, NothingOfPaperIsWrittenWhenSaveIsOffOrNoPaperWasEverChosen) {
    std::string after;
    runOn(
        "[OPTIONS]\nSAVE=0\n[PAPER]\nKIND=hex\nPITCH=3mm\n", [] {}, &after);
    EXPECT_EQ(paperSection(after), (std::vector<std::string>{"KIND=hex", "PITCH=3mm"}));
    runOn(
        "[OPTIONS]\nSAVE=1\n", [] {}, &after);
    EXPECT_EQ(after.find("[PAPER]"), std::string::npos) << after;
}

// Lin-Log... or Polar... chosen after a kind names the window's own paper;
// a kind chosen afterwards writes its own keys.
TEST(KindsSettings, ChoosingTheWindowsOwnPaperWritesItsWord) {
    ProgramRun program;
    program.writeSettings("[PAPER]\nKIND=dot\nPITCH=7mm\n");
    program.then([] { ProgramRun::command(IDM_POLAR); });
    program.waitFor([] { return win16::user::activeDialog() != 0; }, "the Polar dialog");
    program.then([] { PostMessage(win16::user::activeDialog(), WM_COMMAND, IDOK, 0); });
    program.waitFor([] { return win16::user::activeDialog() == 0; }, "the dialog gone");
    program.then([] {
        EXPECT_EQ(nKind, -1);
        EXPECT_TRUE(ProgramRun::checked(IDM_POLAR));
        for (int16_t i = 0; i < KindCount(); ++i)
            EXPECT_FALSE(ProgramRun::checked(IDM_KIND + i));
        ProgramRun::command(IDM_EXIT);
    });
    program.run();
    const std::string after = program.settings().value_or("");
    EXPECT_EQ(paperSection(after), (std::vector<std::string>{"KIND=polar", "PITCH=7mm"}));
    EXPECT_NE(after.find("[TYPE]\nLINLOG=0\nPOLAR=1\n"), std::string::npos) << after;
}

// Without KIND, or with the word of one of the window's own papers, [TYPE]
// says which paper is shown, as it always did.
TEST(KindsSettings, WithoutAKindOfTheEngineTypeRules) {
    for (const char *kind : {"", "KIND=linlog\n", "KIND=polar\n", "KIND=Polar\n"})
        for (int linlog : {1, 0}) {
            SCOPED_TRACE(std::string(kind) + " LINLOG=" + std::to_string(linlog));
            std::string err = runOn(std::string("[TYPE]\nLINLOG=") + std::to_string(linlog) +
                                        "\n[PAPER]\n" + kind,
                                    [linlog] {
                                        EXPECT_EQ(nKind, -1);
                                        EXPECT_EQ(ProgramRun::checked(IDM_LINLOG), linlog == 1);
                                        EXPECT_EQ(ProgramRun::checked(IDM_POLAR), linlog == 0);
                                    });
            EXPECT_EQ(err, "");
        }
}

// What a settings file can hold that a kind does not take: the field takes
// its default (the paper of [TYPE] for an unknown kind), one line on stderr
// names the key, and the window starts.
TEST(KindsSettings, ABadValueTakesItsFieldsDefaultAndSaysSoOnStderr) {
    struct Case {
        const char *name;
        std::string paper;      // the [PAPER] section's keys
        const char *kind;       // the kind shown, "" for the window's own
        const char *option;     // a field that keeps its default
        const char *notedKey;   // the key the line on stderr names
        const char *keptOption; // a field whose good value is kept
        const char *keptValue;
    };
    const Case cases[] = {
        {"an unknown kind", "KIND=graphite\nPITCH=4mm\n", "", "", "KIND", "", ""},
        {"a negative pitch", "KIND=dot\nPITCH=-5mm\nDOT=1mm\n", "dot", "pitch", "PITCH", "dot",
         "1mm"},
        {"a ten-metre sheet", "KIND=lined\nPAPER=10000x10000mm\nPITCH=6mm\n", "lined", "paper",
         "PAPER", "pitch", "6mm"},
        {"5000 characters", "KIND=hex\nCOLOR=" + std::string(5000, 'x') + "\nPITCH=3mm\n", "hex",
         "color", "COLOR", "pitch", "3mm"},
        {"a title of 5000 characters",
         "KIND=ternary\nATITLE=" + std::string(5000, 'T') + "\nDIVISIONS=5\n", "ternary", "a-title",
         "ATITLE", "divisions", "5"},
        {"a flag that is neither 1 nor 0", "KIND=dot\nLANDSCAPE=yes\nPITCH=4mm\n", "dot",
         "landscape", "LANDSCAPE", "pitch", "4mm"},
        {"a dot as wide as the pitch", "KIND=dot\nPITCH=4mm\nDOT=4mm\n", "dot", "dot", "DOT",
         "pitch", "4mm"},
        {"a count beyond its range", "KIND=isometric\nMAJOREVERY=0\nPITCH=6mm\n", "isometric",
         "major-every", "MAJOREVERY", "pitch", "6mm"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string err = runOn("[PAPER]\n" + c.paper, [&c] {
            if (!*c.kind) {
                EXPECT_EQ(nKind, -1);
                EXPECT_TRUE(ProgramRun::checked(IDM_LINLOG));
                return;
            }
            ASSERT_EQ(nKind, FindKind(c.kind));
            const paper::Values &v = KindValues(nKind);
            EXPECT_FALSE(v.chosen(c.option));
            EXPECT_EQ(v.text(c.keptOption), c.keptValue);
            EXPECT_NE(ChosenSheet(), nullptr) << "the window shows a paper";
        });
        // One line, naming the key.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(std::string("[PAPER] ") + c.notedKey + "="), std::string::npos) << err;
        EXPECT_LT(err.size(), 400u) << "a long value is not echoed whole";
    }
}

} // namespace
