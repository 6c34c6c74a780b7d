// rulivane-render --tile: an A2 grid over A4 pages. The pages are put
// together as a user does, by laying each page's registration marks on
// its neighbours' and dropping the overlaps; together they show the A2
// grid exactly: every line of it, each page's lines continuing its
// neighbours' within 0.05 mm, and nothing else. The PDF shows what the
// listing says.
#include "support/render_command.h"
#include "support/scratch_dir.h"
#include "tests/paper/ink_check.h"
#include "tests/paper/pdf_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

constexpr double kTolerance = 0.05; // mm
constexpr double kMarkRadius = 1.5; // mm, as the pages draw them

struct Segment {
    bool vertical;
    double at, from, to; // x (vertical) or y, and the extent along the line
    double width;
    std::string level;
};

// A page's grid lines, its marks' centres and its name, read from its listing.
struct Page {
    std::vector<Segment> lines;
    std::vector<listing::Shape> marks;
    std::vector<std::string> names;
};

bool onMark(const listing::Shape &line, const std::vector<listing::Shape> &marks) {
    const double mx = (line.v[0] + line.v[2]) / 2, my = (line.v[1] + line.v[3]) / 2;
    for (const listing::Shape &m : marks)
        if (std::hypot(mx - m.v[0], my - m.v[1]) < 1e-3) return true;
    return false;
}

Page read(const listing::Page &listed, double dx = 0, double dy = 0) {
    Page page;
    for (const listing::Shape &s : listed.of("circle"))
        if (std::abs(s.v[2] - kMarkRadius) < 1e-9) page.marks.push_back(s);
    for (const listing::Shape &t : listed.of("text"))
        page.names.push_back(t.text);
    for (const listing::Shape &l : listed.of("line")) {
        if (onMark(l, page.marks)) continue;
        const bool vertical = std::abs(l.v[0] - l.v[2]) < 1e-9;
        EXPECT_TRUE(vertical || std::abs(l.v[1] - l.v[3]) < 1e-9) << "a slanted line";
        Segment s{vertical,
                  vertical ? l.v[0] + dx : l.v[1] + dy,
                  vertical ? std::min(l.v[1], l.v[3]) + dy : std::min(l.v[0], l.v[2]) + dx,
                  vertical ? std::max(l.v[1], l.v[3]) + dy : std::max(l.v[0], l.v[2]) + dx,
                  l.v[4],
                  l.level};
        page.lines.push_back(s);
    }
    return page;
}

// The marks of a page's bands above and below its window (those that join
// it to its neighbours left and right), or of its bands left and right.
std::vector<listing::Shape> bandMarks(const Page &page, bool aboveAndBelow) {
    const int k = aboveAndBelow ? 1 : 0; // y, or x
    double least = 1e9, most = -1e9;
    for (const listing::Shape &m : page.marks)
        least = std::min(least, m.v[k]), most = std::max(most, m.v[k]);
    std::vector<listing::Shape> out;
    for (const listing::Shape &m : page.marks)
        if (std::abs(m.v[k] - least) < 1e-6 || std::abs(m.v[k] - most) < 1e-6) out.push_back(m);
    return out;
}

// The move that lays page b's marks on page a's, b lying to the right of a
// (or below it) as its name says: the one that brings the most of the
// marks of that join together, and how many.
std::pair<std::pair<double, double>, int> alignment(const Page &a, const Page &b, bool right) {
    const std::vector<listing::Shape> ma = bandMarks(a, right), mb = bandMarks(b, right);
    std::pair<double, double> best{0, 0};
    int most = 0;
    for (const listing::Shape &p0 : ma)
        for (const listing::Shape &q0 : mb) {
            const double dx = p0.v[0] - q0.v[0], dy = p0.v[1] - q0.v[1];
            if ((right ? dx : dy) < 50 || std::abs(right ? dy : dx) > 1) continue;
            int together = 0;
            for (const listing::Shape &p : ma)
                for (const listing::Shape &q : mb)
                    together += std::hypot(p.v[0] - q.v[0] - dx, p.v[1] - q.v[1] - dy) < 1e-6;
            if (together > most) most = together, best = {dx, dy};
        }
    return {best, most};
}

