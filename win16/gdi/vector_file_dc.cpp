/*
 * Lines and ellipse outlines drawn with a non-null pen are kept as strokes. finish() then drops
 * strokes hidden under wider ones at the same place and writes the rest as PDF or SVG. Both
 * writers group strokes into one path per pen width, in ascending width. The PDF writer also turns
 * each width-and-vector pair met at least four times into a reusable form, drawn by moving the
 * origin. Text builds the token stream under either grammar's spacing rules.
 */
#include "win16/gdi/vector_file_dc.h"

#include "win16/gdi/visible_strokes.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

namespace win16::gdi {

VectorFileDc::VectorFileDc(Format format, int width, int height, double pageWidth,
                           double pageHeight)
    : format_(format), width_(width), height_(height), pageWidth_(pageWidth),
      pageHeight_(pageHeight) {}

int VectorFileDc::deviceCaps(int index) const {
    switch (index) {
    case HORZRES:
        return width_;
    case VERTRES:
        return height_;
    case LOGPIXELSX:
        // Dots per inch from device units per point: 1440 units across a 720-point page give 1440
        // * 72 / 720 = 144.
        return static_cast<int>(std::lround(width_ * 72.0 / pageWidth_));
    case LOGPIXELSY:
        return static_cast<int>(std::lround(height_ * 72.0 / pageHeight_));
    default:
        return DeviceContext::deviceCaps(index);
    }
}

void VectorFileDc::line(POINT from, POINT to) {
    // Zero-length lines and anything drawn with a null pen leave no mark, so they are not kept;
    // empty ellipse boxes below are dropped the same way.
    if (pen().isNull() || (from.x == to.x && from.y == to.y)) return;
    strokes_.push_back({false, pen().width, from.x, from.y, to.x, to.y});
}

void VectorFileDc::drawEllipse(const RECT &box) {
    if (pen().isNull() || box.right <= box.left || box.bottom <= box.top) return;
    strokes_.push_back({true, pen().width, box.left, box.top, box.right, box.bottom});
}

namespace {

using Stroke = VectorFileDc::Stroke;

// Appends numbers with at most two decimals, no trailing zeros, separated
// by single spaces where the grammar needs them.
class Text {
  public:
    explicit Text(bool svg) : svg_(svg) {}
    Text &num(double v) {
        char text[32];
        // Rounds to hundredths first: -3.456 gives -346 and prints -3.46, 2.5 prints 2.5, 2.0
        // prints 2, and -0.004 rounds to 0 and prints 0 without a sign.
        long hundredths = std::lround(v * 100.0);
        char *end = text;
        if (hundredths < 0) {
            *end++ = '-';
            hundredths = -hundredths;
        }
        end = std::to_chars(end, text + sizeof text, hundredths / 100).ptr;
        if (long frac = hundredths % 100) {
            *end++ = '.';
            *end++ = static_cast<char>('0' + frac / 10);
            if (frac % 10) *end++ = static_cast<char>('0' + frac % 10);
        }
        const char last = out.empty() ? ' ' : out.back();
        const bool digitBefore = std::isdigit(static_cast<unsigned char>(last)) || last == '.';
        // SVG needs a space only between two numbers, and none before a minus sign, which itself
        // ends the previous number. PDF separates every token by a space except at the start of
        // the output or of a line.
        if (svg_ ? (digitBefore && text[0] != '-') : (last != ' ' && last != '\n'))
            out.push_back(' ');
        out.append(text, end);
        return *this;
    }
    Text &op(const char *o) {
        // In SVG, operators follow numbers directly, so arguments such as " 0 1 0" carry their own
        // spaces.
        if (!svg_ && !out.empty() && out.back() != '\n') out.push_back(' ');
        out += o;
        return *this;
    }
    std::string out;

