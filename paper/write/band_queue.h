// A raster's bands ruled on a thread of their own, a few ahead of the one
// who writes them out, so that ruling and compressing share the processors.
#pragma once

#include "paper/write/raster.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace paper {

class BandQueue {
  public:
    BandQueue(Raster &raster, int bandRows);
    // Stops the ruling and waits for its thread.
    ~BandQueue();
    BandQueue(const BandQueue &) = delete;
    BandQueue &operator=(const BandQueue &) = delete;

    // The next band, top down, once ruled: its rows in `rows`; nullptr after
    // the last band. The band stays valid until the next call.
    const std::uint8_t *next(int &rows);

  private:
    static constexpr int kSlots = 3;
    void rule();

    Raster &raster_;
    const int bandRows_, bands_;
    std::vector<std::uint8_t> buffers_[kSlots];
    int ready_ = 0; // bands ruled so far
    int taken_ = 0; // bands handed out so far
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_; // last: started once the rest is ready
};

} // namespace paper
