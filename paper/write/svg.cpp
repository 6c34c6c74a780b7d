#include "paper/write/svg.h"

#include "paper/write/helvetica.h"
#include "paper/write/number.h"
#include "paper/write/repeats.h"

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
    Writer(const Sheet &sheet, std::string &out) : sheet_(sheet), out_(out) {}

    void write(const std::vector<Run> &runs) {
        for (const Run &run : runs) {
            if (run.repeated()) {
                place(run);
                continue;
            }
            const Shape &shape = sheet_.shapes[run.shape];
            select(sheet_.penOf(shape));
            std::visit(*this, shape.geometry);
        }
    }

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
    // A run's body drawn once, as a group of its own styles, and used again
    // for each further copy, a step further on: a block of about the
    // square root of the copies is the body and uses of it, and the block
    // is used in turn, so that a row of n copies takes some 2 sqrt(n) uses
    // (viewers follow a use of a use; Qt's stops following deeper chains
    // of uses, as groups that double each time would need).
    void place(const Run &run) {
        close();
        if (depth_ >= kDeepest) {
            // Viewers follow only so many uses of uses (Qt draws nothing
            // beyond four when there are many): the copies of a run this
            // deep are written out, each moved by its step.
            for (std::size_t k = 0; k < run.count; ++k) {
                const double x = static_cast<double>(k) * run.step.x;
                const double y = static_cast<double>(k) * run.step.y;
                if (k) out_ += "<g transform=\"translate(" + number(x) + ' ' + number(y) + ")\">\n";
                write(run.body);
                close();
                if (k) out_ += "</g>\n";
            }
            return;
        }
        const std::string id = "r" + std::to_string(++groups_), block = id + "b";
        auto use = [&](const std::string &name, std::size_t at) {
            const double x = static_cast<double>(at) * run.step.x;
            const double y = static_cast<double>(at) * run.step.y;
            out_ += "<use xlink:href=\"#" + name + '"';
            if (number(x) != "0") out_ += " x=\"" + number(x) + '"';
            if (number(y) != "0") out_ += " y=\"" + number(y) + '"';
            out_ += "/>\n";
        };
        std::size_t size = 1;
        while (size * size < run.count)
            ++size;
        const bool blocks = size > 1 && run.count >= 2 * size;
        if (blocks) out_ += "<g id=\"" + block + "\">\n";
        out_ += "<g id=\"" + id + "\">\n";
        ++depth_;
        write(run.body);
        --depth_;
        close();
        out_ += "</g>\n";
        std::size_t done = 1;
        for (; done < (blocks ? size : run.count); ++done)
            use(id, done);
        if (!blocks) return;
        out_ += "</g>\n";
        for (; done + size <= run.count; done += size)
            use(block, done);
        for (; done < run.count; ++done)
            use(id, done);
    }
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

    const Sheet &sheet_;
    std::string &out_;
    const Pen *pen_ = nullptr;
    bool group_ = false, path_ = false;
    int groups_ = 0; // bodies placed so far
    // Runs placed within each other here, and the most whose copies are
    // uses: each takes two levels of uses of uses (a block of uses, and
    // the uses in it), and viewers follow four.
    int depth_ = 0;
    static constexpr int kDeepest = 2;
};

} // namespace

std::string svg(const Sheet &sheet) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
                      number(sheet.width) + "mm\" height=\"" + number(sheet.height) +
                      "mm\" viewBox=\"0 0 " + number(sheet.width) + " " + number(sheet.height) +
                      "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
                      "<g fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\" "
                      "font-family=\"Helvetica, Arial, sans-serif\" text-anchor=\"middle\">\n";
    Writer writer(sheet, out);
    writer.write(repeats(sheet));
    writer.close();
    return out + "</g>\n</svg>\n";
}

} // namespace paper
