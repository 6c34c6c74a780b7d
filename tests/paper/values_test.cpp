// What the engine refuses, and how it says so: one line naming the option
// and what it wants.
#include "paper/spacing.h"
#include "paper/units.h"
#include "paper/write/number.h"
#include "tests/paper/kind_listing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One refused case: the kind of sheet, the options given, a fragment of the message expected, and
// the sheet size in millimetres, 210 by 297 unless a case shrinks it (to 20, 60 or 100 mm square)
// so that options which fit a larger sheet leave no room.
struct Refusal {
    const char *kind;
    Options options;
    // Matched with find, so any part of the message will do, from a whole sentence down to the
    // quoted value such as "not '0mm'".
    const char *says; // a part of the message
    double width = 210, height = 297;
};
// Lets gtest show a failing parameter as its kind and its options as describe writes them.
void PrintTo(const Refusal &r, std::ostream *os) {
    *os << r.kind << " " << describe(r.options);
}

class Refused : public testing::TestWithParam<Refusal> {};

// Each case must make makeSheet throw paper::Error; if it returns, FAIL ends the case as accepted.
TEST_P(Refused, WithOneLineNamingTheFault) {
    const Refusal &r = GetParam();
    try {
        makeSheet(r.kind, r.options, r.width, r.height);
        FAIL() << "accepted";
    } catch (const paper::Error &e) {
        const std::string message = e.what();
        EXPECT_NE(message.find(r.says), std::string::npos) << message;
        // The message has to fit on one line, so a newline anywhere in it fails the case even when
        // the expected fragment is there.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, Refused,
    testing::Values(
        Refusal{"dot", {{"pitch", "5"}}, "--pitch wants a length greater than 0 with a unit"},
        Refusal{"dot", {{"pitch", "0mm"}}, "not '0mm'"},
        Refusal{"hex", {{"pitch", "-2mm"}}, "not '-2mm'"},
        Refusal{"lined", {{"pitch", "5px"}}, "not '5px'"},
        Refusal{"lined", {{"pitch", "mm"}}, "not 'mm'"},
        Refusal{"isometric", {{"pitch", "300mm"}}, "--pitch 300mm is too large"},
        Refusal{"staff", {{"pitch", "80mm"}}, "--pitch 80mm is too large"},
        Refusal{"hex", {{"pitch", "10mm"}, {"margin", "1mm"}}, "--pitch 10mm is too large", 20, 20},
        Refusal{"hex", {{"orientation", "diagonal"}}, "--orientation wants flat or pointy"},
        Refusal{"isometric", {{"major-every", "0"}}, "--major-every wants a whole number from 1"},
        Refusal{"isometric", {{"line-width", "0.1mm,0.2mm,0.3mm"}}, "--line-width wants up to 2"},
        Refusal{"hex", {{"line-width", "0.1mm,0.2mm"}}, "--line-width wants a length"},
        Refusal{"hex", {{"pitch", "1mm"}, {"line-width", "1.5mm"}}, "wider than the pitch (1 mm)"},
        Refusal{"isometric", {{"pitch", "1mm"}, {"line-width", "0.6mm"}}, "lines 1.2 mm wide are"},
        Refusal{"lined", {{"dash", "1mm,0mm"}}, "--dash wants"},
        Refusal{"lined", {{"color", "bluish"}}, "--color wants #rrggbb or an SVG colour name"},
        Refusal{"lined", {{"margin-line", "5mm"}}, "--margin-line wants a length inside"},
        Refusal{"dot", {{"margin", "105mm"}}, "--margin wants a length that leaves room"},
        Refusal{"dot", {{"dot", "6mm"}}, "--dot wants a diameter smaller than the pitch"},
        Refusal{"dot", {{"lattice", "hexagonal"}}, "--lattice wants square or triangular"},
        Refusal{"smith", {{"diameter", "0mm"}}, "--diameter wants a length greater than 0"},
        Refusal{"smith", {{"diameter", "200mm"}}, "--diameter 200mm is too large: at most 190"},
        Refusal{"smith", {{"label-size", "30mm"}, {"labels", "1"}}, "leave no room", 100, 100},
        Refusal{"probability", {{"cycles", "0"}}, "--cycles wants a whole number from 1"},
        Refusal{"weibull", {{"cycles", "-1"}}, "--cycles wants a whole number from 1"},
        Refusal{"probability",
                {{"x-cycles", "2"}, {"cycles", "3"}, {"x", "log"}},
                "--cycles and --x-cycles are the same"},
        Refusal{"ternary", {{"divisions", "0"}}, "--divisions wants a whole number from 1"},
        Refusal{"probability", {{"x", "loglog"}}, "--x wants lin or log, not 'loglog'"},
        Refusal{"weibull",
                {{"x-divisions", "grade"}},
                "--x-divisions wants a whole number from 2 to 1000 or graded, not 'grade'"},
        Refusal{"probability", {{"y-from", "0"}}, "--y-from wants a percentage between 0 and 100"},
        Refusal{"probability", {{"y-to", "100"}}, "--y-to wants a percentage between 0 and 100"},
        Refusal{"weibull", {{"y-from", "-5"}}, "--y-from wants a percentage"},
        Refusal{"probability", {{"y-to", "1e3"}}, "--y-to wants a percentage"},
        Refusal{"probability", {{"y-from", "ten"}}, "--y-from wants a number no larger than"},
        Refusal{"probability", {{"x-from", "1e308"}, {"x-to", "-1e308"}}, "wants a number no"},
        Refusal{"probability",
                {{"y-from", "40"}, {"y-to", "40"}},
                "--y-to wants a value other than --y-from's 40"},
        Refusal{"probability", {{"x-from", "3"}, {"x", "log"}}, "--x-from wants a power of ten"},
        Refusal{"probability", {{"x-to", "100"}, {"x", "log"}}, "--x-to goes with a lin"},
        Refusal{"weibull", {{"labels", "1"}, {"label-size", "20mm"}}, "leave no room", 60, 60},
        Refusal{"ternary", {{"a-title", std::string(200, 'A')}}, "no room for the triangle"},
        Refusal{
            "ternary", {{"direction", "up"}}, "--direction wants clockwise or counterclockwise"},
        Refusal{"staff", {{"staves", "0"}}, "--staves wants a whole number from 1"},
        Refusal{"staff", {{"lines", "1"}}, "--lines wants a whole number from 2 to 12, not '1'"},
        Refusal{"staff", {{"staves", "18"}}, "--staves 18 is too many: 17 staves of 5 lines"},
        Refusal{"staff", {{"staves", "3"}, {"grand", "1"}}, "--staves wants an even number"},
        Refusal{"staff", {{"staff-gap", "280mm"}, {"grand", "1"}}, "no two staves of 5 lines fit"},
        Refusal{"dot", {{"major-every", "0"}}, "--major-every wants a whole number from 1"},
        Refusal{"dot", {{"major-every", "5"}, {"dot", "3mm"}}, "not 6 mm (twice --dot)"},
        Refusal{"dot", {{"major-every", "5"}, {"major-dot", "5mm"}}, "--major-dot wants a diam"},
        Refusal{"lined", {{"header", "300mm"}}, "--header 300 mm leaves no room for two rules"},
        Refusal{"lined", {{"header", "270mm"}}, "at most 269 mm tall"},
        Refusal{
            "ternary", {{"line-width", "1000000000000000mm"}}, "--line-width wants a length from"},
        Refusal{
            "staff", {{"pitch", "0." + std::string(320, '0') + "1mm"}}, "--pitch wants a length"},
        Refusal{"lined", {{"dash", "1mm,0.001mm"}}, "--dash wants a length from 0.01mm"},
        Refusal{"dot", {{"margin", "5081mm"}}, "--margin wants a length from 0.01mm to 5080mm"},
        Refusal{"smith", {{"line-width", "20mm"}}, "wider than the spacing of the lines"},
        Refusal{"probability", {{"line-width", "3mm"}}, "wider than the spacing of the lines"},
        Refusal{"weibull", {{"line-width", "3mm"}}, "wider than the spacing of the lines"},
        Refusal{"ternary", {{"line-width", "12mm"}}, "wider than the spacing of the lines"},
        Refusal{"smith", {{"line-width", "150mm"}}, "wider than the sheet (210 mm)"}),
    [](const auto &info) {
        // Test names are built from the kind and the first option's name, so every case needs at
        // least one option. Hyphens become underscores, and the index is appended because kinds
        // and first options repeat: the first case gives "dot_pitch0", the second "dot_pitch1".
        std::string name = info.param.kind + std::string("_") + info.param.options[0].first;
        for (char &c : name)
            if (c == '-') c = '_';
        return name + std::to_string(info.index);
    });

// Units must be attached and lower case. 72pt and 1in both come to 25.4 mm, and a leading dot is
// accepted (".5mm" gives 0.5). A bare number, a space, "MM", two points, a doubled sign and an
// empty string are all refused.
TEST(Lengths, TakeTheirUnitsAndRefuseBareNumbers) {
    struct Case {
        const char *text;
        double mm; // < 0: refused
    } cases[] = {{"5mm", 5},       {"2.5cm", 25},   {"1in", 25.4}, {"72pt", 25.4},
                 {"0.25in", 6.35}, {".5mm", 0.5},   {"5", -1},     {"5 mm", -1},
                 {"5MM", -1},      {"1.2.3mm", -1}, {"--5mm", -1}, {"", -1}};
    for (const Case &c : cases) {
        // The result tests false when refused; otherwise mm() gives its length in millimetres.
        const auto length = paper::parseLength(c.text);
        if (c.mm < 0) {
            EXPECT_FALSE(length) << c.text;
        } else {
            ASSERT_TRUE(length) << c.text;
            EXPECT_NEAR(length->mm(), c.mm, 1e-9) << c.text;
        }
    }
}

// Named sizes ignore case ("a6", "Tabloid"), and custom sizes are width x height with a single
// unit after both, in which the x may be upper case: 8.5x11in comes to 215.9 by 279.4 mm. A zero
// or negative side, a missing unit, a missing width and the name A7 are all refused.
TEST(Sheets, NamedAndCustomSizesInMillimetres) {
    struct Case {
        const char *name;
        double width, height; // 0: refused
    } cases[] = {{"A0", 841, 1189},
                 {"a6", 105, 148},
                 {"B5", 176, 250},
                 {"letter", 215.9, 279.4},
                 {"Tabloid", 279.4, 431.8},
                 {"210x297mm", 210, 297},
                 {"8.5x11in", 215.9, 279.4},
                 {"20X30cm", 200, 300},
                 {"0x297mm", 0, 0},
                 {"210x-297mm", 0, 0},
                 {"210x297", 0, 0},
                 {"A7", 0, 0},
                 {"x297mm", 0, 0}};
    for (const Case &c : cases) {
        const auto size = paper::sheetSize(c.name);
        if (c.width == 0) {
            EXPECT_FALSE(size) << c.name;
        } else {
            ASSERT_TRUE(size) << c.name;
            EXPECT_NEAR(size->width, c.width, 1e-9) << c.name;
            EXPECT_NEAR(size->height, c.height, 1e-9) << c.name;
        }
    }
}

// Any finite number is written as its digits, however large, rounded to
// the decimals asked for; one that is not finite is refused, so that no
// file holds "inf" or an overflowed integer.
TEST(Numbers, AnyFiniteNumberIsWrittenWholeAndNoneElse) {
    // The cases pin down how rounding is written. Trailing zeros are dropped (0.125 at 4 decimals,
    // 1.5 at 12), a value that rounds to nothing is written "0" with no minus sign, and 2.5 with
    // no decimals gives "3". Large values appear as full digits with no exponent.
    struct Case {
        double value;
        int decimals;
        const char *text;
    } cases[] = {{0.125, 4, "0.125"},
                 {-0.00001, 4, "0"},
                 {2.5, 0, "3"},
                 {1e15, 4, "1000000000000000"},
                 {-9.3e18, 4, "-9300000000000000000"},
                 {123456.789, 9, "123456.789"},
                 {1.5, 12, "1.5"}};
    for (const Case &c : cases)
        EXPECT_EQ(paper::number(c.value, c.decimals), c.text) << c.value;
    // Written with the default decimals, 1e300 comes out as 301 characters, all of them digits, so
    // there is neither an exponent nor a decimal point.
    const std::string huge = paper::number(1e300);
    EXPECT_EQ(huge.size(), 301u);
    EXPECT_EQ(huge.find_first_not_of("0123456789"), std::string::npos) << huge;
    // NaN and both infinities have to throw paper::Error rather than produce any text.
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()})
        EXPECT_THROW(paper::number(bad), paper::Error) << bad;
}

