/*
 * Turns the command-line options of the linlog and polar kinds into the global settings record,
 * then has DrawGraph rule the paper into a recording device context whose strokes become the
 * sheet. build first checks whether a lin-log paper needs something the window cannot rule
 * (another scale, a range or graded cycles) and if so hands it to the axis engine. Otherwise it
 * resets the record to its built-in defaults, applies the fields, lays the sheet out with room for
 * labels and titles, draws, and adds the words. The settings are shared globals, so they must be
 * set before drawInto runs DrawGraph. For the trace format, plainArguments writes the same fields
 * as --set arguments.
 */
#include "tools/rulivane-render/drawn_kinds.h"

#include "paper/axis_paper.h"
#include "paper/layout.h"
#include "src/draw.h"
#include "src/global.h"
#include "tools/rulivane-render/drawn_labels.h"
#include "tools/rulivane-render/sheet.h"
#include "win16/gdi/recording_dc.h"

#include <memory>
#include <strings.h>

using paper::Option;

// COLORREF keeps red in the low byte, green in the next and blue in the third: 0x00FF8000 gives
// red 0x00, green 0x80, blue 0xFF.
paper::Rgb rgbOf(COLORREF color) {
    return {static_cast<std::uint8_t>(color & 0xFF), static_cast<std::uint8_t>((color >> 8) & 0xFF),
            static_cast<std::uint8_t>((color >> 16) & 0xFF)};
}

