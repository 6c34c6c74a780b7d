/*
 * Each drawing call routed here appends one line: the call's name, then each number after a single
 * space, then a newline. deviceCaps answers the size given at construction and leaves every other
 * index to the base context.
 */
#include "win16/gdi/trace_dc.h"

#include "win16/gdi/dib_rows.h"

#include <charconv>

namespace win16::gdi {

int TraceDc::deviceCaps(int index) const {
    if (index == HORZRES) return width_;
    if (index == VERTRES) return height_;
    return DeviceContext::deviceCaps(index);
}

void TraceDc::number(int value) {
    char digits[12];
    // Twelve characters hold any 32-bit int in decimal with its sign (-2147483648 takes eleven),
    // so to_chars always has room.
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.push_back(' ');
    out_.append(digits, end);
}

void TraceDc::onSelect(const GdiObject &object) {
    out_ += "SelectObject ";
    out_ += object.traceName;
    out_.push_back('\n');
}

void TraceDc::onMoveTo(int x, int y) {
    out_ += "MoveTo";
    number(x);
    number(y);
    out_.push_back('\n');
}

// Only the end point is written; the start is not part of the line.
void TraceDc::line(POINT, POINT to) {
    out_ += "LineTo";
    number(to.x);
    number(to.y);
    out_.push_back('\n');
}

void TraceDc::call(const char *name, int a, int b, int c, int d) {
    out_ += name;
    number(a);
    number(b);
    number(c);
    number(d);
    out_.push_back('\n');
}

void TraceDc::drawEllipse(const RECT &box) {
    call("Ellipse", box.left, box.top, box.right, box.bottom);
}

void TraceDc::fillBox(const RECT &box, COLORREF) {
    call("PatBlt", box.left, box.top, box.right, box.bottom);
}

void TraceDc::putRows(const DibRows &rows) {
    call("SetDIBitsToDevice", rows.x, rows.y, rows.width, rows.rows);
}

} // namespace win16::gdi