TEST(RenderTile, TheA4PagesPutTogetherShowTheA2GridExactly) {
    ScratchDir dir;
    const QStringList a2{"--paper", "A2", "--cell", "5mm"};
    const QStringList tiled = a2 + QStringList{"--tile", "A4"};
    for (const QStringList &args :
         {tiled + QStringList{"-o", QString::fromStdString(dir / "t.pdf")},
          tiled + QStringList{"-o", QString::fromStdString(dir / "t.txt"), "--format", "geometry"},
          a2 + QStringList{"-o", QString::fromStdString(dir / "a2.txt"), "--format", "geometry"}}) {
        const RenderRun run = runRender(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.err.empty()) << run.err;
    }
    std::string error;
    const std::vector<listing::Page> listed = listing::read(*readBytes(dir / "t.txt"), &error);
    ASSERT_EQ(error, "");
    const listing::Page whole = listing::read(*readBytes(dir / "a2.txt")).at(0);

    // Three rows of three A4 pages, in the PDF as in the listing.
    ASSERT_EQ(listed.size(), 9u);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].width, 210);
        EXPECT_EQ(listed[i].height, 297);
        const QImage picture = pdflines::picture(dir / "t.pdf", static_cast<int>(i + 1), 30);
        ASSERT_FALSE(picture.isNull()) << "page " << i + 1;
        EXPECT_NEAR(picture.width(), 210 / 25.4 * 30, 1);
    }
    EXPECT_TRUE(pdflines::picture(dir / "t.pdf", 10, 30).isNull());
    for (int i : {0, 4, 8}) {
        const QImage picture = pdflines::picture(dir / "t.pdf", i + 1, 150);
        const ink::Report report = ink::check(picture, 150, listed[i], 1.5, 215, 215);
        EXPECT_EQ(report.missed, 0) << "page " << i + 1 << ": " << report.firstMissed;
        EXPECT_EQ(report.stray, 0) << "page " << i + 1 << ": " << report.firstStray;
    }

    // Each page laid on its left and upper neighbours by their marks.
    std::vector<Page> pages;
    for (const listing::Page &p : listed)
        pages.push_back(read(p));
    std::vector<std::pair<double, double>> offset(9); // into page 1's place
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int i = r * 3 + c;
            EXPECT_EQ(pages[i].names,
                      std::vector<std::string>{"row " + std::to_string(r + 1) + ", column " +
                                               std::to_string(c + 1)});
            std::vector<std::pair<double, double>> placed;
            for (const int neighbour : {c > 0 ? i - 1 : -1, r > 0 ? i - 3 : -1}) {
                if (neighbour < 0) continue;
                const auto [move, together] =
                    alignment(pages[neighbour], pages[i], neighbour == i - 1);
                EXPECT_EQ(together, 4) << "page " << i + 1 << " on page " << neighbour + 1;
                placed.push_back(
                    {offset[neighbour].first + move.first, offset[neighbour].second + move.second});
            }
            if (placed.empty()) continue;
            offset[i] = placed[0];
            for (const auto &other : placed) {
                EXPECT_NEAR(other.first, placed[0].first, 1e-6) << "page " << i + 1;
                EXPECT_NEAR(other.second, placed[0].second, 1e-6) << "page " << i + 1;
            }
        }

    // Page 1 on the A2 sheet: its grid's top left corner on the sheet's.
    const Page sheet = read(whole);
    auto corner = [](const std::vector<Segment> &lines, bool vertical) {
        double least = 1e9;
        for (const Segment &s : lines)
            if (s.vertical == vertical) least = std::min(least, s.at);
        return least;
    };
    const double dx = corner(sheet.lines, true) - corner(pages[0].lines, true);
    const double dy = corner(sheet.lines, false) - corner(pages[0].lines, false);
    std::vector<Segment> together;
    for (std::size_t i = 0; i < pages.size(); ++i)
        for (const Segment &s : read(listed[i], offset[i].first + dx, offset[i].second + dy).lines)
            together.push_back(s);

    // Every line of the pages lies on a line of the sheet, as wide...
    for (const Segment &s : together) {
        bool found = false;
        for (const Segment &t : sheet.lines)
            found = found || (t.vertical == s.vertical && std::abs(t.at - s.at) <= kTolerance &&
                              s.from >= t.from - kTolerance && s.to <= t.to + kTolerance &&
                              t.width == s.width && t.level == s.level);
        ASSERT_TRUE(found) << (s.vertical ? "x = " : "y = ") << s.at << " from " << s.from << " to "
                           << s.to << " is on no line of the A2 sheet";
    }
    // ...and every line of the sheet is on the pages whole: the pieces on
    // neighbouring pages continue each other.
    for (const Segment &t : sheet.lines) {
        std::vector<std::pair<double, double>> pieces;
        for (const Segment &s : together)
            if (s.vertical == t.vertical && std::abs(s.at - t.at) <= kTolerance)
                pieces.push_back({s.from, s.to});
        std::sort(pieces.begin(), pieces.end());
        double reached = t.from;
        for (const auto &[from, to] : pieces) {
            if (from > reached + kTolerance) break;
            reached = std::max(reached, to);
        }
        EXPECT_GE(reached, t.to - kTolerance)
            << (t.vertical ? "x = " : "y = ") << t.at << " from " << t.from << " to " << t.to
            << " is shown only to " << reached;
    }
}

} // namespace
