// Strokes ruled into an image's bits on a thread of their own while more
// are drawn: they are handed over in batches and ruled in the order they
// came (a few waiting batches at once), by one raster context, so the
// picture is the one the calling thread would have ruled. What is left when
// drawing ends is ruled by every processor, a part of the rows each
// (rule_in_parts.h). A few strokes are ruled on the calling thread without
// starting one.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/gdi/image_bits.h"
#include "win16/gdi/stroke_list.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace win16::gdi {

class PainterDc;

class RulingThread {
  public:
    RulingThread(ImageBits bits, int dotsPerInch);
    ~RulingThread();
    RulingThread(const RulingThread &) = delete;
    RulingThread &operator=(const RulingThread &) = delete;

    void record(const GdiObject &pen, const GdiObject &brush, bool ellipse, int a, int b, int c,
                int d);
    // Returns once every stroke recorded so far is ruled.
    void finish();

  private:
    void handOver();
    void run(std::stop_token stop);

    ImageBits bits_;
    int dpi_;
    std::unique_ptr<PainterDc> dc_; // ruled through, on one thread at a time
    StrokeList batch_;              // filled by the calling thread
    std::mutex mutex_;
    std::condition_variable_any ready_;
    std::deque<StrokeList> queue_; // batches handed over, not yet ruled
    std::optional<std::jthread> thread_;
};

} // namespace win16::gdi
