// DrawGraph through the trace context: the calls it makes, in order, for
// the worked examples of lin-log and polar paper and the edges of its range.
#include "src/draw.h"
#include "src/global.h"
#include "win16/gdi/trace_dc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using win16::gdi::TraceDc;

namespace {

// Runs DrawGraph on a new TraceDc of the given size and returns what it recorded, one GDI call per
// line. Only SelectObject, MoveTo, LineTo and Ellipse lines appear: Strokes fails the test on
// anything else, and the pen's deletion and DeleteDC leave no line.
std::vector<std::string> Trace(int w, int h) {
    std::string out;
    HDC hdc = win16::gdi::addDeviceContext(std::make_unique<TraceDc>(out, w, h));
    DrawGraph(hdc, static_cast<int16_t>(w), static_cast<int16_t>(h));
    DeleteDC(hdc);
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One stroke: a line (MoveTo + LineTo) or an ellipse, with the pen it used.
struct Stroke {
    // The pen named by the last SelectObject before the stroke; "major" is the heavy pen and
    // "minor" the stock black pen.
    std::string pen;
    std::string kind; // "line" or "ellipse"
    // For a line, the MoveTo point and then the LineTo point; for an ellipse, the four numbers of
    // its Ellipse call.
    std::vector<int> c;
    // Lexicographic over pen, kind and coordinates, so std::set<Stroke> can hold the distinct
    // strokes compared in the dense test.
    bool operator<(const Stroke &o) const {
        return std::tie(pen, kind, c) < std::tie(o.pen, o.kind, o.c);
    }
    bool operator==(const Stroke &o) const { return pen == o.pen && kind == o.kind && c == o.c; }
};

// Skips the first word, the call's name, and reads integers up to the end or the first non-number;
// "LineTo 20 0" gives {20, 0}.
std::vector<int> Numbers(const std::string &line) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    std::vector<int> v;
    for (int n; in >> n;)
        v.push_back(n);
    return v;
}

// Folds a trace into strokes. The pen name carries forward across strokes, and a MoveTo point
// waits for the LineTo that follows it.
std::vector<Stroke> Strokes(const std::vector<std::string> &trace) {
    std::vector<Stroke> strokes;
    // Strokes before any pen selection count as drawn with the stock pen.
    std::string pen = "minor";
    std::vector<int> from;
    for (const auto &line : trace) {
        if (line.rfind("SelectObject ", 0) == 0) {
            // 13 is the length of "SelectObject "; selecting the null brush on polar paper does
            // not change the pen.
            std::string name = line.substr(13);
            if (name != "nullbrush") pen = name;
        } else if (line.rfind("MoveTo", 0) == 0) {
            from = Numbers(line);
        } else if (line.rfind("LineTo", 0) == 0) {
            auto to = Numbers(line);
            strokes.push_back({pen, "line", {from[0], from[1], to[0], to[1]}});
        } else if (line.rfind("Ellipse", 0) == 0) {
            strokes.push_back({pen, "ellipse", Numbers(line)});
        } else {
            ADD_FAILURE() << "unexpected trace line: " << line;
        }
    }
    return strokes;
}

// Keeps the strokes that pass, in trace order, so index-based checks still follow drawing order.
std::vector<Stroke> Only(const std::vector<Stroke> &all, std::function<bool(const Stroke &)> keep) {
    std::vector<Stroke> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), keep);
    return out;
}

// Needs distinct y ends, so a line squeezed to one point is never vertical; IsHorizontal takes
// such points instead, and every line is one kind or the other.
bool IsVertical(const Stroke &s) {
    return s.kind == "line" && s.c[0] == s.c[2] && s.c[1] != s.c[3];
}
bool IsHorizontal(const Stroke &s) {
    return s.kind == "line" && s.c[1] == s.c[3];
}
bool IsMajor(const Stroke &s) {
    return s.pen == "major";
}

class DrawTest : public ::testing::Test {
  protected:
    // A threshold of a million keeps the dense way off for the default counts, so every stroke is
    // drawn; the dense test lowers it.
    void SetUp() override {
        SetBuiltinDefaults();
        DenseStrokes = 1000000L;
    }
    void UsePolar(bool mlin, bool rlin) {
        LinLog = 0;
        Mlin = mlin;
        Rlin = rlin;
    }
};

