#include "win16/gdi/line_union.h"

#include "win16/gdi/raster_shapes.h"

#include <algorithm>
#include <bit>
#include <queue>
#include <utility>

namespace win16::gdi {
namespace {

using raster::floorDiv;

int64_t ceilDiv(int64_t a, int64_t b) { // b > 0
    return -floorDiv(-a, b);
}

// A set of positions 0 .. n - 1, with the next and the previous member.
class Positions {
  public:
    explicit Positions(int n) : words_((static_cast<std::size_t>(n) + 63) / 64), n_(n) {}
    bool has(int i) const { return words_[word(i)] >> (i & 63) & 1; }
    void add(int i) { words_[word(i)] |= uint64_t{1} << (i & 63); }
    void remove(int i) { words_[word(i)] &= ~(uint64_t{1} << (i & 63)); }
    // The first member from `from` on, or n.
    int next(int from) const {
        if (from >= n_) return n_;
        std::size_t w = word(from);
        uint64_t bits = words_[w] & (~uint64_t{0} << (from & 63));
        while (bits == 0) {
            if (++w == words_.size()) return n_;
            bits = words_[w];
        }
        return static_cast<int>(w * 64) + std::countr_zero(bits);
    }
    // The last member before `before`, or -1.
    int previous(int before) const {
        if (before <= 0) return -1;
        const int i = before - 1;
        std::size_t w = word(i);
        uint64_t bits = words_[w] & (~uint64_t{0} >> (63 - (i & 63)));
        while (bits == 0) {
            if (w == 0) return -1;
            bits = words_[--w];
        }
        return static_cast<int>(w * 64) + 63 - std::countl_zero(bits);
    }

  private:
    static std::size_t word(int i) { return static_cast<std::size_t>(i) >> 6; }

