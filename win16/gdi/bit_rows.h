// A picture of one bit a pixel kept row by row in 64-bit words, the first
// pixel in the lowest bit: runs set into it, turned over its diagonal (rows
// become columns) a 64 x 64 block at a time, and read back as runs.
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace win16::gdi {

class BitRows {
  public:
    BitRows(int rows, int width);

    int rows() const { return rows_; }
    int width() const { return width_; }
    // Sets pixels x0 .. x1 of a row, as far as they are inside.
    void set(int row, int x0, int x1) {
        if (row >= 0 && row < rows_ && x0 >= 0 && x1 < width_ && (x0 >> 6) == (x1 >> 6)) {
            // Within one word, as most runs are.
            words_[static_cast<std::size_t>(row) * stride_ + (static_cast<unsigned>(x0) >> 6)] |=
                ~uint64_t{0} << (x0 & 63) & ~uint64_t{0} >> (63 - (x1 & 63));
            return;
        }
        setRun(row, x0, x1);
    }
    // Sets pixel x of a row, inside.
    void setInside(int row, int x) {
        words_[static_cast<std::size_t>(row) * stride_ + (static_cast<unsigned>(x) >> 6)] |=
            uint64_t{1} << (x & 63);
    }
    // The picture turned over its diagonal: pixel (x, y) becomes (y, x).
    BitRows transposed() const;
    // Calls f(row, x, length) for each run of set pixels of the picture
    // turned over its diagonal, 64 of its rows at a time, without turning
    // the whole picture.
    template <class F> void forEachTransposedRun(F f) const {
        BitRows band(64, rows_);
        for (std::size_t w = 0; w < stride_; ++w) {
            transposeBand(w, band);
            const int top = static_cast<int>(w * 64);
            band.forEachRun([&](int row, int x, int length) {
                if (top + row < width_) f(top + row, x, length);
            });
        }
    }
    // The words of a row, stride() of them, the pixels past the width clear.
    const uint64_t *row(int row) const { return &words_[static_cast<std::size_t>(row) * stride_]; }
    int stride() const { return static_cast<int>(stride_); }
    // Calls f(row, x, length) for each run of set pixels.
    template <class F> void forEachRun(F f) const {
        for (int row = 0; row < rows_; ++row) {
            const uint64_t *words = this->row(row);
            for (int x = next(words, 0, true); x < width_;) {
                const int end = next(words, x, false);
                f(row, x, end - x);
                x = next(words, end, true);
            }
        }
    }

  private:
    void setRun(int row, int x0, int x1);
    // Rows 64 w .. 64 w + 63 of the picture turned over its diagonal (its
    // word w of every row) into `band`, 64 rows as wide as this is high.
    void transposeBand(std::size_t w, BitRows &band) const;
    // The first pixel from x on that is set (or clear), or the width.
    int next(const uint64_t *words, int x, bool set) const {
        if (x >= width_) return width_;
        std::size_t w = static_cast<std::size_t>(x) >> 6;
        const uint64_t flip = set ? 0 : ~uint64_t{0};
        uint64_t bits = (words[w] ^ flip) & (~uint64_t{0} << (x & 63));
        while (bits == 0) {
            if (++w == stride_) return width_;
            bits = words[w] ^ flip;
        }
        const int found = static_cast<int>(w * 64) + std::countr_zero(bits);
        return found < width_ ? found : width_;
    }

    int rows_, width_;
    std::size_t stride_; // words a row
    std::vector<uint64_t> words_;
};

} // namespace win16::gdi