// Splits expected text exactly as Trace splits recorded text, so the two vectors compare line by
// line.
std::vector<std::string> Split(const char *text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// ---------------------------------------------------------------- lin-log

TEST_F(DrawTest, LinearPaper640x480BeginsAsWorkedExample) {
    // 111 vertical lines with 11 majors mean 10 majors of 10 minors. The step is 640 / 100 = 6 and
    // the margin is (640 - 600) / 2 = 20. Minors fall at 26 .. 80, and the major at 80 is drawn
    // over the last of them.
    auto trace = Trace(640, 480);
    auto expected = Split("SelectObject major\nMoveTo 20 480\nLineTo 20 0\nSelectObject minor\n"
                          "MoveTo 26 480\nLineTo 26 0\nMoveTo 32 480\nLineTo 32 0\n"
                          "MoveTo 38 480\nLineTo 38 0\nMoveTo 44 480\nLineTo 44 0\n"
                          "MoveTo 50 480\nLineTo 50 0\nMoveTo 56 480\nLineTo 56 0\n"
                          "MoveTo 62 480\nLineTo 62 0\nMoveTo 68 480\nLineTo 68 0\n"
                          "MoveTo 74 480\nLineTo 74 0\nMoveTo 80 480\nLineTo 80 0\n"
                          "SelectObject major\nMoveTo 80 480\nLineTo 80 0\nSelectObject minor\n"
                          "MoveTo 86 480\nLineTo 86 0");
    ASSERT_GE(trace.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + expected.size()), expected);
    // Each major is followed by reselecting the stock pen, even after the last one.
    EXPECT_EQ(trace.back(), "SelectObject minor") << "the stock pen is left selected";
}

struct LinearCase {
    int w, h;
    // The ends every line must reach: the left margin, the top and bottom y, and the right end x.
    int xMargin, yTop, yBottom, xRight; // line ends
    int step;
};

class LinearPaper : public DrawTest, public ::testing::WithParamInterface<LinearCase> {};

TEST_P(LinearPaper, MajorAndMinorLinesAtWholeSteps) {
    const LinearCase c = GetParam();
    auto strokes = Strokes(Trace(c.w, c.h));
    auto vertical = Only(strokes, IsVertical);
    auto horizontal = Only(strokes, IsHorizontal);
    ASSERT_EQ(vertical.size() + horizontal.size(), strokes.size());

    ASSERT_EQ(Only(vertical, IsMajor).size(), 11u);
    ASSERT_EQ(vertical.size(), 111u);
    ASSERT_EQ(Only(horizontal, IsMajor).size(), 9u);
    ASSERT_EQ(horizontal.size(), 89u);
    int k = 0;
    for (const auto &s : Only(vertical, IsMajor))
        EXPECT_EQ(s.c,
                  (std::vector<int>{c.xMargin + 60 * k, c.yBottom, c.xMargin + 60 * k++, c.yTop}));
    k = 0;
    for (const auto &s : Only(horizontal, IsMajor))
        EXPECT_EQ(
            s.c, (std::vector<int>{c.xMargin, c.yBottom - 60 * k, c.xRight, c.yBottom - 60 * k++}));
    // Minor lines every step; the last of a division lies under the next major.
    std::set<int> minorX;
    for (const auto &s : vertical)
        if (!IsMajor(s)) minorX.insert(s.c[0]);
    // The last minor of a division shares its x with the next major, but minors never repeat among
    // themselves, so all 100 are distinct.
    EXPECT_EQ(minorX.size(), 100u);
    EXPECT_EQ(*minorX.begin(), c.xMargin + c.step);
    EXPECT_EQ(*minorX.rbegin(), c.xMargin + 100 * c.step);
}

// For 645 x 487 the steps are still 645 / 100 = 6 and 487 / 80 = 6. The margins truncate: (645 -
// 600) / 2 = 22.5 gives 22, so the right end is 623; (487 - 480) / 2 = 3.5 gives 3, so the bottom
// is 484.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, LinearPaper,
                         ::testing::Values(LinearCase{640, 480, 20, 0, 480, 620, 6},
                                           LinearCase{645, 487, 22, 3, 484, 623, 6}));