  private:
    bool svg_;
};

// The four cubic Bezier quarters of an ellipse, relative to (ox, oy).
void pdfEllipse(Text &t, const Stroke &s, double ox, double oy) {
    const double rx = (s.c - s.a) / 2.0, ry = (s.d - s.b) / 2.0;
    // k is the usual ratio for approximating a quarter ellipse with one cubic. The path starts at
    // (cx + rx, cy), and each row of q holds two control points and the end of the next quarter.
    const double cx = s.a + rx - ox, cy = s.b + ry - oy, k = 0.5522847498;
    t.num(cx + rx).num(cy).op("m");
    const double q[4][6] = {
        {cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry},
        {cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy},
        {cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry},
        {cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy},
    };
    for (const auto &c : q) {
        for (double v : c)
            t.num(v);
        t.op("c");
    }
    t.out += '\n';
}

std::set<int> widths(const std::vector<Stroke> &strokes) {
    std::set<int> w;
    for (const Stroke &s : strokes)
        w.insert(s.width);
    return w;
}

std::string deflate(const std::string &data) {
    // compressBound is the largest size deflate can produce; compress2 sets size to the bytes it
    // actually wrote, at level 9, the strongest.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(data.data()), static_cast<uLong>(data.size()), 9);
    out.resize(size);
    return out;
}

std::string format(const char *f, double a, double b = 0, double c = 0, double d = 0) {
    char text[200];
    std::snprintf(text, sizeof text, f, a, b, c, d);
    return text;
}

} // namespace

std::string VectorFileDc::pdf(const std::vector<Stroke> &strokes) const {
    // Line segments that occur often become one shape each, placed by
    // moving the origin from one to the next; the rest are plain paths.
    std::map<std::tuple<int, int, int>, std::vector<const Stroke *>> shapes; // width, dx, dy
    // Only lines are grouped; the key is width plus the vector from start to end, so segments that
    // differ only in position share a shape.
    for (const Stroke &s : strokes)
        if (!s.ellipse) shapes[{s.width, s.c - s.a, s.d - s.b}].push_back(&s);
    std::vector<std::pair<int, int>> shapeVectors;
    std::set<const Stroke *> placed;

    Text t(false);
    // The first cm maps device units to points and flips y: with 1000 units across 500 points and
    // 400 units down 200 points, (x, y) lands at (0.5x, 200 - 0.5y).
    t.num(pageWidth_ / width_)
        .num(0)
        .num(0)
        .num(-pageHeight_ / height_)
        .num(0)
        .num(pageHeight_)
        .op("cm\n");
    // cm operators accumulate, so ox, oy track the moved origin, and every later coordinate, plain
    // paths included, is written relative to it.
    double ox = 0, oy = 0;
    // 1 is PDF's initial line width, so w is written only when the width changes.
    int lineWidth = 1;
    auto useWidth = [&](int w) {
        if (w != lineWidth) t.num(w).op("w\n");
        lineWidth = w;
    };
    for (const auto &[key, members] : shapes) {
        // Segments met fewer than four times stay plain paths.
        if (members.size() < 4) continue;
        const auto [w, dx, dy] = key;
        shapeVectors.emplace_back(dx, dy);
        const std::string name = "/S" + std::to_string(shapeVectors.size());
        useWidth(w);
        for (const Stroke *s : members) {
            // Each placement translates by the step from the previous origin, so the accumulated
            // translation equals the stroke's start point.
            t.num(1)
                .num(0)
                .num(0)
                .num(1)
                .num(s->a - ox)
                .num(s->b - oy)
                .op("cm")
                .op(name.c_str())
                .op("Do\n");
            ox = s->a, oy = s->b;
            placed.insert(s);
        }
    }
    for (int w : widths(strokes)) {
        bool any = false;
        for (const Stroke &s : strokes) {
            // Strokes already placed as shapes are skipped; all remaining strokes of one width
            // share one path, stroked once by S.
            if (s.width != w || placed.count(&s)) continue;
            if (!any) useWidth(w);
            any = true;
            if (s.ellipse) {
                pdfEllipse(t, s, ox, oy);
            } else {
                t.num(s.a - ox).num(s.b - oy).op("m").num(s.c - ox).num(s.d - oy).op("l\n");
            }
        }
        if (any) t.op("S\n");
    }
    const std::string stream = deflate(t.out);

    std::string file = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    auto object = [&](const std::string &text) {
        offsets.push_back(file.size());
        file += std::to_string(offsets.size()) + " 0 obj" + text + "endobj\n";
    };
    std::string xobjects;
    for (std::size_t k = 0; k < shapeVectors.size(); ++k)
        xobjects += "/S" + std::to_string(k + 1) + " " + std::to_string(k + 5) + " 0 R";
    object("<</Type/Catalog/Pages 2 0 R>>");
    object("<</Type/Pages/Kids[3 0 R]/Count 1>>");
    object(format("<</Type/Page/Parent 2 0 R/MediaBox[0 0 %g %g]", pageWidth_, pageHeight_) +
           "/Resources<<" + (xobjects.empty() ? "" : "/XObject<<" + xobjects + ">>") +
           ">>/Contents 4 0 R>>");
    object("<</Length " + std::to_string(stream.size()) + "/Filter/FlateDecode>>stream\n" + stream +
           "\nendstream\n");
    for (const auto &[dx, dy] : shapeVectors) {
        const std::string path = "0 0 m " + std::to_string(dx) + " " + std::to_string(dy) + " l S";
        // A form is clipped to its BBox, so the box reaches 8 units past the segment on every side
        // to leave room for the stroke.
        object(format("<</Subtype/Form/BBox[%g %g %g %g]", std::min(0, dx) - 8.0,
                      std::min(0, dy) - 8.0, std::max(0, dx) + 8.0, std::max(0, dy) + 8.0) +
               "/Length " + std::to_string(path.size()) + ">>stream\n" + path + "\nendstream\n");
    }
    const std::size_t xref = file.size();
    // Entry 0 heads the free list; each object's entry gives its byte offset in ten fixed-width
    // digits.
    file += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        file += entry;
    }
    file += "trailer<</Size " + std::to_string(offsets.size() + 1) + "/Root 1 0 R>>\nstartxref\n" +
            std::to_string(xref) + "\n%%EOF\n";
    return file;
}

