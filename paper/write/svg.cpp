#include "paper/write/svg.h"

#include "paper/write/helvetica.h"
#include "paper/write/number.h"

#include <cmath>
#include <cstdio>

namespace paper {

namespace {

std::string hex(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string escaped(const std::string &text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

class Writer {
  public:
    explicit Writer(std::string &out) : out_(out) {}

    // Shapes of one pen in a row share a group; lines of it one path.
    void select(const Pen &pen) {
        if (pen_ && *pen_ == pen) return;
        close();
        pen_ = &pen;
    }
    void operator()(const Line &l) {
        stroked();
        if (!path_) {
            out_ += "<path d=\"";
            path_ = true;
        }
        out_ += 'M';
        pair(l.a);
        out_ += 'L';
        pair(l.b);
    }
    void operator()(const Circle &c) {
        // Two half arcs from angle 0 counter-clockwise, so that a dash
        // starts where it does in the other formats.
        Arc half{c.centre, c.radius, 0, 180};
        arcPath(half, true);
    }
    void operator()(const Arc &a) { arcPath(a, false); }
    void operator()(const Dot &d) {
        endPath();
        endGroup();
        out_ += "<circle cx=\"" + number(d.centre.x) + "\" cy=\"" + number(d.centre.y) + "\" r=\"" +
                number(d.diameter / 2) + "\" fill=\"" + hex(pen_->color) + "\"/>\n";
    }
    void operator()(const Text &t) {
        endPath();
        endGroup();
        out_ += "<text x=\"" + number(t.centre.x) + "\" y=\"" +
                number(t.centre.y + kCapHeight * t.size / 2) + "\" font-size=\"" + number(t.size) +
                "\" fill=\"" + hex(pen_->color) + "\">" + escaped(t.text) + "</text>\n";
    }
    void close() {
        endPath();
        endGroup();
    }

  private:
    void pair(Point p) {
        appendNumber(out_, p.x);
        out_ += ' ';
        appendNumber(out_, p.y);
    }
    void stroked() {
        if (group_) return;
        out_ +=
            "<g stroke=\"" + hex(pen_->color) + "\" stroke-width=\"" + number(pen_->width) + "\"";
        if (!pen_->dash.empty()) {
            out_ += " stroke-dasharray=\"";
            for (std::size_t i = 0; i < pen_->dash.size(); ++i)
                out_ += (i ? " " : "") + number(pen_->dash[i]);
            out_ += "\"";
        }
        out_ += ">\n";
        group_ = true;
    }
    void endPath() {
        if (path_) out_ += "\"/>\n";
        path_ = false;
    }
    void endGroup() {
        if (group_) out_ += "</g>\n";
        group_ = false;
    }
    // An arc as its own path (a dash starts anew at each); a circle as two
    // halves. Sweep flag 0: counter-clockwise as seen.
    void arcPath(Arc a, bool circle) {
        endPath();
        stroked();
        const double pi = 3.14159265358979323846;
        auto at = [&](double degrees) {
            const double r = degrees * pi / 180;
            return Point{a.centre.x + a.radius * std::cos(r), a.centre.y - a.radius * std::sin(r)};
        };
        const double sweep = std::fabs(a.sweep) >= 360 ? (a.sweep < 0 ? -360 : 360) : a.sweep;
        const int halves = circle || std::fabs(sweep) > 180 ? 2 : 1;
        out_ += "<path d=\"M";
        pair(at(a.start));
        const double step = circle ? 180 : sweep / halves;
        for (int i = 1; i <= halves; ++i) {
            out_ += 'A' + number(a.radius) + ' ' + number(a.radius) + " 0 0 " +
                    (step > 0 ? "0 " : "1 ");
            pair(at(a.start + i * step));
        }
        out_ += circle ? "Z\"/>\n" : "\"/>\n";
    }

    std::string &out_;
    const Pen *pen_ = nullptr;
    bool group_ = false, path_ = false;
};

} // namespace

std::string svg(const Sheet &sheet) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                      number(sheet.width) + "mm\" height=\"" + number(sheet.height) +
                      "mm\" viewBox=\"0 0 " + number(sheet.width) + " " + number(sheet.height) +
                      "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
                      "<g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\" "
                      "font-family=\"Helvetica, Arial, sans-serif\" text-anchor=\"middle\">\n";
    Writer writer(out);
    for (const Shape &shape : sheet.shapes) {
        writer.select(sheet.penOf(shape));
        std::visit(writer, shape.geometry);
    }
    writer.close();
    return out + "</g>\n</svg>\n";
}

} // namespace paper