TEST_F(DrawTest, LogarithmicPaper640x480) {
    Xlin = Ylin = 0;
    auto strokes = Strokes(Trace(640, 480));
    std::vector<int> majorX, majorY, firstCycleX, secondCycleX, firstCycleY;
    for (const auto &s : strokes) {
        if (IsVertical(s)) {
            EXPECT_EQ(s.c[1], 480);
            EXPECT_EQ(s.c[3], 0);
            // A minor is assigned to a cycle by how many majors came before it; only the first two
            // cycles across and the first cycle down are kept.
            if (IsMajor(s))
                majorX.push_back(s.c[0]);
            else if (majorX.size() == 1)
                firstCycleX.push_back(s.c[0]);
            else if (majorX.size() == 2)
                secondCycleX.push_back(s.c[0]);
        } else {
            EXPECT_EQ(s.c[0], 0);
            EXPECT_EQ(s.c[2], 640);
            if (IsMajor(s))
                majorY.push_back(s.c[1]);
            else if (majorY.size() == 1)
                firstCycleY.push_back(s.c[1]);
        }
    }
    EXPECT_EQ(majorX, (std::vector<int>{0, 128, 256, 384, 512, 640}));
    // Division 0 lands on its own major and division 9 lands on the next one, so each cycle
    // repeats both of its ends.
    EXPECT_EQ(firstCycleX, (std::vector<int>{0, 38, 61, 77, 89, 99, 108, 115, 122, 128}));
    EXPECT_EQ(secondCycleX, (std::vector<int>{128, 166, 189, 205, 217, 227, 236, 243, 250, 256}));
    EXPECT_EQ(majorY, (std::vector<int>{480, 360, 240, 120, 0}));
    EXPECT_EQ(firstCycleY, (std::vector<int>{480, 443, 422, 407, 396, 386, 378, 371, 365, 360}));
    // 6 + 5 cycles * 10 vertical lines and 5 + 4 cycles * 10 horizontal lines.
    EXPECT_EQ(strokes.size(), 6u + 50u + 5u + 40u);
}

TEST_F(DrawTest, LinLogEdgeCases) {
    struct Case {
        const char *what;
        std::function<void()> set;
        int w, h;
        std::function<void(const std::vector<Stroke> &)> check;
    };
    const Case cases[] = {
        {"area narrower than the count puts every vertical line on w/2", [] {}, 50, 480,
         [](const std::vector<Stroke> &s) {
             auto v = Only(s, IsVertical);
             EXPECT_EQ(v.size(), 111u);
             for (const auto &l : v)
                 EXPECT_EQ(l.c[0], 25);
         }},
        {"area lower than the count puts every horizontal line on h - h/2", [] {}, 640, 51,
         [](const std::vector<Stroke> &s) {
             auto h = Only(s, IsHorizontal);
             EXPECT_EQ(h.size(), 89u);
             for (const auto &l : h)
                 EXPECT_EQ(l.c[1], 51 - 25);
         }},
        {"one major of one minor: two majors and one minor under the second",
         [] { X_Major = X_Minor = 1; }, 100, 80,
         [](const std::vector<Stroke> &s) {
             auto v = Only(s, IsVertical);
             ASSERT_EQ(v.size(), 3u);
             EXPECT_EQ(v[0].pen + std::to_string(v[0].c[0]), "major0");
             EXPECT_EQ(v[1].pen + std::to_string(v[1].c[0]), "minor100");
             EXPECT_EQ(v[2].pen + std::to_string(v[2].c[0]), "major100");
         }},
        {"two divisions per cycle repeat the cycle's ends, thin",
         [] {
             Xlin = 0;
             X_CycleDivisions = 2;
         },
         500, 80,
         [](const std::vector<Stroke> &s) {
             std::vector<std::string> v;
             for (const auto &l : Only(s, IsVertical))
                 v.push_back(l.pen + std::to_string(l.c[0]));
             EXPECT_EQ(v, (std::vector<std::string>{
                              "major0", "minor0", "minor100", "major100", "minor100", "minor200",
                              "major200", "minor200", "minor300", "major300", "minor300",
                              "minor400", "major400", "minor400", "minor500", "major500"}));
         }},
        {"Xlin alone decides the scale, whatever Xlog holds",
         [] {
             Xlin = 0;
             Xlog = 0;
         },
         640, 480,
         [](const std::vector<Stroke> &s) {
             EXPECT_EQ(Only(Only(s, IsVertical), IsMajor).size(), 6u);
         }},
        {"both flags of a pair set draw linearly",
         [] {
             Ylin = 1;
             Ylog = 1;
         },
         640, 480,
         [](const std::vector<Stroke> &s) { EXPECT_EQ(Only(s, IsHorizontal).size(), 89u); }},
        {"LinLog alone decides the paper, whatever Polar holds", [] { ::Polar = 1; }, 640, 480,
         [](const std::vector<Stroke> &s) { EXPECT_EQ(Only(s, IsVertical).size(), 111u); }},
        {"an empty area still draws every line, on one position", [] {}, 0, 0,
         [](const std::vector<Stroke> &s) {
             EXPECT_EQ(s.size(), 200u);
             for (const auto &l : s)
                 EXPECT_EQ(l.c, (std::vector<int>{0, 0, 0, 0}));
         }},
    };
    // Defaults are restored before each case so one case's settings never leak into the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetBuiltinDefaults();
        c.set();
        c.check(Strokes(Trace(c.w, c.h)));
    }
}

