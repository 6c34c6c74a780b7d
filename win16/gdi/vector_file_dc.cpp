#include "win16/gdi/vector_file_dc.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cctype>
#include <cstdio>
#include <vector>

namespace win16::gdi {

VectorFileDc::VectorFileDc(Format format, int width, int height, double pageWidth,
                           double pageHeight)
    : format_(format), width_(width), height_(height), pageWidth_(pageWidth),
      pageHeight_(pageHeight) {}

int VectorFileDc::deviceCaps(int index) const {
    switch (index) {
    case HORZRES:
        return width_;
    case VERTRES:
        return height_;
    case LOGPIXELSX:
        return static_cast<int>(std::lround(width_ * 72.0 / pageWidth_));
    case LOGPIXELSY:
        return static_cast<int>(std::lround(height_ * 72.0 / pageHeight_));
    default:
        return DeviceContext::deviceCaps(index);
    }
}

// Numbers with at most two decimals and no trailing zeros.
void VectorFileDc::num(double v) {
    char text[32];
    long hundredths = std::lround(v * 100.0);
    auto end = text;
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
    if (!path_.empty() && path_.back() != ' ' && path_.back() != '\n' &&
        (format_ == Format::Pdf || (text[0] != '-' && std::isdigit(path_.back()))))
        path_.push_back(' ');
    path_.append(text, end);
}

void VectorFileDc::usePen() {
    if (pen().width != pathWidth_ && !path_.empty()) flushPath();
    pathWidth_ = pen().width;
}

void VectorFileDc::flushPath() {
    if (path_.empty()) return;
    char head[64];
    if (format_ == Format::Pdf) {
        std::snprintf(head, sizeof head, "%d w\n", pathWidth_);
        body_ += head;
        body_ += path_;
        body_ += "S\n";
    } else {
        std::snprintf(head, sizeof head, "<path stroke-width=\"%d\" d=\"", pathWidth_);
        body_ += head;
        body_ += path_;
        body_ += "\"/>\n";
    }
    path_.clear();
    pathEnd_ = {-32768, -32768};
}

void VectorFileDc::line(POINT from, POINT to) {
    if (pen().isNull() || (from.x == to.x && from.y == to.y)) return;
    usePen();
    if (format_ == Format::Pdf) {
        if (from.x != pathEnd_.x || from.y != pathEnd_.y) {
            num(from.x), num(from.y);
            path_ += " m";
        }
        num(to.x), num(to.y);
        path_ += " l\n";
    } else {
        if (from.x != pathEnd_.x || from.y != pathEnd_.y) {
            path_ += 'M';
            num(from.x), num(from.y);
        }
        if (from.x == to.x) {
            path_ += 'V';
            num(to.y);
        } else if (from.y == to.y) {
            path_ += 'H';
            num(to.x);
        } else {
            path_ += 'L';
            num(to.x), num(to.y);
        }
    }
    pathEnd_ = to;
}

void VectorFileDc::drawEllipse(const RECT &box) {
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    if (pen().isNull() || rx <= 0 || ry <= 0) return;
    const double cx = box.left + rx, cy = box.top + ry;
    usePen();
    if (format_ == Format::Pdf) {
        // Four cubic Bezier quarters.
        const double k = 0.5522847498;
        num(cx + rx), num(cy);
        path_ += " m";
        const double q[4][6] = {
            {cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry},
            {cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy},
            {cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry},
            {cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy},
        };
        for (const auto &c : q) {
            for (double v : c)
                num(v);
            path_ += " c";
        }
        path_ += '\n';
    } else {
        path_ += 'M';
        num(cx - rx), num(cy);
        for (int half = 0; half < 2; ++half) {
            path_ += 'a';
            num(rx), num(ry);
            path_ += " 0 1 0";
            num(half ? -2 * rx : 2 * rx);
            path_ += " 0";
        }
    }
    pathEnd_ = {-32768, -32768};
}

namespace {

std::string deflate(const std::string &data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(data.data()), static_cast<uLong>(data.size()), 9);
    out.resize(size);
    return out;
}

std::string fmt(const char *format, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

} // namespace

std::string VectorFileDc::finish() {
    flushPath();
    if (format_ == Format::Svg) {
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"";
        svg += fmt(" width=\"%gpt\" height=\"%gpt\"", pageWidth_, pageHeight_);
        svg += fmt(" viewBox=\"0 0 %g %g\">\n", width_, height_);
        svg += "<g fill=\"none\" stroke=\"#000\">\n" + body_ + "</g>\n</svg>\n";
        return svg;
    }
    // Device units, y downward, scaled onto the page.
    std::string content =
        fmt("%g 0 0 %g 0 %g cm\n", pageWidth_ / width_, -pageHeight_ / height_, pageHeight_) +
        body_;
    std::string stream = deflate(content);
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    auto object = [&](const std::string &text) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(offsets.size()) + " 0 obj" + text + "endobj\n";
    };
    object("<</Type/Catalog/Pages 2 0 R>>");
    object("<</Type/Pages/Kids[3 0 R]/Count 1>>");
    object(fmt("<</Type/Page/Parent 2 0 R/MediaBox[0 0 %g %g]/Resources<<>>/Contents 4 0 R>>",
               pageWidth_, pageHeight_));
    object("<</Length " + std::to_string(stream.size()) + "/Filter/FlateDecode>>stream\n" + stream +
           "\nendstream");
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer<</Size " + std::to_string(offsets.size() + 1) + "/Root 1 0 R>>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace win16::gdi