std::string VectorFileDc::svg(const std::vector<Stroke> &strokes) const {
    std::string body;
    for (int w : widths(strokes)) {
        Text t(true);
        int ex = -32768, ey = -32768; // where the path ends, to join lines
        for (const Stroke &s : strokes) {
            if (s.width != w) continue;
            if (s.ellipse) {
                const double rx = (s.c - s.a) / 2.0, ry = (s.d - s.b) / 2.0;
                t.op("M").num(s.a).num(s.b + ry);
                // An ellipse is two half arcs, from its left point to its right point and back,
                // since an arc whose start and end coincide draws nothing.
                t.op("a").num(rx).num(ry).op(" 0 1 0").num(2 * rx).op(" 0");
                t.op("a").num(rx).num(ry).op(" 0 1 0").num(-2 * rx).op(" 0");
                ex = ey = -32768;
                continue;
            }
            // A line that starts where the last one ended continues the path without M; vertical
            // and horizontal lines use the shorter V and H.
            if (s.a != ex || s.b != ey) t.op("M").num(s.a).num(s.b);
            if (s.a == s.c)
                t.op("V").num(s.d);
            else if (s.b == s.d)
                t.op("H").num(s.c);
            else
                t.op("L").num(s.c).num(s.d);
            ex = s.c, ey = s.d;
        }
        if (!t.out.empty())
            body += "<path stroke-width=\"" + std::to_string(w) + "\" d=\"" + t.out + "\"/>\n";
    }
    // viewBox is in device units and width and height are in points, so the viewer scales one to
    // the other.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\"" +
           format(" width=\"%gpt\" height=\"%gpt\" viewBox=\"0 0 %g %g\">\n", pageWidth_,
                  pageHeight_, width_, height_) +
           "<g fill=\"none\" stroke=\"#000\">\n" + body + "</g>\n</svg>\n";
}

std::string VectorFileDc::finish() {
    // strokePlace gives a line and its reverse the same key, so at each place only the first
    // stroke of the widest width survives, in drawing order. An empty list passes through as it
    // is.
    const std::vector<Stroke> strokes =
        strokes_.empty()
            ? strokes_
            : visibleStrokes(
                  strokes_,
                  [](const Stroke &s) { return strokePlace(s.ellipse, s.a, s.b, s.c, s.d); },
                  [](const Stroke &s) { return s.width; });
    return format_ == Format::Pdf ? pdf(strokes) : svg(strokes);
}

} // namespace win16::gdi
