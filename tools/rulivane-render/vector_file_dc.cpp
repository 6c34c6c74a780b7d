/*
 * Records DrawGraph's strokes on a page of a given size in points and writes them as a single-page
 * PDF or an SVG. Drawing calls only record into the stroke list; finish keeps the visible strokes
 * and passes them to pdfPage and pdf, or to svg. By default the device area is stretched over the
 * whole page; place sets one scale and an offset instead, and placed tells both writers which
 * transform to emit. Strokes are grouped by pen width and colour, and each group is stroked once.
 */
#include "tools/rulivane-render/vector_file_dc.h"

#include "pdf/pdf_file.h"
#include "win16/gdi/visible_strokes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>

namespace render {

using win16::gdi::StrokeList;

VectorFileDc::VectorFileDc(Format format, int width, int height, double pageWidth,
                           double pageHeight)
    : format_(format), width_(width), height_(height), pageWidth_(pageWidth),
      pageHeight_(pageHeight), scaleX_(pageWidth / width), scaleY_(pageHeight / height) {}

void VectorFileDc::place(double points, double left, double top) {
    // One scale for both axes keeps cells square; left and top are in points from the page's top
    // left.
    scaleX_ = scaleY_ = points;
    left_ = left;
    top_ = top;
}

bool VectorFileDc::placed() const {
    // Floats are compared exactly with the defaults, so a place that matches the default scale
    // with no offset counts as unplaced.
    return left_ != 0 || top_ != 0 || scaleX_ != pageWidth_ / width_ ||
           scaleY_ != pageHeight_ / height_;
}

int VectorFileDc::deviceCaps(int index) const {
    switch (index) {
    case HORZRES:
        return width_;
    case VERTRES:
        return height_;
    case LOGPIXELSX:
        // The resolution follows from units per 72 points: 2400 units across a 612-point page
        // report lround(2400*72/612) = 282.
        return static_cast<int>(std::lround(width_ * 72.0 / pageWidth_));
    case LOGPIXELSY:
        return static_cast<int>(std::lround(height_ * 72.0 / pageHeight_));
    default:
        return DeviceContext::deviceCaps(index);
    }
}

void VectorFileDc::line(POINT from, POINT to) {
    if (pen().isNull() || (from.x == to.x && from.y == to.y)) return;
    strokes_.record(pen(), brush(), false, from.x, from.y, to.x, to.y);
}

void VectorFileDc::drawEllipse(const RECT &box) {
    if (pen().isNull() || box.right <= box.left || box.bottom <= box.top) return;
    strokes_.record(pen(), brush(), true, box.left, box.top, box.right, box.bottom);
}

namespace {

using Stroke = StrokeList::Stroke;

// Appends numbers with at most two decimals, no trailing zeros, separated
// by single spaces where the grammar needs them.
class Text {
  public:
    explicit Text(bool svg) : svg_(svg) {}
    Text &num(double v) {
        char text[32];
        // Values are rounded to hundredths first: -0.004 prints 0, 2.25 prints 2.25, 3.999 prints
        // 4 and -0.5 prints -0.5.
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
        // SVG path data needs a space only where two numbers would run together, after a digit or
        // point unless the new number starts with a minus; PDF separates every token except at the
        // start of a line.
        if (svg_ ? (digitBefore && text[0] != '-') : (last != ' ' && last != '\n'))
            out.push_back(' ');
        out.append(text, end);
        return *this;
    }
    Text &op(const char *o) {
        // In SVG an operator is appended as it is, since letters need no separator.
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
    // k is the usual control-point distance for drawing a quarter circle as a cubic Bezier; the
    // path starts at the rightmost point and goes round through the four quarters, relative to the
    // current origin.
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

// The pens' widths and colours, narrowest first.
std::set<std::pair<int, COLORREF>> styles(const StrokeList &list,
                                          const std::vector<Stroke> &strokes) {
    // Pairs sort by width, then colour, so narrower pens stroke first and wider lines are painted
    // over them.
    std::set<std::pair<int, COLORREF>> w;
    for (const Stroke &s : strokes)
        w.insert({list.style(s.pen).width, list.style(s.pen).color});
    return w;
}

std::string hexColor(COLORREF c) {
    char text[8];
    // COLORREF keeps red in its low byte, so bytes are taken low to high for #rrggbb.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(c & 0xFF),
                  static_cast<unsigned>((c >> 8) & 0xFF), static_cast<unsigned>((c >> 16) & 0xFF));
    return text;
}

// An indirect reference to object n.
std::string ref(int n) {
    return std::to_string(n) + " 0 R";
}

std::string format(const char *f, double a, double b = 0, double c = 0, double d = 0) {
    char text[200];
    // Up to four doubles fill the printf conversions in f; a result longer than 199 characters is
    // cut short.
    std::snprintf(text, sizeof text, f, a, b, c, d);
    return text;
}

} // namespace

VectorFileDc::PdfPage VectorFileDc::pdfPage(const std::vector<Stroke> &strokes) const {
    // Line segments that occur often become one shape each, placed by
    // moving the origin from one to the next; the rest are plain paths.
    auto widthOf = [&](const Stroke &s) { return strokes_.style(s.pen).width; };
    auto colorOf = [&](const Stroke &s) { return strokes_.style(s.pen).color; };
    // width, colour, dx, dy
    std::map<std::tuple<int, COLORREF, int, int>, std::vector<const Stroke *>> shapes;
    for (const Stroke &s : strokes)
        if (!s.ellipse) shapes[{widthOf(s), colorOf(s), s.c - s.a, s.d - s.b}].push_back(&s);
    PdfPage page;
    auto &shapeVectors = page.shapes;
    std::set<const Stroke *> drawn;

    Text t(false);
    if (placed())
        t.out +=
            format("%.9g 0 0 %.9g %.9g %.9g cm\n", scaleX_, -scaleY_, left_, pageHeight_ - top_);
    else
        t.num(pageWidth_ / width_)
            .num(0)
            .num(0)
            .num(-pageHeight_ / height_)
            .num(0)
            .num(pageHeight_)
            .op("cm\n");
    // Every cm adds to the one before and none is undone, so ox and oy track the current origin in
    // device units and later coordinates are written relative to it.
    double ox = 0, oy = 0;
    // The starting width and colour are PDF's defaults, 1 and black, so a style equal to them is
    // never written.
    int lineWidth = 1;
    COLORREF lineColor = 0;
    auto useStyle = [&](int w, COLORREF c) {
        if (w != lineWidth) t.num(w).op("w\n");
        if (c != lineColor)
            t.out += format("%.4g %.4g %.4g RG\n", (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                            ((c >> 16) & 0xFF) / 255.0);
        lineWidth = w;
        lineColor = c;
    };
    for (const auto &[key, members] : shapes) {
        // A group needs at least four lines to become a shape; smaller groups are left for the
        // plain paths below.
        if (members.size() < 4) continue;
        const auto [w, color, dx, dy] = key;
        shapeVectors.emplace_back(dx, dy, w);
        const std::string name = "/S" + std::to_string(shapeVectors.size());
        useStyle(w, color);
        // Each member moves the origin to its start point and paints the form /Sn, numbered by its
        // place in page.shapes, the name pdf gives the form.
        for (const Stroke *s : members) {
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
            drawn.insert(s);
        }
    }
    // Ellipses and lines not yet drawn go pen by pen, narrowest first, and each pen's paths are
    // stroked by one S.
    for (const auto &[w, color] : styles(strokes_, strokes)) {
        bool any = false;
        for (const Stroke &s : strokes) {
            if (widthOf(s) != w || colorOf(s) != color || drawn.count(&s)) continue;
            if (!any) useStyle(w, color);
            any = true;
            if (s.ellipse) {
                pdfEllipse(t, s, ox, oy);
            } else {
                t.num(s.a - ox).num(s.b - oy).op("m").num(s.c - ox).num(s.d - oy).op("l\n");
            }
        }
        if (any) t.op("S\n");
    }
    page.content = std::move(t.out);
    return page;
}

std::string VectorFileDc::pdf(const PdfPage &page) const {
    // The page's drawing, then a form of one line for each shape vector.
    pdf::PdfFile file;
    // Object numbers are reserved first so the catalog, the pages tree and the page can refer to
    // each other before their text exists.
    const int catalog = file.reserve(), pages = file.reserve(), pageObject = file.reserve();
    const int contents = file.reserve();
    std::string xobjects;
    for (std::size_t k = 0; k < page.shapes.size(); ++k) {
        const auto [dx, dy, w] = page.shapes[k];
        // Each form is one line from 0,0 to dx,dy, and its box reaches max(8, w) beyond both ends.
        const std::string path = "0 0 m " + std::to_string(dx) + " " + std::to_string(dy) + " l S";
        const double reach = std::max(8, w); // holds the pen's width on either side
        const int form = file.add(
            format("<</Subtype/Form/BBox[%g %g %g %g]", std::min(0, dx) - reach,
                   std::min(0, dy) - reach, std::max(0, dx) + reach, std::max(0, dy) + reach) +
            "/Length " + std::to_string(path.size()) + ">>stream\n" + path + "\nendstream");
        // The form at index k is named /S(k+1), the name pdfPage used for it.
        xobjects += "/S" + std::to_string(k + 1) + " " + ref(form);
    }
    file.set(catalog, "<</Type/Catalog/Pages " + ref(pages) + ">>");
    file.set(pages, "<</Type/Pages/Kids[" + ref(pageObject) + "]/Count 1>>");
    file.set(pageObject, "<</Type/Page/Parent " + ref(pages) +
                             format("/MediaBox[0 0 %g %g]", pageWidth_, pageHeight_) +
                             "/Resources<<" +
                             (xobjects.empty() ? "" : "/XObject<<" + xobjects + ">>") +
                             ">>/Contents " + ref(contents) + ">>");
    const std::string &content = page.content;
    // stream may encode the content; when it returns nothing, the content goes in as a plain
    // stream with its length in bytes.
    file.set(contents, pdf::PdfFile::stream("", content, 9)
                           .value_or("<</Length " + std::to_string(content.size()) + ">>stream\n" +
                                     content + "\nendstream"));
    return file.finish(catalog);
}

std::string VectorFileDc::svg(const std::vector<Stroke> &strokes) const {
    std::string body;
    for (const auto &[w, color] : styles(strokes_, strokes)) {
        Text t(true);
        // ex and ey start at -32768 so that each path's first line opens with M.
        int ex = -32768, ey = -32768; // where the path ends, to join lines
        for (const Stroke &s : strokes) {
            if (strokes_.style(s.pen).width != w || strokes_.style(s.pen).color != color) continue;
            if (s.ellipse) {
                const double rx = (s.c - s.a) / 2.0, ry = (s.d - s.b) / 2.0;
                // An SVG arc that ends where it starts draws nothing, so an ellipse is two half
                // arcs with the large-arc flag set: from its leftmost point across to the
                // rightmost and back.
                t.op("M").num(s.a).num(s.b + ry);
                t.op("a").num(rx).num(ry).op(" 0 1 0").num(2 * rx).op(" 0");
                t.op("a").num(rx).num(ry).op(" 0 1 0").num(-2 * rx).op(" 0");
                // After an ellipse no line end is remembered, so the next line starts with its own
                // M.
                ex = ey = -32768;
                continue;
            }
            // A line that starts where the last one ended carries on the path without a new M.
            if (s.a != ex || s.b != ey) t.op("M").num(s.a).num(s.b);
            // Vertical and horizontal lines use V and H, which need only one coordinate.
            if (s.a == s.c)
                t.op("V").num(s.d);
            else if (s.b == s.d)
                t.op("H").num(s.c);
            else
                t.op("L").num(s.c).num(s.d);
            ex = s.c, ey = s.d;
        }
        // Colour 0, black, takes the group's stroke="#000" rather than its own attribute.
        if (!t.out.empty())
            body += "<path stroke-width=\"" + std::to_string(w) + "\"" +
                    (color ? " stroke=\"" + hexColor(color) + "\"" : "") + " d=\"" + t.out +
                    "\"/>\n";
    }
    std::string header = "<svg xmlns=\"http://www.w3.org/2000/svg\"" +
                         format(" width=\"%gpt\" height=\"%gpt\"", pageWidth_, pageHeight_);
    // The placed viewBox is in device units: the page is pageWidth_/scaleX_ units wide and begins
    // left_/scaleX_ units before unit 0, so the area lies left_ points from the page's left edge.
    if (placed())
        header += format(" viewBox=\"%.9g %.9g %.9g %.9g\">\n", -left_ / scaleX_, -top_ / scaleY_,
                         pageWidth_ / scaleX_, pageHeight_ / scaleY_);
    else
        header += format(" viewBox=\"0 0 %g %g\">\n", width_, height_);
    return header + "<g fill=\"none\" stroke=\"#000\">\n" + body + "</g>\n</svg>\n";
}

std::string VectorFileDc::finish() {
    const std::vector<Stroke> &all = strokes_.strokes();
    // visibleStrokes gets each stroke's place and its pen's width; an empty list skips it.
    const std::vector<Stroke> strokes =
        all.empty() ? all
                    : visibleStrokes(
                          all,
                          [](const Stroke &s) {
                              return win16::gdi::strokePlace(s.ellipse, s.a, s.b, s.c, s.d);
                          },
                          [&](const Stroke &s) { return strokes_.style(s.pen).width; });
    // PDF pages go through pdfPage, which groups shapes, before pdf writes the file; SVG takes the
    // strokes directly.
    return format_ == Format::Pdf ? pdf(pdfPage(strokes)) : svg(strokes);
}

} // namespace render