// The spacing a line's width is held to: parallel lines side by side,
// circles one inside another (concentric, or touching as a Smith chart's
// do); lines that are parallel but not beside each other, and radials,
// have none.
TEST(Spacing, IsThatOfNeighbouringLinesAndCircles) {
    // Each case is a set of shapes and the narrowest gap expected between neighbours among them.
    struct Case {
        const char *what;
        std::vector<paper::Geometry> shapes;
        double spacing; // 0: none
    };
    // Worked values: y = x and y = x + 4 lie 4/√2, about 2.83 mm apart. Radii 10, 12 and 17 about
    // one centre give 2, and the arc counts like a circle. Circles of radius 10 and 4 touching
    // inside give 6, the difference of their radii. Lines end to end share no stretch of x, so
    // they have no spacing, and lines from a common point are not parallel, so neither do the
    // radials.
    const std::vector<Case> cases{
        {"horizontal lines",
         {paper::Line{{0, 10}, {100, 10}}, paper::Line{{0, 13}, {100, 13}},
          paper::Line{{0, 18}, {100, 18}}},
         3},
        {"slanted lines",
         {paper::Line{{0, 0}, {100, 100}}, paper::Line{{0, 4}, {100, 104}}},
         4 / std::sqrt(2.0)},
        {"parallel but end to end",
         {paper::Line{{0, 10}, {40, 10}}, paper::Line{{50, 11}, {90, 11}}},
         0},
        {"concentric circles",
         {paper::Circle{{50, 50}, 10}, paper::Circle{{50, 50}, 12},
          paper::Arc{{50, 50}, 17, 0, 90}},
         2},
        {"circles touching inside", {paper::Circle{{0, 0}, 10}, paper::Circle{{6, 0}, 4}}, 6},
        {"circles apart", {paper::Circle{{0, 0}, 10}, paper::Circle{{30, 0}, 10}}, 0},
        {"radials", {paper::Line{{50, 50}, {100, 50}}, paper::Line{{50, 50}, {100, 60}}}, 0},
    };
    for (const Case &c : cases) {
        // Labels any failure inside the loop with the case's name.
        SCOPED_TRACE(c.what);
        // Every case starts with a fresh 200 by 200 mm sheet and the default pen, so shapes from
        // one case never reach the next.
        paper::Sheet sheet{200, 200, {}, {}};
        for (const paper::Geometry &g : c.shapes)
            sheet.add(g, paper::Pen{});
        // Tests false when no pair of shapes counts as neighbours; otherwise it holds the smallest
        // gap in millimetres.
        const auto spacing = paper::narrowestSpacing(sheet);
        if (c.spacing == 0) {
            EXPECT_FALSE(spacing) << *spacing;
        } else {
            ASSERT_TRUE(spacing);
            EXPECT_NEAR(*spacing, c.spacing, 1e-6);
        }
    }
}

} // namespace
