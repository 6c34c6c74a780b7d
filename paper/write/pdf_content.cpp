#include "paper/write/pdf_content.h"

#include "paper/write/bezier.h"
#include "paper/write/helvetica.h"
#include "paper/write/number.h"

#include <optional>

namespace paper {

namespace {

class Content {
  public:
    void operator()(const Line &l) {
        stroking(*pen_);
        move(l.a);
        point(l.b);
        op("l");
    }
    void operator()(const Circle &c) {
        stroking(*pen_);
        curve(c.centre, c.radius, 0, 360);
        op("h");
    }
    void operator()(const Arc &a) {
        stroking(*pen_);
        curve(a.centre, a.radius, a.start, a.sweep);
    }
    void operator()(const Dot &d) {
        // A line of no length with round ends, as wide as the dot: a disc
        // drawn by the viewer itself.
        Pen dot;
        dot.width = d.diameter;
        dot.color = pen_->color;
        stroking(dot);
        move(d.centre);
        point(d.centre);
        op("l");
    }
    void operator()(const Text &t) {
        paint();
        const std::string text = winAnsi(t.text);
        const double left = t.centre.x - helveticaWidth(text) * t.size / 2;
        const double baseline = t.centre.y + kCapHeight * t.size / 2;
        fillColor();
        out_ += "BT/F1 1 Tf ";
        // The page's y runs down: the text matrix turns the glyphs upright.
        for (double v : {t.size, 0.0, 0.0, -t.size, left, baseline}) {
            appendNumber(out_, v);
            out_ += ' ';
        }
        out_ += "Tm(";
        for (char c : text) {
            if (c == '(' || c == ')' || c == '\\') out_ += '\\';
            out_ += c;
        }
        out_ += ")Tj ET\n";
        usesFont = true;
    }

    void select(const Pen &pen) { pen_ = &pen; }
    void paint() {
        if (mode_ == Mode::Stroke) op("S");
        mode_ = Mode::None;
    }
    std::string finish() {
        paint();
        return std::move(out_);
    }

    bool usesFont = false;

  private:
    enum class Mode { None, Stroke };

    void op(const char *o) {
        out_ += o;
        out_ += '\n';
    }
    void num(double v) {
        appendNumber(out_, v);
        out_ += ' ';
    }
    void point(Point p) {
        num(p.x);
        num(p.y);
    }
    void move(Point p) {
        point(p);
        op("m");
    }
    void curve(Point centre, double radius, double start, double sweep) {
        Point first;
        const auto curves = arcCurves(centre, radius, start, sweep, first);
        move(first);
        for (const Cubic &c : curves) {
            point(c.c1);
            point(c.c2);
            point(c.end);
            op("c");
        }
    }
    static std::string rgb(Rgb c) {
        std::string text;
        for (std::uint8_t v : {c.r, c.g, c.b}) {
            appendNumber(text, v / 255.0, 3);
            text += ' ';
        }
        return text;
    }
    void fillColor() {
        if (fill_ != pen_->color) out_ += rgb(pen_->color) + "rg\n";
        fill_ = pen_->color;
    }
    // Starts or goes on with a path stroked in the pen's width, colour and dash.
    void stroking(const Pen &pen) {
        if (mode_ == Mode::Stroke && stroke_ && *stroke_ == pen) return;
        paint();
        if (!stroke_ || stroke_->width != pen.width) {
            num(pen.width);
            op("w");
        }
        if (!stroke_ || stroke_->color != pen.color) out_ += rgb(pen.color) + "RG\n";
        if (!stroke_ || stroke_->dash != pen.dash) {
            out_ += '[';
            for (double d : pen.dash)
                num(d);
            out_ += "]0 d\n";
        }
        stroke_ = pen;
        mode_ = Mode::Stroke;
    }

    const Pen *pen_ = nullptr;
    std::string out_;
    Mode mode_ = Mode::None;
    std::optional<Pen> stroke_;
    Rgb fill_; // black, as a page starts
};

} // namespace

std::string pdfContent(const Sheet &sheet, bool &usesFont, double across, double down) {
    Content content;
    std::string head;
    // Points per mm, the origin at the top left, y down, stretched about the
    // centre; round ends and joins.
    const double k = 72 / 25.4, cx = sheet.width / 2, cy = sheet.height / 2;
    for (double v : {k * across, 0.0, 0.0, -k * down, k * cx * (1 - across),
                     k * (sheet.height - cy * (1 - down))}) {
        appendNumber(head, v, 6);
        head += ' ';
    }
    head += "cm\n1 J 1 j\n";
    for (const Shape &shape : sheet.shapes) {
        content.select(sheet.penOf(shape));
        std::visit(content, shape.geometry);
    }
    usesFont = content.usesFont;
    return head + content.finish();
}

} // namespace paper