// ---------------------------------------------------------------- polar

std::vector<int> HalfSizes(const std::vector<Stroke> &ellipses, int cx) {
    std::vector<int> h;
    for (const auto &e : ellipses)
        h.push_back(cx - e.c[0]);
    return h;
}

// The radius is 240, half the smaller side. 10 majors of 5 minors give majors at 24 * i and minors
// at j * 240 / 50 + 24 * i: 4, 9 (9.6 floored), 14 and 19. The 36 majors of 5 radials are 2
// degrees apart.
TEST_F(DrawTest, LinearPolar640x480) {
    UsePolar(true, true);
    auto trace = Trace(640, 480);
    EXPECT_EQ(trace[0], "SelectObject nullbrush");
    auto strokes = Strokes(trace);
    auto ellipses = Only(strokes, [](const Stroke &s) { return s.kind == "ellipse"; });
    ASSERT_EQ(ellipses.size(), 51u);
    EXPECT_EQ(Only(ellipses, IsMajor).size(), 11u);
    auto h = HalfSizes(ellipses, 320);
    EXPECT_EQ(std::vector<int>(h.begin(), h.begin() + 11),
              (std::vector<int>{0, 4, 9, 14, 19, 24, 28, 33, 38, 43, 48}));
    EXPECT_EQ(h[49], 235);
    EXPECT_EQ(h[50], 240);
    EXPECT_EQ(ellipses.front().c, (std::vector<int>{320, 240, 320, 240}));
    EXPECT_EQ(ellipses.back().c, (std::vector<int>{80, 0, 560, 480}));

    auto radials = Only(strokes, [](const Stroke &s) { return s.kind == "line"; });
    ASSERT_EQ(radials.size(), 180u);
    EXPECT_EQ(Only(radials, IsMajor).size(), 36u);
    // On screen y grows downward, so angles turn clockwise. At 2 degrees, 240 cos gives 559.85 and
    // 240 sin gives 8.37, truncated to (559, 248).
    const std::vector<std::vector<int>> rims = {{560, 240}, {559, 248}, {559, 256},
                                                {558, 265}, {557, 273}, {556, 281}};
    for (size_t k = 0; k < rims.size(); ++k)
        EXPECT_EQ(radials[k].c, (std::vector<int>{rims[k][0], rims[k][1], 320, 240})) << k;
    EXPECT_EQ(radials[10].c, (std::vector<int>{545, 322, 320, 240}));
    // The last radial is at 35 * 10 + 4 * 2 = 358 degrees: 559.85 and 240 - 8.37, truncated to
    // (559, 231).
    EXPECT_EQ(radials.back().c, (std::vector<int>{559, 231, 320, 240}));
    // The stroke list is filtered, so the trace itself is searched backwards for the last pen
    // selection.
    auto lastSelect = std::find_if(trace.rbegin(), trace.rend(), [](const std::string &l) {
        return l.rfind("SelectObject", 0) == 0;
    });
    EXPECT_EQ(*lastSelect, "SelectObject minor") << "the stock pen is left selected";
}