namespace render {

namespace {

// One field of a dialog as an option: a flag set by a choice of lin or log,
// or a count.
struct Field {
    // section and key find the field's SETTING; a least of 0 marks a lin/log flag, and any other
    // value is the smallest count accepted.
    const char *option, *section, *key;
    long least; // counts
};

// The order matters: fieldOptions takes help from kHelp by i % 5 and the axis from i < 5, so each
// axis keeps kHelp's order of scale, major, minor, cycles, divisions.
const Field kLinLog[] = {
    {"x", "LINLOG", "XLIN", 0},
    {"x-major", "LINLOG", "XMAJOR", 1},
    {"x-minor", "LINLOG", "XMINOR", 1},
    {"x-cycles", "LINLOG", "XCYCLE", 1},
    {"x-divisions", "LINLOG", "XCYCLEDIVS", 2},
    {"y", "LINLOG", "YLIN", 0},
    {"y-major", "LINLOG", "YMAJOR", 1},
    {"y-minor", "LINLOG", "YMINOR", 1},
    {"y-cycles", "LINLOG", "YCYCLE", 1},
    {"y-divisions", "LINLOG", "YCYCLEDIVS", 2},
};
const Field kPolar[] = {
    {"circle-scale", "POLAR", "MLIN", 0},
    {"circles", "POLAR", "MMAJOR", 1},
    {"circle-minor", "POLAR", "MMINOR", 1},
    {"circle-cycles", "POLAR", "MCYCLES", 1},
    {"circle-divisions", "POLAR", "MCYCLEDIVS", 2},
    {"radial-scale", "POLAR", "RLIN", 0},
    {"radials", "POLAR", "RMAJOR", 1},
    {"radial-minor", "POLAR", "RMINOR", 1},
    {"radial-cycles", "POLAR", "RCYCLES", 1},
    {"radial-divisions", "POLAR", "RCYCLEDIVS", 2},
};

const char *kHelp[] = {
    "lin or log",
    "major divisions when linear",
    "minor divisions in each major one",
    "cycles (decades) when logarithmic",
    "lines in each cycle, counting both ends",
};

// Matches section and key without regard to case. A field with no setting throws logic_error, not
// paper::Error, so the handlers that catch paper::Error do not report it as a bad option.
const SETTING &setting(const Field &f) {
    for (const SETTING &s : Settings)
        if (!strcasecmp(s.Section, f.section) && !strcasecmp(s.Key, f.key)) return s;
    throw std::logic_error("no setting for --" + std::string(f.option));
}

// For example, kLinLog's i = 7 ("y-minor") becomes a count option with help "y axis: minor
// divisions in each major one", its default taken from the setting and its range 1 to 32767. Scale
// fields default to "lin" when the setting's Default is nonzero.
template <std::size_t N> std::vector<Option> fieldOptions(const Field (&fields)[N], bool polar) {
    std::vector<Option> specs;
    for (std::size_t i = 0; i < N; ++i) {
        const Field &f = fields[i];
        const SETTING &s = setting(f);
        std::string help = kHelp[i % 5];
        if (polar)
            help = (i < 5 ? "circles: " : "radials: ") + help;
        else
            help = (i < 5 ? "x axis: " : "y axis: ") + help;
        if (f.least == 0 && polar)
            specs.push_back(
                paper::choiceOption(f.option, {"lin", "log"}, help, s.Default ? "lin" : "log"));
        else if (f.least == 0)
            // Lin and log as the window rules them; the other scales by
            // their formulas.
            specs.push_back(paper::choiceOption(f.option, paper::scaleNames(),
                                                std::string(i < 5 ? "x" : "y") +
                                                    " axis: its scale (lin and log as the "
                                                    "window rules them, the others by formula)",
                                                s.Default ? "lin" : "log"));
        else if (!polar && i % 5 == 4) // divisions: also graded, as printed log paper
            specs.push_back(paper::countOption(f.option, help + ", or graded",
                                               std::to_string(s.Default), f.least, 32767,
                                               {"graded"}));
        else
            specs.push_back(
                paper::countOption(f.option, help, std::to_string(s.Default), f.least, 32767));
    }
    // After the fields come options every paper of the kind takes: the cell and cycle lengths,
    // margin, line width, both colours and dash.
    for (const Option &spec :
         {paper::lengthOption("cell", polar ? "linear circles this far apart; as many as fit"
                                            : "minor divisions of linear axes this long; as "
                                              "many major divisions as fit"),
          paper::lengthOption("cycle", polar ? "logarithmic circles' cycles this long"
                                             : "cycles of logarithmic axes this long; as many "
                                               "as fit"),
          paper::marginOption(), paper::lineWidthOption(), paper::colorOption(),
          paper::majorColorOption(), paper::dashOption()})
        specs.push_back(spec);
    auto add = [&](const std::vector<Option> &more) {
        specs.insert(specs.end(), more.begin(), more.end());
    };
    add(paper::labelOptions());
    // Titles and ranges exist only on lin-log, so for polar values.has("x-from") is false and
    // byFormula never holds.
    if (!polar) {
        add(paper::titleOptions());
        add(paper::rangeOptions("x", "x axis: the value at its left end (log: a power of ten)",
                                "x axis: the value at its right end (not log)"));
        add(paper::rangeOptions("y", "y axis: the value at its bottom (log: a power of ten)",
                                "y axis: the value at its top (not log)"));
    }
    return specs;
}

// A count field's value; graded (on an axis it does not rule) as the default.
std::string countText(const Field &f, const paper::Values &values) {
    // On a lin axis, "graded" makes no difference to how the paper is ruled, so it falls back to
    // the setting's own default count and the WORD conversion still gets a number.
    return values.text(f.option) == "graded" ? std::to_string(setting(f).Default)
                                             : values.text(f.option);
}

template <std::size_t N> void applyFields(const Field (&fields)[N], const paper::Values &values) {
    for (const Field &f : fields) {
        const SETTING &s = setting(f);
        // Flag fields are true only for "lin"; count fields are parsed with stol and narrowed to
        // WORD.
        if (s.Flag)
            *s.Flag = values.text(f.option) == "lin";
        else
            *s.Count = static_cast<WORD>(std::stol(countText(f, values)));
    }
    // Each log flag is set after the loop as the opposite of its lin flag.
    Xlog = !Xlin;
    Ylog = !Ylin;
    Mlog = !Mlin;
    Rlog = !Rlin;
}

// Whether a lin-log paper has a range of true values.
bool ranged(const paper::Values &values) {
    for (const char *option : {"x-from", "x-to", "y-from", "y-to"})
        if (values.chosen(option)) return true;
    return false;
}

// Whether a lin-log paper is one the window cannot rule: an axis of
// another scale, a range of true values, or graded log cycles.
bool byFormula(const paper::Values &values) {
    // Polar values have no x-from, so polar never goes by formula. For example, --x reciprocal
    // returns true, and so does --x log --x-divisions graded.
    if (!values.has("x-from")) return false;
    for (const char *axis : {"x", "y"}) {
        if (values.text(axis) != "lin" && values.text(axis) != "log") return true;
        if (values.text(axis) == "log" && values.text(axis + std::string("-divisions")) == "graded")
            return true;
    }
    return ranged(values);
}

paper::Sheet ruledByFormula(const paper::Values &values, double width, double height) {
    // --cell sizes only the window's own layout, so a paper ruled by formula refuses it.
    if (values.chosen("cell"))
        throw paper::Error("--cell goes with lin and log axes without --x-from, --x-to, --y-from "
                           "or --y-to, and without graded cycles");
    paper::Axis x = paper::readAxis(values, "x", paper::scaleNamed(values.text("x")));
    paper::Axis y = paper::readAxis(values, "y", paper::scaleNamed(values.text("y")));
    // Without a range or another scale, log cycles are numbered 1 to 9 as
    // the window numbers them.
    bool numbered = !ranged(values);
    for (const char *axis : {"x", "y"})
        numbered = numbered && (values.text(axis) == "lin" || values.text(axis) == "log");
    // For example, --x log --y lin with no range numbers the cycles; adding --x-from 10 turns
    // numbering off.
    x.numberCycles = y.numberCycles = numbered;
    return paper::axisPaper(values, x, y, width, height);
}

// The settings record from the options, the counts fitted to --cell and
// --cycle, and DrawGraph's ruling placed on the sheet with its labels.
paper::Sheet build(bool polar, const paper::Values &values, double width, double height) {
    if (!polar && byFormula(values)) return ruledByFormula(values, width, height);
    // Starting from the built-in defaults means each build sees the same record, whatever an
    // earlier call left in the globals.
    SetBuiltinDefaults();
    LinLog = !polar;
    Polar = polar;
    if (polar)
        applyFields(kPolar, values);
    else
        applyFields(kLinLog, values);
    // Points per mm, about 2.835: --cell 5mm becomes about 14.17 pt. Cell and cycle are set only
    // when given, which leaves the layout free to choose; margin always has a value.
    const double points = 72 / 25.4;
    SheetLengths lengths;
    if (values.given("cell")) lengths.cell = values.length("cell") * points;
    if (values.given("cycle")) lengths.cycle = values.length("cycle") * points;
    lengths.margin = values.length("margin") * points;
    const double pageWidth = width * points, pageHeight = height * points;
    Words words;
    words.labels = values.flag("labels");
    words.style = paper::labelStyle(values);
    if (values.has("x-title"))
        words.xTitle = values.text("x-title"), words.yTitle = values.text("y-title");
    std::vector<paper::Label> placed;
    // The lambda runs layOut only when vectorUnit reports no error; otherwise it returns the
    // failed sheet so that layOutWithWords can report the error.
    const Sheet area = layOutWithWords(
        lengths, *lengths.margin,
        [&](const SheetLengths &l) {
            Sheet a = vectorUnit(l, pageWidth, pageHeight);
            return a.error.empty() ? layOut(l, a, pageWidth, pageHeight, false) : a;
        },
        width, height, words, placed);
    if (!area.error.empty()) throw paper::Error(area.error);
    paper::Sheet page{width, height, {}, {}};
    // The area's width and height are in DrawGraph's units at 300 dots per inch, and placementOf
    // puts them on the page in mm.
    drawInto(page, area.width, area.height, 300, placementOf(area), paper::minorPen(values),
             paper::majorPen(values));
    // Words go in after the strokes, so that addWords can clear the lines beneath them.
    addWords(page, placed, paper::majorPen(values), words);
    return page;
}

} // namespace

std::vector<paper::Kind> drawnKinds() {
    // Each kind gives its name, summary, help example, options and a build for a sheet of w x h
    // mm.
    return {{"linlog", "lin-log paper; reciprocal, sqrt, probability, weibull by formula",
             "--x log --x-cycles 3 --cell 5mm", fieldOptions(kLinLog, false),
             [](const paper::Values &v, double w, double h) { return build(false, v, w, h); }},
            {"polar", "the program's polar paper: circles and radials, each lin or log",
             "--radials 36 --circles 10", fieldOptions(kPolar, true),
             [](const paper::Values &v, double w, double h) { return build(true, v, w, h); }}};
}

bool isDrawn(const paper::Kind &kind) {
    // These names must match the ones drawnKinds gives.
    return kind.name == "linlog" || kind.name == "polar";
}

// An empty string means a trace is allowed. Labels and titles are refused because a trace records
// only DrawGraph's calls, not the words placed beside them.
std::string traceRefusal(const paper::Values &values) {
    if (values.has("x-from") && byFormula(values))
        return "--format trace goes with lin and log axes without --x-from, --x-to, --y-from or "
               "--y-to, and without graded cycles";
    for (const char *option : {"labels", "x-title", "y-title"})
        if (values.has(option) && values.chosen(option))
            return std::string("--") + option + " goes with --format pdf, svg, png or geometry";
    return "";
}

QStringList plainArguments(const paper::Kind &kind, const paper::Values &values) {
    const bool polar = kind.name == "polar";
    // For example, polar with --radials 36 yields "--set TYPE.LINLOG=0" followed by "--set
    // POLAR.RMAJOR=36" among the other fields.
    QStringList args{"--set", polar ? "TYPE.LINLOG=0" : "TYPE.LINLOG=1"};
    auto set = [&](const Field &f) {
        const std::string value =
            setting(f).Flag ? (values.text(f.option) == "lin" ? "1" : "0") : countText(f, values);
        args << "--set"
             << QString::fromStdString(std::string(f.section) + "." + f.key + "=" + value);
    };
    if (polar)
        for (const Field &f : kPolar)
            set(f);
    else
        for (const Field &f : kLinLog)
            set(f);
    for (const char *option : {"cell", "cycle", "margin", "line-width", "color", "major-color"})
        if (values.given(option) && (values.chosen(option) || std::string(option) == "margin"))
            args << QString("--") + option << QString::fromStdString(values.text(option));
    return args;
}

void drawInto(paper::Sheet &page, int width, int height, int dotsPerInch,
              const Placement &placement, const paper::Pen &minor, const paper::Pen &major) {
    auto dc = std::make_unique<win16::gdi::RecordingDc>(width, height, dotsPerInch);
    // The raw pointer is taken before ownership moves into the context registry, so that the
    // strokes can still be read after DrawGraph returns.
    const win16::gdi::RecordingDc *recording = dc.get();
    HDC hdc = win16::gdi::addDeviceContext(std::move(dc));
    // DrawGraph takes 16-bit sizes.
    DrawGraph(hdc, static_cast<int16_t>(width), static_cast<int16_t>(height));
    // The result is held to the end of the function, past the reading of the strokes.
    const auto done = win16::gdi::removeDeviceContext(hdc);
    addStrokes(page, recording->strokes(), placement, minor, major);
}

} // namespace render
