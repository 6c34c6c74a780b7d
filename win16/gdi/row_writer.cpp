/*
 * Writes bitmap rows into a 32-bit image's bits on a worker thread started by the first put. run
 * pops one entry at a time, writes it unlocked with busy_ set, then signals done_, so finish
 * returns once the queue is empty and nothing is in hand.
 */
#include "win16/gdi/row_writer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace win16::gdi {

void RowWriter::put(DibRows rows) {
    if (!thread_) thread_.emplace([this](std::stop_token stop) { run(stop); });
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(rows));
    }
    ready_.notify_one();
}

void RowWriter::run(std::stop_token stop) {
    for (;;) {
        std::unique_lock lock(mutex_);
        // False only once a stop is requested while the queue is empty.
        if (!ready_.wait(lock, stop, [&] { return !queue_.empty(); })) return;
        DibRows rows = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        write(rows);
        lock.lock();
        busy_ = false;
        done_.notify_all();
    }
}

void RowWriter::finish() {
    if (!thread_) return;
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return queue_.empty() && !busy_; });
}

void RowWriter::write(const DibRows &rows) const {
    const QRect clip = bits_.clip();
    const int left = std::max(rows.x, clip.left());
    const int right = std::min(rows.x + rows.width - 1, clip.right());
    if (left > right) return;
    // Rows lying wholly inside the clip go straight into the image; otherwise each is read into a
    // scratch row and only its clipped part is copied.
    const bool whole = left == rows.x && right == rows.x + rows.width - 1;
    std::vector<QRgb> row(whole ? 0 : static_cast<std::size_t>(rows.width));
    for (int r = 0; r < rows.rows; ++r) {
        const int y = rows.y + r;
        if (y < clip.top() || y > clip.bottom()) continue;
        QRgb *line = bits_.row32(y);
        if (whole) {
            rows.row(r, line + left); // the whole row, straight into the image
            continue;
        }
        rows.row(r, row.data());
        std::memcpy(line + left, row.data() + (left - rows.x),
                    sizeof(QRgb) * static_cast<std::size_t>(right - left + 1));
    }
}

} // namespace win16::gdi
