// Repeats found for the PDF and SVG writers: the runs stand for exactly the
// sheet's shapes in their order (each copy the body moved by its steps),
// a dense lattice folds to a handful of shapes written, and the files that
// place them stay small and readable.
#include "paper/write/pdf.h"
#include "paper/write/repeats.h"
#include "paper/write/svg.h"
#include "tests/paper/kind_listing.h"
#include "tests/paper/run_command.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

// One copy a run expands to: the index in sheet.shapes of the shape it draws, and the offset that
// shape is drawn at.
struct Placed {
    std::size_t shape;
    paper::Point by;
};

// The shapes the runs stand for, in order: which shape is drawn, moved how.
void expand(const paper::Run &run, paper::Point by, std::vector<Placed> &out) {
    // A run that does not repeat is a single shape at the offset built up so far. A repeated run
    // lays its body out count times, copy k shifted by k times step on top of the outer offset, so
    // nested runs add their offsets: count 3, step (1,0) from (0,0) gives copies at (0,0), (1,0)
    // and (2,0).
    if (!run.repeated()) {
        out.push_back({run.shape, by});
        return;
    }
    for (std::size_t k = 0; k < run.count; ++k)
        for (const paper::Run &r : run.body)
            expand(r,
                   {by.x + static_cast<double>(k) * run.step.x,
                    by.y + static_cast<double>(k) * run.step.y},
                   out);
}

// The shapes written: those in the bodies, not their copies.
std::size_t written(const std::vector<paper::Run> &runs) {
    // Each shape in a body counts once however many copies its run makes: a run of five copies of
    // one dot counts 1, and nested bodies are counted through.
    std::size_t n = 0;
    for (const paper::Run &r : runs)
        n += r.repeated() ? written(r.body) : 1;
    return n;
}

bool near(paper::Point a, paper::Point b) {
    // An absolute tolerance per coordinate, so sums like by.x + k * step.x that round slightly
    // differently still match.
    return std::fabs(a.x - b.x) < 1e-5 && std::fabs(a.y - b.y) < 1e-5;
}

// Whether shape `drawn` moved `by` is `wanted`.
bool same(const paper::Shape &drawn, paper::Point by, const paper::Shape &wanted) {
    // The pen and the geometry's alternative must agree first, which is what lets std::get<G> on
    // the wanted shape below find the same type.
    if (drawn.pen != wanted.pen || drawn.geometry.index() != wanted.geometry.index()) return false;
    auto moved = [&](paper::Point p) { return paper::Point{p.x + by.x, p.y + by.y}; };
    return std::visit(
        [&](const auto &g) {
            using G = std::decay_t<decltype(g)>;
            const G &w = std::get<G>(wanted.geometry);
            // Lines compare both ends, text also compares its string, and any other geometry
            // compares only its moved centre.
            if constexpr (std::is_same_v<G, paper::Line>)
                return near(moved(g.a), w.a) && near(moved(g.b), w.b);
            else if constexpr (std::is_same_v<G, paper::Text>)
                return near(moved(g.centre), w.centre) && g.text == w.text;
            else
                return near(moved(g.centre), w.centre);
        },
        drawn.geometry);
}

// A sheet kind and options for makeSheet, with an upper bound on the shapes the runs write.
struct Case {
    const char *kind;
    Options options;
    std::size_t mostWritten; // shapes written, at most
};

TEST(Repeats, RunsStandForEveryShapeInOrderAndLatticesFoldToAFew) {
    const Case cases[] = {
        {"dot", {{"pitch", "1mm"}}, 1},
        {"dot", {{"pitch", "1mm"}, {"lattice", "triangular"}}, 2},
        {"dot", {{"pitch", "4mm"}}, 1},
        {"hex", {{"pitch", "1mm"}}, 40},
        {"hex", {{"pitch", "1mm"}, {"orientation", "pointy"}, {"dash", "0.2mm"}}, 40},
        {"isometric", {{"pitch", "1mm"}, {"major-every", "5"}}, 500},
        {"lined", {{"margin-line", "30mm"}}, 3},
        {"staff", {}, 2},
        // No lattice: nothing lost, whatever folds.
        {"smith", {{"labels", "1"}, {"admittance", "1"}}, 100000},
        {"ternary", {{"labels", "1"}}, 100000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + describe(c.options));
        const paper::Sheet sheet = makeSheet(c.kind, c.options);
        const std::vector<paper::Run> runs = paper::repeats(sheet);
        std::vector<Placed> placed;
        for (const paper::Run &r : runs)
            expand(r, {0, 0}, placed);
        // Same count and, copy by copy, same shape in the same place, so the runs neither lose,
        // add nor reorder shapes.
        ASSERT_EQ(placed.size(), sheet.shapes.size());
        for (std::size_t i = 0; i < placed.size(); ++i)
            ASSERT_TRUE(same(sheet.shapes[placed[i].shape], placed[i].by, sheet.shapes[i]))
                << "shape " << i;
        // The bound is checked only after every copy matched, so a loose fold can fail only by
        // writing too much.
        EXPECT_LE(written(runs), c.mostWritten) << "of " << sheet.shapes.size();
    }
}

