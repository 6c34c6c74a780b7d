#include "win16/gdi/ruling_thread.h"

#include "win16/gdi/painter_dc.h"
#include "win16/gdi/rule_in_parts.h"
#include "win16/gdi/rule_strokes.h"

namespace win16::gdi {
namespace {

// Strokes handed over at a time.
constexpr std::size_t kBatch = 4096;
// Batches taken to be ruled at once, at most.
constexpr std::size_t kTaken = 2;

// The strokes of the batches in one list, in order; room is made for all
// at once, rather than as they come.
StrokeList joined(std::deque<StrokeList> &batches) {
    if (batches.empty()) return StrokeList();
    StrokeList all = std::move(batches.front());
    std::size_t count = 0;
    for (const StrokeList &batch : batches)
        count += batch.strokes().size();
    all.reserve(count);
    for (auto batch = batches.begin() + 1; batch != batches.end(); ++batch)
        for (const StrokeList::Stroke &s : batch->strokes())
            all.record(batch->style(s.pen), batch->style(s.brush), s.ellipse, s.a, s.b, s.c, s.d);
    return all;
}

} // namespace

RulingThread::RulingThread(ImageBits bits, int dotsPerInch)
    : bits_(bits), dpi_(dotsPerInch), dc_(std::make_unique<PainterDc>(bits, dotsPerInch)) {
    batch_.reserve(kBatch);
}

RulingThread::~RulingThread() {
    finish();
}

void RulingThread::record(const GdiObject &pen, const GdiObject &brush, bool ellipse, int a, int b,
                          int c, int d) {
    // Drawn again straight after itself, a stroke changes no pixel.
    if (batch_.repeats(pen, brush, ellipse, a, b, c, d)) return;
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
    batch_.reserve(kBatch);
    ready_.notify_one();
}

void RulingThread::run(std::stop_token stop) {
    for (;;) {
        std::unique_lock lock(mutex_);
        // Stopped once nothing is left to take.
        if (!ready_.wait(lock, stop, [&] { return !queue_.empty(); })) return;
        // The batches handed over by now, ruled together, as the more
        // strokes meet in one union the less each costs; but only so many,
        // so that what is left when drawing ends is ruled by every
        // processor rather than waited for.
        std::deque<StrokeList> taken;
        while (!queue_.empty() && taken.size() < kTaken) {
            taken.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        lock.unlock();
        ruleStrokes(joined(taken), *dc_);
    }
}

void RulingThread::finish() {
    if (!thread_) {
        ruleStrokes(batch_, *dc_);
        batch_ = StrokeList();
        return;
    }
    // What the thread has not taken yet is ruled once it is done with the
    // batch in hand, by every processor, each a part of the rows.
    std::deque<StrokeList> left;
    {
        std::lock_guard lock(mutex_);
        left.swap(queue_);
    }
    left.push_back(std::move(batch_));
    batch_ = StrokeList();
    const StrokeList rest = joined(left);
    thread_->request_stop();
    thread_.reset(); // joins
    ruleInParts(rest, bits_, dpi_);
}

} // namespace win16::gdi
