#include "paper/write/pdf_content.h"

#include "paper/write/bezier.h"
#include "paper/write/helvetica.h"
#include "paper/write/number.h"
#include "paper/write/repeats.h"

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

    // A run placed `count` times: its body drawn once as form `name`,
    // each copy moved a step further than the one before.
    void place(const std::string &name, const Run &run) {
        paint();
        out_ += "q " + name + " Do\n";
        std::string move = "1 0 0 1 ";
        appendNumber(move, run.step.x, 6);
        move += ' ';
        appendNumber(move, run.step.y, 6);
        move += " cm " + name + " Do\n";
        for (std::size_t k = 1; k < run.count; ++k)
            out_ += move;
        out_ += "Q\n";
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

// Draws runs into content streams: the page's, and a form for each body
// that repeats.
class Drawing {
  public:
    explicit Drawing(const Sheet &sheet) : sheet_(sheet) {}

    // The runs into `content`; the forms it places noted in `places`.
    void draw(const std::vector<Run> &runs, Content &content, std::vector<std::size_t> &places) {
        for (const Run &run : runs) {
            if (run.repeated()) {
                const std::size_t form = formOf(run);
                places.push_back(form);
                content.place(formName(form), run);
                continue;
            }
            const Shape &shape = sheet_.shapes[run.shape];
            content.select(sheet_.penOf(shape));
            std::visit(content, shape.geometry);
        }
    }

    std::vector<PdfForm> forms;

  private:
    // The form of a run's body, drawn where its first copy lies.
    std::size_t formOf(const Run &run) {
        PdfForm form;
        Content content;
        draw(run.body, content, form.places);
        form.content = content.finish();
        Run once = run;
        once.count = 1;
        const Box box = reach(sheet_, once);
        // A little room about the strokes: the box only clips.
        form.box = {box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
        forms.push_back(std::move(form));
        return forms.size() - 1;
    }

    const Sheet &sheet_;
};

} // namespace

std::string formName(std::size_t form) {
    return "/R" + std::to_string(form + 1);
}

PdfPage pdfPage(const Sheet &sheet, double across, double down) {
    PdfPage page;
    // Points per mm, the origin at the top left, y down, stretched about the
    // centre; round ends and joins.
    const double k = 72 / 25.4, cx = sheet.width / 2, cy = sheet.height / 2;
    for (double v : {k * across, 0.0, 0.0, -k * down, k * cx * (1 - across),
                     k * (sheet.height - cy * (1 - down))}) {
        appendNumber(page.content, v, 6);
        page.content += ' ';
    }
    page.content += "cm\n1 J 1 j\n";
    Drawing drawing(sheet);
    Content content;
    drawing.draw(repeats(sheet), content, page.places);
    page.usesFont = content.usesFont;
    page.content += content.finish();
    page.forms = std::move(drawing.forms);
    return page;
}

} // namespace paper