// Radius 245: majors at i * 245 / 10, floored, are 24, 49 and so on. Minors add a separately
// floored j * 245 / 50 = 4, 9, 14 or 19 to the major, so the second division's minors are 28 .. 43
// and not offsets from 24.5.
TEST_F(DrawTest, LinearPolar640x490FloorsTheQuotientsApart) {
    UsePolar(true, true);
    auto ellipses =
        Only(Strokes(Trace(640, 490)), [](const Stroke &s) { return s.kind == "ellipse"; });
    EXPECT_EQ(HalfSizes(Only(ellipses, IsMajor), 320),
              (std::vector<int>{0, 24, 49, 73, 98, 122, 147, 171, 196, 220, 245}));
    auto h = HalfSizes(ellipses, 320);
    EXPECT_EQ(std::vector<int>(h.begin() + 6, h.begin() + 10), (std::vector<int>{28, 33, 38, 43}));
}

// 4 cycles of 5 divisions over 240 / 4 = 60 pixels. Division 1 is at log10(3.25) * 60 = 30.7, so
// its box is 289.3 .. 350.7, truncated to 289 .. 350. Divisions 0 and 4 coincide with majors,
// which is why boxes repeat.
TEST_F(DrawTest, LogarithmicPolar640x480) {
    UsePolar(false, false);
    auto strokes = Strokes(Trace(640, 480));
    auto ellipses = Only(strokes, [](const Stroke &s) { return s.kind == "ellipse"; });
    ASSERT_EQ(ellipses.size(), 25u);
    EXPECT_EQ(Only(ellipses, IsMajor).size(), 5u);
    const std::vector<std::vector<int>> boxes = {
        {320, 240, 320, 240}, {320, 240, 320, 240}, {289, 209, 350, 270}, {275, 195, 364, 284},
        {266, 186, 373, 293}, {260, 180, 380, 300}, {260, 180, 380, 300}, {260, 180, 380, 300},
        {229, 149, 410, 330}, {215, 135, 424, 344}, {206, 126, 433, 353}, {200, 120, 440, 360},
        {200, 120, 440, 360}};
    for (size_t k = 0; k < boxes.size(); ++k)
        EXPECT_EQ(ellipses[k].c, boxes[k]) << k;
    EXPECT_EQ(ellipses[23].c, (std::vector<int>{80, 0, 560, 480}));
    EXPECT_EQ(ellipses[24].c, (std::vector<int>{80, 0, 560, 480}));
    EXPECT_TRUE(IsMajor(ellipses[24]));

    auto radials = Only(strokes, [](const Stroke &s) { return s.kind == "line"; });
    ASSERT_EQ(radials.size(), 41u);
    std::vector<std::vector<int>> rims;
    for (const auto &r : radials) {
        EXPECT_EQ(r.c[2], 320);
        EXPECT_EQ(r.c[3], 240);
        rims.push_back({r.c[0], r.c[1]});
    }
    // 4 radial cycles of 10 divisions, each spanning a quarter turn, counted down from 2 pi.
    // Minors run to negative angles, upward on screen: j = 1 is log10(2) * pi / 2 = 27.1 degrees,
    // at (533, 130). j = 9 reaches (320, 0), and the major at 3 pi / 2 truncates a tiny negative
    // cosine to 319.
    const std::vector<std::vector<int>> firstCycle = {{560, 239}, {533, 130}, {495, 76}, {460, 45},
                                                      {429, 26},  {401, 14},  {377, 7},  {356, 2},
                                                      {337, 0},   {320, 0},   {319, 0},  {210, 26}};
    EXPECT_EQ(std::vector<std::vector<int>>(rims.begin(), rims.begin() + 12), firstCycle);
    // The last minor at -pi and the major at pi differ only in the sign of a tiny sine, so
    // truncation puts them one pixel apart.
    EXPECT_EQ(rims[19], (std::vector<int>{80, 239}));
    EXPECT_EQ(rims[20], (std::vector<int>{80, 240}));
    EXPECT_TRUE(IsMajor(radials[20]));
    EXPECT_EQ(rims[39], (std::vector<int>{560, 240}));
    EXPECT_EQ(rims[40], (std::vector<int>{560, 240}));
    EXPECT_TRUE(IsMajor(radials[40]));
}

