/*
 * Implements setting runs in the bit picture and turning it over its diagonal. setRun fills a run
 * across words with a head mask, whole words and a tail mask. transposed() works through the
 * picture one column of words at a time: transposeBand gathers word w of every 64 rows into a
 * block, turns it with transpose64 and stores it as 64 rows of a reused band. transposed() then
 * copies those band rows into the output.
 */
#include "win16/gdi/bit_rows.h"

#include <algorithm>

namespace win16::gdi {
namespace {

// Turns a 64 x 64 block over its diagonal: bit j of word i becomes bit i of
// word j, swapping ever smaller blocks off the diagonal.
void transpose64(uint64_t a[64]) {
    // m starts as the low 32 bits, and each pass halves j and then sets m ^= m << j, which keeps
    // the low j bits of each 2j-bit group: after j = 32, m becomes 0x0000FFFF0000FFFF for j = 16.
    uint64_t m = 0x00000000FFFFFFFFull;
    for (int j = 32; j != 0; j >>= 1, m ^= m << j)
        for (int k = 0; k < 64; k = ((k | j) + 1) & ~j) {
            const uint64_t t = ((a[k] >> j) ^ a[k | j]) & m;
            a[k] ^= t << j;
            a[k | j] ^= t;
        }
}

} // namespace

// Negative sizes become empty, and stride_ rounds the width up to whole words (a width of 65 takes
// 2). Every word starts at zero.
BitRows::BitRows(int rows, int width)
    : rows_(std::max(rows, 0)), width_(std::max(width, 0)),
      stride_((static_cast<std::size_t>(width_) + 63) / 64),
      words_(stride_ * static_cast<std::size_t>(rows_)) {}

void BitRows::setRun(int row, int x0, int x1) {
    if (row < 0 || row >= rows_) return;
    // Clamping to the picture leaves x0 > x1 for a run wholly outside it, which returns.
    x0 = std::max(x0, 0), x1 = std::min(x1, width_ - 1);
    if (x0 > x1) return;
    uint64_t *words = &words_[static_cast<std::size_t>(row) * stride_];
    const std::size_t first = static_cast<std::size_t>(x0) >> 6,
                      last = static_cast<std::size_t>(x1) >> 6;
    // For x0 = 3 and x1 = 70, head is every bit of word 0 but bits 0..2, and tail is bits 0..6 of
    // word 1.
    const uint64_t head = ~uint64_t{0} << (x0 & 63), tail = ~uint64_t{0} >> (63 - (x1 & 63));
    if (first == last) {
        words[first] |= head & tail;
        return;
    }
    words[first] |= head;
    std::fill(words + first + 1, words + last, ~uint64_t{0});
    words[last] |= tail;
}

void BitRows::transposeBand(std::size_t w, BitRows &band) const {
    // The band is cleared first, because blocks of all-zero rows are skipped below and must leave
    // zeros in their place.
    std::fill(band.words_.begin(), band.words_.end(), 0);
    uint64_t block[64];
    for (int top = 0; top < rows_; top += 64) {
        const int rows = std::min(64, rows_ - top);
        uint64_t any = 0;
        for (int i = 0; i < 64; ++i) {
            // Rows past the bottom count as zero, so a partial last block turns like a full one.
            block[i] = i < rows ? words_[static_cast<std::size_t>(top + i) * stride_ + w] : 0;
            any |= block[i];
        }
        if (any == 0) continue;
        transpose64(block);
        // Word w's pixels are the band's rows; these rows of ours are its
        // word top / 64.
        for (int j = 0; j < 64; ++j)
            band.words_[static_cast<std::size_t>(j) * band.stride_ +
                        static_cast<std::size_t>(top / 64)] = block[j];
    }
}

BitRows BitRows::transposed() const {
    BitRows out(width_, rows_);
    BitRows band(64, rows_);
    for (std::size_t w = 0; w < stride_; ++w) {
        transposeBand(w, band);
        const std::size_t rows =
            std::min<std::size_t>(64, static_cast<std::size_t>(width_) - w * 64);
        std::copy_n(band.words_.begin(), rows * out.stride_,
                    out.words_.begin() + w * 64 * out.stride_);
    }
    return out;
}

} // namespace win16::gdi
