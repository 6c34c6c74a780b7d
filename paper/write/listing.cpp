/*
 * Writes each listed page as a "page" line followed by one line per shape. A Lister visitor turns
 * each geometry into its keyword, its coordinates and its pen's properties.
 */
#include "paper/write/listing.h"

#include "paper/write/number.h"

namespace paper {

namespace {

struct Lister {
    std::string &out;
    const Pen &pen;
    // Every number goes out after a space with at most four decimals, so a circle reads "circle 10
    // 20 5 0.3" followed by its level name.
    Lister &operator<<(double v) {
        out += ' ';
        appendNumber(out, v);
        return *this;
    }
    void stroke() {
        *this << pen.width;
        out += ' ';
        out += levelName(pen.level);
        if (!pen.dash.empty()) {
            out += " dash";
            for (double d : pen.dash)
                *this << d;
        }
        out += '\n';
    }
    void operator()(const Line &l) {
        out += "line";
        *this << l.a.x << l.a.y << l.b.x << l.b.y;
        stroke();
    }
    void operator()(const Circle &c) {
        out += "circle";
        *this << c.centre.x << c.centre.y << c.radius;
        stroke();
    }
    void operator()(const Arc &a) {
        out += "arc";
        *this << a.centre.x << a.centre.y << a.radius << a.start << a.sweep;
        stroke();
    }
    // A dot carries no stroke width or dash, only its level.
    void operator()(const Dot &d) {
        out += "dot";
        *this << d.centre.x << d.centre.y << d.diameter;
        out += ' ';
        out += levelName(pen.level);
        out += '\n';
    }
    // Text carries no pen at all.
    void operator()(const Text &t) {
        out += "text";
        *this << t.centre.x << t.centre.y << t.size;
        out += ' ';
        // One line a shape: line breaks in the text become spaces.
        for (char c : t.text)
            out += c == '\n' || c == '\r' ? ' ' : c;
        out += '\n';
    }
};

} // namespace

std::string listing(const Document &document) {
    std::size_t shapes = 0;
    // A sheet listed on several pages counts once per page, as it is written once per page.
    for (std::size_t page : document.pages)
        shapes += document.sheets[page].shapes.size();
    // The limit is checked before any output is built.
    if (shapes > 2 * kMostShapes)
        throw Error("the listing would hold more than two million shapes: take fewer pages");
    std::string out;
    for (std::size_t page : document.pages) {
        const Sheet &sheet = document.sheets[page];
        out += "page";
        // A default Pen only fills the reference, since the page line prints no stroke.
        Lister{out, Pen{}} << sheet.width << sheet.height;
        out += '\n';
        for (const Shape &shape : sheet.shapes)
            std::visit(Lister{out, sheet.penOf(shape)}, shape.geometry);
    }
    return out;
}

} // namespace paper
