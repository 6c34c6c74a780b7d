// The geometry listing read back as the tests see it: the shapes of each
// page in millimetres, parsed from the text alone.
#pragma once

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace listing {

struct Shape {
    std::string type;         // line, circle, arc, dot, text
    std::vector<double> v;    // its numbers in the listing's order
    std::string level, text;  // the level of a line, circle, arc or dot; a text's words
    std::vector<double> dash; // a dashed stroke's pattern
};

struct Page {
    double width = 0, height = 0;
    std::vector<Shape> shapes;
    std::vector<Shape> of(const std::string &type) const {
        std::vector<Shape> out;
        for (const Shape &s : shapes)
            if (s.type == type) out.push_back(s);
        return out;
    }
};

// Pages in order; a line the format does not know is an error in `error`.
inline std::vector<Page> read(const std::string &text, std::string *error = nullptr) {
    std::vector<Page> pages;
    std::istringstream lines(text);
    std::string line;
    auto numbers = [](std::istringstream &in, int n) {
        std::vector<double> v(static_cast<std::size_t>(n));
        for (double &x : v)
            in >> x;
        return v;
    };
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        Shape s;
        in >> s.type;
        if (s.type == "page") {
            Page p;
            in >> p.width >> p.height;
            pages.push_back(p);
            continue;
        }
        const int count = s.type == "line"     ? 5
                          : s.type == "circle" ? 4
                          : s.type == "arc"    ? 6
                          : s.type == "dot"    ? 3
                          : s.type == "text"   ? 3
                                               : -1;
        if (count < 0 || pages.empty()) {
            if (error) *error += "unexpected line: " + line + "\n";
            continue;
        }
        s.v = numbers(in, count);
        if (s.type == "text") {
            std::getline(in >> std::ws, s.text);
        } else {
            in >> s.level;
            std::string word;
            if (in >> word && word == "dash") {
                double d;
                while (in >> d)
                    s.dash.push_back(d);
            }
        }
        if (in.fail() && !in.eof() && error) *error += "bad line: " + line + "\n";
        pages.back().shapes.push_back(s);
    }
    return pages;
}

} // namespace listing
