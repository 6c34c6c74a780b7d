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

void TraceDc::line(POINT, POINT to) {
    out_ += "LineTo";
    number(to.x);
    number(to.y);
    out_.push_back('\n');
}

void TraceDc::drawEllipse(const RECT &box) {
    out_ += "Ellipse";
    number(box.left);
    number(box.top);
    number(box.right);
    number(box.bottom);
    out_.push_back('\n');
}

} // namespace win16::gdi

namespace win16::gdi {

void TraceDc::fillBox(const RECT &box, COLORREF) {
    out_ += "PatBlt";
    number(box.left);
    number(box.top);
    number(box.right);
    number(box.bottom);
    out_.push_back('\n');
}

void TraceDc::putRows(const DibRows &rows) {
    out_ += "SetDIBitsToDevice";
    number(rows.x);
    number(rows.y);
    number(rows.width);
    number(rows.rows);
    out_.push_back('\n');
}

} // namespace win16::gdi