TEST_F(DrawTest, PolarEdgeCases) {
    struct Case {
        const char *what;
        std::function<void()> set;
        int w, h;
        std::function<void(const std::vector<Stroke> &)> check;
    };
    auto ellipses = [](const std::vector<Stroke> &s) {
        return Only(s, [](const Stroke &e) { return e.kind == "ellipse"; });
    };
    auto lines = [](const std::vector<Stroke> &s) {
        return Only(s, [](const Stroke &e) { return e.kind == "line"; });
    };
    const Case cases[] = {
        {"one minor per major draws majors only",
         [] {
             M_Minor = 1;
             R_Minor = 1;
         },
         640, 480,
         [&](const std::vector<Stroke> &s) {
             EXPECT_EQ(ellipses(s).size(), 11u);
             EXPECT_EQ(lines(s).size(), 36u);
         }},
        {"one major: the centre, the minors, the rim", [] { M_Major = 1; }, 640, 480,
         [&](const std::vector<Stroke> &s) {
             EXPECT_EQ(HalfSizes(ellipses(s), 320), (std::vector<int>{0, 48, 96, 144, 192, 240}));
         }},
        {"taller than wide takes half the width", [] {}, 481, 640,
         [&](const std::vector<Stroke> &s) {
             EXPECT_EQ(ellipses(s).back().c, (std::vector<int>{0, 80, 480, 560}));
             EXPECT_EQ(lines(s)[0].c, (std::vector<int>{480, 320, 240, 320}));
         }},
        {"641 x 481", [] {}, 641, 481,
         [&](const std::vector<Stroke> &s) {
             EXPECT_EQ(ellipses(s).back().c, (std::vector<int>{80, 0, 560, 480}));
         }},
        {"1 x 1: everything at the origin", [] {}, 1, 1,
         [&](const std::vector<Stroke> &s) {
             EXPECT_EQ(s.size(), 51u + 180u);
             for (const auto &e : s)
                 EXPECT_EQ(e.c, (std::vector<int>{0, 0, 0, 0}));
         }},
        {"radius 245, 4 log cycles: the outermost circle is one inside the rim", [] { Mlin = 0; },
         640, 490,
         [&](const std::vector<Stroke> &s) {
             EXPECT_EQ(ellipses(s).back().c, (std::vector<int>{320 - 244, 1, 320 + 244, 489}));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetBuiltinDefaults();
        UsePolar(true, true);
        c.set();
        c.check(Strokes(Trace(c.w, c.h)));
    }
}

// ---------------------------------------------------------------- outside the limits

TEST_F(DrawTest, CountsOutsideTheLimitsDrawTheOtherFamiliesOnly) {
    struct Case {
        const char *what;
        std::function<void()> set;
        size_t vertical, horizontal, ellipses, radials;
    };
    const Case cases[] = {
        {"no major divisions across", [] { X_Major = 0; }, 0, 89, 0, 0},
        {"no minor divisions down", [] { Y_Minor = 0; }, 111, 0, 0, 0},
        {"no cycles across",
         [] {
             Xlin = 0;
             X_Cycles = 0;
         },
         0, 89, 0, 0},
        {"one division per cycle down",
         [] {
             Ylin = 0;
             Y_CycleDivisions = 1;
         },
         111, 0, 0, 0},
        {"zero divisions per cycle down",
         [] {
             Ylin = 0;
             Y_CycleDivisions = 0;
         },
         111, 0, 0, 0},
        {"no circle majors",
         [] {
             LinLog = 0;
             M_Major = 0;
         },
         0, 0, 0, 180},
        {"no circle minors",
         [] {
             LinLog = 0;
             M_Minor = 0;
         },
         0, 0, 0, 180},
        {"no log circle cycles",
         [] {
             LinLog = 0;
             Mlin = 0;
             M_Cycles = 0;
         },
         0, 0, 0, 180},
        {"no radial minors",
         [] {
             LinLog = 0;
             R_Minor = 0;
         },
         0, 0, 51, 0},
        {"one log radial division",
         [] {
             LinLog = 0;
             Rlin = 0;
             R_CycleDivisions = 1;
         },
         0, 0, 51, 0},
        {"no log radial cycles",
         [] {
             LinLog = 0;
             Rlin = 0;
             R_Cycles = 0;
         },
         0, 0, 51, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetBuiltinDefaults();
        c.set();
        auto s = Strokes(Trace(640, 480));
        size_t ell = Only(s, [](const Stroke &e) { return e.kind == "ellipse"; }).size();
        // LinLog is read after the case's settings, so each case is checked against the families
        // of its own paper.
        if (LinLog) {
            EXPECT_EQ(Only(s, IsVertical).size(), c.vertical);
            EXPECT_EQ(Only(s, IsHorizontal).size(), c.horizontal);
        } else {
            EXPECT_EQ(ell, c.ellipses);
            EXPECT_EQ(s.size() - ell, c.radials);
        }
    }
}

// A negative side ends the call before anything is selected or drawn, on either paper.
TEST_F(DrawTest, NegativeSizeDrawsNothing) {
    EXPECT_TRUE(Trace(-1, 480).empty());
    LinLog = 0;
    EXPECT_TRUE(Trace(640, -5).empty());
}

// 300 * 300 = 90000 is held in 32 bits, so it does not wrap. 640 / 90000 floors to a step of 0 and
// the margin becomes 320.
TEST_F(DrawTest, ProductAbove16BitsPutsTheAxisOnOnePosition) {
    X_Major = 300;
    X_Minor = 300;
    auto v = Only(Strokes(Trace(640, 480)), IsVertical);
    ASSERT_FALSE(v.empty());
    for (const auto &l : v)
        EXPECT_EQ(l.c[0], 320);
}

// A dense family draws fewer strokes but the same set of distinct strokes:
// every stroke it leaves out repeats the one before it.
TEST_F(DrawTest, DenseFamiliesKeepEveryDistinctStroke) {
    struct Case {
        const char *what;
        std::function<void()> set;
        int w, h;
    };
    const Case cases[] = {
        {"log axes",
         [] {
             Xlin = Ylin = 0;
             X_Cycles = 7;
             X_CycleDivisions = 900;
             Y_Cycles = 3;
             Y_CycleDivisions = 2000;
         },
         640, 480},
        {"linear axes smaller than their counts",
         [] {
             X_Major = 90;
             X_Minor = 70;
             Y_Major = 40;
             Y_Minor = 50;
         },
         640, 480},
        {"linear circles",
         [] {
             LinLog = 0;
             M_Major = 7;
             M_Minor = 3000;
             R_Minor = 1;
         },
         400, 300},
        {"log circles",
         [] {
             LinLog = 0;
             Mlin = 0;
             M_Cycles = 3;
             M_CycleDivisions = 4000;
             R_Minor = 1;
         },
         400, 300},
        {"linear radials",
         [] {
             LinLog = 0;
             M_Minor = 1;
             R_Major = 4;
             R_Minor = 5000;
         },
         200, 150},
        {"log radials",
         [] {
             LinLog = 0;
             M_Minor = 1;
             Rlin = 0;
             R_Cycles = 3;
             R_CycleDivisions = 6000;
         },
         200, 150},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetBuiltinDefaults();
        c.set();
        // Set after the case's settings so the first trace draws every stroke; 100 then turns the
        // dense way on for the second.
        DenseStrokes = 1000000L;
        auto every = Strokes(Trace(c.w, c.h));
        DenseStrokes = 100;
        auto dense = Strokes(Trace(c.w, c.h));
        EXPECT_LT(dense.size(), every.size() / 4);
        // Sets drop repeats and order, so equality means the dense way neither loses nor adds a
        // distinct stroke.
        std::set<Stroke> a(every.begin(), every.end()), b(dense.begin(), dense.end());
        EXPECT_EQ(a, b);
    }
}

TEST_F(DrawTest, LargestCountsTheDialogsAcceptFinish) {
    // 32767 x 32767 strokes per family, were each one drawn.
    LinLog = 0;
    // Drawing every stroke would take about a billion circles and radials; the dense way must keep
    // the trace under twenty million lines, and more than two lines per major still appear.
    M_Major = M_Minor = R_Major = R_Minor = 32767;
    auto s = Trace(1920, 1080);
    EXPECT_GT(s.size(), 32767u * 2);
    EXPECT_LT(s.size(), 20000000u);
}

} // namespace
