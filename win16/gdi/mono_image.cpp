#include "win16/gdi/mono_image.h"

#include "win16/gdi/painter_dc.h"

#include <QPainter>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace win16::gdi {
namespace {

// Address space for a 32-bit picture of the whole area, taken from the
// system a page at a time as it is written and given back by release().
class Canvas {
  public:
    Canvas(int width, int height) : stride_(static_cast<std::size_t>(width) * 4) {
        size_ = std::max<std::size_t>(stride_ * static_cast<std::size_t>(height), 1);
        void *p = mmap(nullptr, size_, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) return;
        bits_ = static_cast<uchar *>(p);
        image_ =
            QImage(bits_, width, height, static_cast<qsizetype>(stride_), QImage::Format_RGB32);
    }
    ~Canvas() {
        image_ = QImage();
        if (bits_) munmap(bits_, size_);
    }
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    QImage &image() { return image_; }
    // Rows top .. top + rows - 1 as an image of their own (no copy).
    QImage rows(int top, int rows) const {
        return QImage(bits_ + stride_ * static_cast<std::size_t>(top), image_.width(), rows,
                      static_cast<qsizetype>(stride_), QImage::Format_RGB32);
    }
    // Gives the whole pages of rows top .. top + rows - 1 back to the system.
    void release(int top, int rows) {
        const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        auto from =
            reinterpret_cast<std::uintptr_t>(bits_ + stride_ * static_cast<std::size_t>(top));
        auto to = from + stride_ * static_cast<std::size_t>(rows);
        from = (from + page - 1) / page * page;
        to = to / page * page;
        if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_DONTNEED);
    }

  private:
    std::size_t stride_, size_ = 0;
    uchar *bits_ = nullptr;
    QImage image_;
};

} // namespace

QImage monoImage(const RecordingDc &recording, int width, int height, int dotsPerInch,
                 int bandPixels) {
    QImage mono(width, height, QImage::Format_Mono);
    Canvas canvas(width, height);
    if (mono.isNull() || canvas.image().isNull()) return QImage();
    const int rows = std::clamp(bandPixels / std::max(width, 1), 1, std::max(height, 1));
    const auto bytes = static_cast<std::size_t>((width + 7) / 8);
    for (int top = 0; top < height; top += rows) {
        const int n = std::min(rows, height - top);
        QImage band = canvas.rows(top, n);
        band.fill(Qt::white);
        {
            QPainter painter(&canvas.image());
            painter.setClipRect(QRect(0, top, width, n));
            PainterDc dc(painter, QSize(width, height), PainterDc::Surface::Raster, dotsPerInch);
            recording.replay(dc, top, n);
        }
        const QImage bits = band.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
        if (bits.isNull()) return QImage();
        if (mono.colorTable().isEmpty()) mono.setColorTable(bits.colorTable());
        // Qt may order the two colours either way; flip the bits where this
        // band's order differs from the image's.
        const bool flip = bits.colorTable() != mono.colorTable();
        for (int y = 0; y < n; ++y) {
            uchar *to = mono.scanLine(top + y);
            std::memcpy(to, bits.constScanLine(y), bytes);
            if (flip)
                for (std::size_t i = 0; i < bytes; ++i)
                    to[i] = static_cast<uchar>(~to[i]);
        }
        canvas.release(top, n);
    }
    return mono;
}

QImage monoImage(int width, int height, int dotsPerInch, const std::function<void(HDC)> &draw,
                 int bandPixels) {
    if (static_cast<qint64>(width) * height > bandPixels) {
        HDC hdc = addDeviceContext(std::make_unique<RecordingDc>(width, height, dotsPerInch));
        draw(hdc);
        const std::unique_ptr<DeviceContext> recording = removeDeviceContext(hdc);
        return monoImage(static_cast<const RecordingDc &>(*recording), width, height, dotsPerInch,
                         bandPixels);
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        HDC hdc = addDeviceContext(std::make_unique<PainterDc>(
            painter, QSize(width, height), PainterDc::Surface::Raster, dotsPerInch));
        draw(hdc);
        removeDeviceContext(hdc);
    }
    return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

} // namespace win16::gdi
