#include "win16/gdi/recording_dc.h"

#include <algorithm>

namespace win16::gdi {

RecordingDc::RecordingDc(int width, int height, int dotsPerInch)
    : width_(width), height_(height), dpi_(dotsPerInch) {}

int RecordingDc::deviceCaps(int index) const {
    switch (index) {
    case HORZRES:
        return width_;
    case VERTRES:
        return height_;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi_;
    case HORZSIZE:
        return width_ * 254 / (dpi_ * 10);
    case VERTSIZE:
        return height_ * 254 / (dpi_ * 10);
    default:
        return DeviceContext::deviceCaps(index);
    }
}

uint16_t RecordingDc::styleIndex(const GdiObject &object) {
    auto same = [&](const GdiObject &o) {
        return o.kind == object.kind && o.style == object.style && o.width == object.width &&
               o.color == object.color;
    };
    auto it = std::find_if(styles_.begin(), styles_.end(), same);
    if (it != styles_.end()) return static_cast<uint16_t>(it - styles_.begin());
    styles_.push_back(object);
    return static_cast<uint16_t>(styles_.size() - 1);
}

void RecordingDc::record(bool ellipse, int a, int b, int c, int d) {
    strokes_.push_back(Stroke{ellipse, styleIndex(pen()), styleIndex(brush()),
                              static_cast<int16_t>(a), static_cast<int16_t>(b),
                              static_cast<int16_t>(c), static_cast<int16_t>(d)});
}

void RecordingDc::line(POINT from, POINT to) {
    record(false, from.x, from.y, to.x, to.y);
}

void RecordingDc::drawEllipse(const RECT &box) {
    record(true, box.left, box.top, box.right, box.bottom);
}

void RecordingDc::replay(DeviceContext &dc, int top, int rows) const {
    for (const Stroke &s : strokes_) {
        const GdiObject &pen = styles_[s.pen];
        // A pen reaches its width beyond the stroke's own rows at most.
        const int reach = std::max(pen.width, 1);
        if (std::max(s.b, s.d) + reach < top || std::min(s.b, s.d) - reach >= top + rows) continue;
        dc.select(0, pen);
        dc.select(0, styles_[s.brush]);
        if (s.ellipse) {
            dc.ellipse(s.a, s.b, s.c, s.d);
        } else {
            dc.moveTo(s.a, s.b);
            dc.lineTo(s.c, s.d);
        }
    }
}

} // namespace win16::gdi
