#include "win16/gdi/ruling_thread.h"

#include "win16/gdi/painter_dc.h"

namespace win16::gdi {
namespace {

// Strokes handed over at a time.
constexpr std::size_t kBatch = 4096;

void rule(const StrokeList &strokes, DeviceContext &dc) {
    for (const StrokeList::Stroke &s : strokes.strokes())
        strokes.draw(dc, s);
}

} // namespace

RulingThread::RulingThread(ImageBits bits, int dotsPerInch)
    : dc_(std::make_unique<PainterDc>(bits, dotsPerInch)) {}

RulingThread::~RulingThread() {
    finish();
}

void RulingThread::record(const GdiObject &pen, const GdiObject &brush, bool ellipse, int a, int b,
                          int c, int d) {
    batch_.record(pen, brush, ellipse, a, b, c, d);
    if (batch_.strokes().size() >= kBatch) handOver();
}

void RulingThread::handOver() {
    if (!thread_) thread_.emplace([this](std::stop_token stop) { run(stop); });
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(batch_));
    }
    batch_ = StrokeList();
    ready_.notify_one();
}

void RulingThread::run(std::stop_token stop) {
    for (;;) {
        std::unique_lock lock(mutex_);
        // Stopped only once the queue is empty: every batch gets ruled.
        if (!ready_.wait(lock, stop, [&] { return !queue_.empty(); })) return;
        StrokeList strokes = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        rule(strokes, *dc_);
    }
}

void RulingThread::finish() {
    if (thread_) {
        if (!batch_.strokes().empty()) handOver();
        thread_->request_stop();
        thread_.reset(); // joins once the queue is ruled
    } else {
        rule(batch_, *dc_);
    }
    batch_ = StrokeList();
}

} // namespace win16::gdi
