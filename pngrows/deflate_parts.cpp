#include "pngrows/deflate_parts.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace pngrows {
namespace {

// The input of one part: enough that a part's flush and its lost matches
// across the join cost next to nothing.
constexpr std::size_t kPartBytes = std::size_t{128} << 10;

struct Part {
    int first = 0, end = 0; // its lines
    std::string deflated;
    uLong adler = 1;
    bool done = false;
};

// A raw deflate stream, reset for each part a thread takes.
class Deflater {
  public:
    Deflater() { open_ = deflateInit2(&z_, 6, Z_DEFLATED, -15, 8, Z_RLE) == Z_OK; }
    ~Deflater() {
        if (open_) deflateEnd(&z_);
    }
    Deflater(const Deflater &) = delete;
    Deflater &operator=(const Deflater &) = delete;

    // Deflates the part's lines, the last part finished and the others
    // ended on a byte.
    void deflatePart(Part &part, bool last, std::size_t size, const LineAt &lineAt) {
        if (!open_ || deflateReset(&z_) != Z_OK) return;
        line_.resize(size);
        for (int i = part.first; i < part.end; ++i) {
            if (!lineAt(i, line_.data())) return;
            part.adler = adler32_z(part.adler, line_.data(), size);
            z_.next_in = line_.data();
            z_.avail_in = static_cast<uInt>(size);
            if (!pump(part, Z_NO_FLUSH)) return;
        }
        part.done = pump(part, last ? Z_FINISH : Z_SYNC_FLUSH);
    }

  private:
    bool pump(Part &part, int flush) {
        do {
            z_.next_out = buffer_;
            z_.avail_out = sizeof buffer_;
            if (deflate(&z_, flush) == Z_STREAM_ERROR) return false;
            part.deflated.append(reinterpret_cast<const char *>(buffer_),
                                 sizeof buffer_ - z_.avail_out);
        } while (z_.avail_out == 0);
        return true;
    }

    z_stream z_{};
    bool open_ = false;
    std::vector<std::uint8_t> line_;
    Bytef buffer_[1 << 14];
};

// Takes parts in turn until none is left.
void takeParts(std::vector<Part> &parts, std::atomic<std::size_t> &next, std::size_t size,
               const LineAt &lineAt) {
    try {
        auto deflater = std::make_unique<Deflater>();
        for (std::size_t k; (k = next++) < parts.size();) {
            deflater->deflatePart(parts[k], k + 1 == parts.size(), size, lineAt);
            if (!parts[k].done) break;
        }
    } catch (const std::bad_alloc &) {
    }
    // A part left undone fails the stream: no other is taken.
    next = parts.size();
}

void appendBigEndian(std::string &out, uLong value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

} // namespace

bool deflateLines(int count, std::size_t size, const LineAt &lineAt, std::string &out) {
    if (count < 1 || size < 1 || size > 0xFFFFFFFFu) return false;
    const std::size_t perPart = std::max<std::size_t>(1, kPartBytes / size);
    std::vector<Part> parts((static_cast<std::size_t>(count) + perPart - 1) / perPart);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        parts[k].first = static_cast<int>(k * perPart);
        parts[k].end =
            static_cast<int>(std::min(static_cast<std::size_t>(count), (k + 1) * perPart));
    }
    std::atomic<std::size_t> next{0};
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const std::size_t helpers = std::min<std::size_t>(cores - 1, parts.size() - 1);
        std::vector<std::jthread> threads;
        try {
            threads.reserve(helpers);
            for (std::size_t i = 0; i < helpers; ++i)
                threads.emplace_back(takeParts, std::ref(parts), std::ref(next), size,
                                     std::cref(lineAt));
        } catch (const std::system_error &) {
            // Fewer helpers: the parts are taken by those there are.
        }
        takeParts(parts, next, size, lineAt);
    }
    // CMF: deflate with a 32 KiB window; FLG: the default level and the
    // header's check bits.
    out += "\x78\x9c";
    uLong adler = 1;
    for (const Part &p : parts) {
        if (!p.done) return false;
        out += p.deflated;
        adler = adler32_combine(adler, p.adler, static_cast<z_off_t>(size) * (p.end - p.first));
    }
    appendBigEndian(out, adler);
    return true;
}

} // namespace pngrows
