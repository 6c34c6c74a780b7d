/*
 * A second thread rules bands into three rotating buffers while next() hands them out in order.
 * ready_ and taken_, guarded by one mutex and condition variable, keep the ruler at most two bands
 * ahead of the caller.
 */
#include "paper/write/band_queue.h"

#include <algorithm>

namespace paper {

BandQueue::BandQueue(Raster &raster, int bandRows)
    : raster_(raster), bandRows_(bandRows), bands_((raster.height() + bandRows - 1) / bandRows) {
    for (auto &buffer : buffers_)
        buffer.resize(raster.stride() * static_cast<std::size_t>(bandRows));
    thread_ = std::thread([this] { rule(); });
}

BandQueue::~BandQueue() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BandQueue::rule() {
    for (int band = 0; band < bands_; ++band) {
        {
            // A slot is free once the band ruled into it before was written:
            // the writer has moved past it.
            std::unique_lock lock(mutex_);
            // With kSlots 3, band taken_+2 would reuse the slot of band taken_-1, which the caller
            // may still be reading.
            changed_.wait(lock, [&] { return stop_ || band - taken_ < kSlots - 1; });
            if (stop_) return;
        }
        const int top = band * bandRows_;
        raster_.band(top, std::min(bandRows_, raster_.height() - top),
                     buffers_[band % kSlots].data());
        {
            std::lock_guard lock(mutex_);
            ready_ = band + 1;
        }
        changed_.notify_all();
    }
}

const std::uint8_t *BandQueue::next(int &rows) {
    std::unique_lock lock(mutex_);
    if (taken_ == bands_) return nullptr;
    changed_.wait(lock, [&] { return ready_ > taken_; });
    const int band = taken_++;
    lock.unlock();
    changed_.notify_all();
    rows = std::min(bandRows_, raster_.height() - band * bandRows_);
    return buffers_[band % kSlots].data();
}

} // namespace paper