    std::vector<uint64_t> words_;
    int n_;
};

} // namespace

void lineUnion(std::vector<RowLine> lines, int top, int bottom, int spread,
               const std::function<void(int y, int x0, int x1)> &run) {
    std::erase_if(lines, [&](RowLine &l) {
        l.first = std::max(l.first, top), l.last = std::min(l.last, bottom);
        return l.first > l.last;
    });
    if (lines.empty()) return;
    top = bottom;
    for (const RowLine &l : lines)
        top = std::min(top, l.first);
    // In order of slope, so that each pair of neighbours moves apart one
    // way; lines of one slope in order of place. The slopes, at most 1 and
    // over q at most 2^17, differ by 2^-34 or more: 40 bits keep them apart.
    struct Order {
        int64_t slope, place;
        std::size_t line;
        bool operator<(const Order &o) const {
            return slope != o.slope ? slope < o.slope : place < o.place;
        }
    };
    std::vector<Order> order(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const RowLine &l = lines[i];
        order[i] = Order{floorDiv(l.beta * (int64_t{1} << 40), l.q),
                         floorDiv(l.alpha * (int64_t{1} << 16), l.q), i};
    }
    std::sort(order.begin(), order.end());
    {
        std::vector<RowLine> sorted(lines.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            sorted[i] = lines[order[i].line];
        lines.swap(sorted);
    }
    const int n = static_cast<int>(lines.size());
    std::vector<int> shift(lines.size()); // of q where it is a power of two, else -1
    for (std::size_t i = 0; i < lines.size(); ++i)
        shift[i] = std::has_single_bit(static_cast<uint64_t>(lines[i].q))
                       ? std::countr_zero(static_cast<uint64_t>(lines[i].q))
                       : -1;
    auto pixel = [&](int j, int y) {
        const RowLine &l = lines[static_cast<std::size_t>(j)];
        const int64_t v = l.alpha + l.beta * y;
        const int s = shift[static_cast<std::size_t>(j)];
        return static_cast<int>(s >= 0 ? v >> s : floorDiv(v, l.q));
    };
    // The lines that start in each row, and that end in it.
    const std::size_t rows = static_cast<std::size_t>(bottom - top + 1);
    auto byRow = [&](auto row) {
        std::vector<int> at(rows + 1), in(lines.size()); // row r's lines: in[at[r] .. at[r + 1])
        for (const RowLine &l : lines)
            ++at[static_cast<std::size_t>(row(l) - top) + 1];
        for (std::size_t r = 0; r < rows; ++r)
            at[r + 1] += at[r];
        std::vector<int> next(at.begin(), at.end() - 1);
        for (int j = 0; j < n; ++j)
            in[static_cast<std::size_t>(
                next[static_cast<std::size_t>(row(lines[static_cast<std::size_t>(j)]) - top)]++)] =
                j;
        return std::pair(std::move(at), std::move(in));
    };
    const auto [startAt, starting] = byRow([](const RowLine &l) { return l.first; });
    const auto [endAt, ending] = byRow([](const RowLine &l) { return l.last; });

    // The lines that reach the row. For each, whether it and the next one
    // that does are in order and at most `spread` pixels apart: increasing
    // (up) or decreasing (down). Its place is in notUp or notDown where
    // not, and in both for the last.
    Positions active(n), notUp(n), notDown(n);
    int count = 0, lowest = n; // lines reaching the row, at or after the lowest place
    // The rows where a pair is to be looked at again: its relation changes.
    using Recheck = std::pair<int, int>; // row, line
    std::priority_queue<Recheck, std::vector<Recheck>, std::greater<>> rechecks;
    auto relate = [&](int j, int y) {
        const int k = active.next(j + 1);
        if (k == n) {
            notUp.add(j), notDown.add(j);
            return;
        }
        const RowLine &a = lines[static_cast<std::size_t>(j)];
        const RowLine &b = lines[static_cast<std::size_t>(k)];
        // The difference of the two, in pixels over q, is d0 + dy y, dy >= 0;
        // apart by p or less, their pixels are at most `spread` apart.
        const int64_t d0 = b.alpha * a.q - a.alpha * b.q, dy = b.beta * a.q - a.beta * b.q;
        const int64_t p = a.q * b.q * spread, d = d0 + dy * y;
        if (d >= 0 && d <= p)
            notUp.remove(j);
        else
            notUp.add(j);
        if (d <= 0 && d >= -p)
            notDown.remove(j);
        else
            notDown.add(j);
        // As d grows, the next bound it reaches: -p, 0, 1 or p + 1.
        if (dy == 0 || d > p) return;
        const int64_t bound = d < -p ? -p : d < 0 ? 0 : d == 0 ? 1 : p + 1;
        const int64_t next = ceilDiv(bound - d0, dy);
        if (next <= std::min(a.last, b.last)) rechecks.emplace(static_cast<int>(next), j);
    };

    for (int y = top; y <= bottom; ++y) {
        const std::size_t r = static_cast<std::size_t>(y - top);
        if (y > top)
            for (int i = endAt[r - 1]; i < endAt[r]; ++i) {
                const int j = ending[static_cast<std::size_t>(i)];
                active.remove(j), notUp.remove(j), notDown.remove(j);
                --count;
                if (const int before = active.previous(j); before >= 0) relate(before, y);
            }
        for (int i = startAt[r]; i < startAt[r + 1]; ++i) {
            const int j = starting[static_cast<std::size_t>(i)];
            active.add(j);
            ++count;
            lowest = std::min(lowest, j);
            relate(j, y);
            if (const int before = active.previous(j); before >= 0) relate(before, y);
        }
        while (!rechecks.empty() && rechecks.top().first <= y) {
            const int j = rechecks.top().second;
            rechecks.pop();
            if (active.has(j)) relate(j, y);
        }
        if (count == 0) continue;
        // The row's stretches.
        lowest = active.next(lowest);
        for (int j = lowest; j < n;) {
            int last = j;
            // Lines in the same place go either way: the longer way on.
            const int up = notUp.next(j), down = notDown.next(j);
            if (up > j && up >= down) {
                last = up;
                run(y, pixel(j, y), pixel(last, y));
            } else if (down > j) {
                last = down;
                run(y, pixel(last, y), pixel(j, y));
            } else {
                const int x = pixel(j, y);
                run(y, x, x);
            }
            j = active.next(last + 1);
        }
    }
}

} // namespace win16::gdi