TEST(Repeats, OnlyShapesOfOnePenAndSizeAtOneStepRepeat) {
    paper::Pen thin, thick;
    thick.width = 0.3;
    struct Fold {
        const char *what;
        std::vector<std::pair<paper::Geometry, paper::Pen>> shapes;
        // Counts runs at the top: five dots a step apart fold into one run, and pairs of a line
        // and a circle fold into one run whose body holds both.
        std::size_t runs; // at the top
    } cases[] = {
        {"five dots a step apart",
         {{paper::Dot{{1, 1}, 0.5}, thin},
          {paper::Dot{{2, 1}, 0.5}, thin},
          {paper::Dot{{3, 1}, 0.5}, thin},
          {paper::Dot{{4, 1}, 0.5}, thin},
          {paper::Dot{{5, 1}, 0.5}, thin}},
         1},
        {"two copies are not worth a body",
         {{paper::Dot{{1, 1}, 0.5}, thin}, {paper::Dot{{2, 1}, 0.5}, thin}},
         2},
        {"a dot of another size breaks the row",
         {{paper::Dot{{1, 1}, 0.5}, thin},
          {paper::Dot{{2, 1}, 0.5}, thin},
          {paper::Dot{{3, 1}, 0.6}, thin},
          {paper::Dot{{4, 1}, 0.5}, thin}},
         4},
        {"a line of another pen breaks the row",
         {{paper::Line{{1, 1}, {1, 5}}, thin},
          {paper::Line{{2, 1}, {2, 5}}, thick},
          {paper::Line{{3, 1}, {3, 5}}, thin},
          {paper::Line{{4, 1}, {4, 5}}, thin}},
         4},
        {"uneven steps",
         {{paper::Line{{1, 1}, {1, 5}}, thin},
          {paper::Line{{2, 1}, {2, 5}}, thin},
          {paper::Line{{3.5, 1}, {3.5, 5}}, thin},
          {paper::Line{{4, 1}, {4, 5}}, thin}},
         4},
        {"text never repeats",
         {{paper::Text{{1, 1}, 2, "a"}, thin},
          {paper::Text{{2, 1}, 2, "a"}, thin},
          {paper::Text{{3, 1}, 2, "a"}, thin}},
         3},
        {"pairs of a line and a circle",
         {{paper::Line{{1, 1}, {1, 5}}, thin},
          {paper::Circle{{1, 3}, 0.5}, thick},
          {paper::Line{{2, 1}, {2, 5}}, thin},
          {paper::Circle{{2, 3}, 0.5}, thick},
          {paper::Line{{3, 1}, {3, 5}}, thin},
          {paper::Circle{{3, 3}, 0.5}, thick}},
         1},
    };
    for (const Fold &c : cases) {
        // Shapes are added in the listed order, so the order of each case is the order the runs
        // must keep.
        paper::Sheet sheet{10, 10, {}, {}};
        for (const auto &[g, pen] : c.shapes)
            sheet.add(g, pen);
        EXPECT_EQ(paper::repeats(sheet).size(), c.runs) << c.what;
    }
}

TEST(Repeats, ADenseLatticeIsASmallPdfAndSvg) {
    // The directory and the PDF written into it go away when dir is destroyed at the end of the
    // test.
    QTemporaryDir dir;
    // mostWritten is 0 here because only the written files' sizes are checked.
    for (const Case &c : {Case{"dot", {{"pitch", "1mm"}}, 0}, Case{"hex", {{"pitch", "1mm"}}, 0},
                          Case{"isometric", {{"pitch", "1mm"}}, 0},
                          Case{"isometric", {{"pitch", "1mm"}, {"major-every", "5"}}, 0}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + describe(c.options));
        const paper::Sheet sheet = makeSheet(c.kind, c.options);
        const std::string pdf = paper::pdf({sheet}), svg = paper::svg(sheet);
        // A 20000-byte ceiling holds only if the lattice is written as a few repeated shapes, not
        // one entry per dot or line.
        EXPECT_LE(pdf.size(), 20000u);
        EXPECT_LE(svg.size(), 20000u);
        const std::string file = dir.path().toStdString() + "/lattice.pdf";
        // The temporary stream is flushed and closed at the end of this statement, before pdfinfo
        // reads the file.
        std::ofstream(file, std::ios::binary) << pdf;
        const std::string info = runCommand("pdfinfo " + file + " 2>&1");
        // Standard error is merged into the text, so a readable one-page file shows the Pages
        // line, and any message containing Syntax fails the case.
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
        EXPECT_EQ(info.find("Syntax"), std::string::npos) << info;
    }
}

} // namespace
