#include "pngrows/deflate_parts.h"

#include "pngrows/in_parts.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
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
    // Each thread deflates the parts it takes through a stream of its own.
    const bool done = inParts(parts.size(), [&]() -> PartWork {
        auto deflater = std::make_shared<Deflater>();
        return [&, deflater](std::size_t k) {
            deflater->deflatePart(parts[k], k + 1 == parts.size(), size, lineAt);
            return parts[k].done;
        };
    });
    if (!done) return false;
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
