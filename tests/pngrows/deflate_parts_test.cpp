// Lines deflated in parts make one zlib stream: zlib inflates it, its
// Adler-32 checked, to the lines in order, whether they fill one part or
// many, and each line is asked for once.
#include "pngrows/deflate_parts.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Line i: runs of one byte broken by a few random ones, as ruled rows are.
std::vector<std::uint8_t> Line(int i, std::size_t size) {
    std::vector<std::uint8_t> line(size, static_cast<std::uint8_t>(i % 3 == 0 ? 0 : 0xFF));
    std::mt19937 random(static_cast<unsigned>(i));
    for (std::size_t k = 0; k < size / 16 + 1; ++k)
        line[random() % size] = static_cast<std::uint8_t>(random());
    return line;
}

std::string Inflated(const std::string &stream, std::size_t size) {
    std::string plain(size, '\0');
    uLongf length = static_cast<uLongf>(size);
    const int result = uncompress(reinterpret_cast<Bytef *>(plain.data()), &length,
                                  reinterpret_cast<const Bytef *>(stream.data()),
                                  static_cast<uLong>(stream.size()));
    if (result != Z_OK) return "zlib: " + std::to_string(result);
    plain.resize(length);
    return plain;
}

TEST(DeflateParts, InflateToTheLinesInOrder) {
    struct Case {
        const char *what;
        int count;
        std::size_t size;
    };
    // A part holds 128 KiB of lines.
    const Case cases[] = {
        {"one line of one byte", 1, 1},
        {"a few lines in one part", 7, 481},
        {"a 1080p screen's rows, two parts", 1080, 241},
        {"a 4K screen's rows, parts on every processor", 2160, 481},
        {"lines larger than a part, one to each", 5, (std::size_t{128} << 10) + 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string expected;
        for (int i = 0; i < c.count; ++i) {
            const std::vector<std::uint8_t> line = Line(i, c.size);
            expected.append(line.begin(), line.end());
        }
        std::vector<std::atomic<int>> asked(static_cast<std::size_t>(c.count));
        std::string out = "kept";
        ASSERT_TRUE(pngrows::deflateLines(
            c.count, c.size,
            [&](int i, std::uint8_t *line) {
                ++asked[static_cast<std::size_t>(i)];
                const std::vector<std::uint8_t> made = Line(i, c.size);
                std::copy(made.begin(), made.end(), line);
                return true;
            },
            out));
        ASSERT_EQ(out.substr(0, 4), "kept");
        EXPECT_TRUE(Inflated(out.substr(4), expected.size()) == expected);
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(asked[static_cast<std::size_t>(i)], 1) << "line " << i;
    }
}

TEST(DeflateParts, NoLinesEmptyOnesOrAMissingOneAreRefused) {
    std::string out;
    auto blank = [](int, std::uint8_t *line) { return *line = 0, true; };
    EXPECT_FALSE(pngrows::deflateLines(0, 10, blank, out));
    EXPECT_FALSE(pngrows::deflateLines(10, 0, blank, out));
    EXPECT_TRUE(out.empty());
    // One line missing in the last of many parts, or in the first.
    for (int missing : {4000, 0})
        EXPECT_FALSE(pngrows::deflateLines(
            4001, 100, [&](int i, std::uint8_t *line) { return i != missing && blank(i, line); },
            out));
}

} // namespace
