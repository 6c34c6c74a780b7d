// Bitmap rows written into an image's bits on a thread of their own while
// the program goes on (SetDIBitsToDevice of a band, then the next band
// ruled): they are written in the order they came, and finish() returns
// once all are in.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/gdi/dib_rows.h"
#include "win16/gdi/image_bits.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace win16::gdi {

class RowWriter {
  public:
    explicit RowWriter(ImageBits bits) : bits_(bits) {}
    ~RowWriter() { finish(); }
    RowWriter(const RowWriter &) = delete;
    RowWriter &operator=(const RowWriter &) = delete;

    // Whether the image takes rows here: a 32-bit one.
    static bool takes(const ImageBits &bits) { return bits.row32(bits.rect().top()) != nullptr; }
    // Rows that own what they read (dibRows).
    void put(DibRows rows);
    void finish();

  private:
    void write(const DibRows &rows) const;
    void run(std::stop_token stop);

    ImageBits bits_;
    std::mutex mutex_;
    std::condition_variable_any ready_, done_;
    std::deque<DibRows> queue_;
    bool busy_ = false;
    std::optional<std::jthread> thread_;
};

} // namespace win16::gdi
