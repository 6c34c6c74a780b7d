// A PDF file's object table: objects are numbered in the order they are
// reserved or added, whatever order their bodies come in; the
// cross-reference table points at each object and the trailer at the
// table and the catalogue; streams hold their data deflated, their length
// said; and poppler reads the file.
#include "pdf/pdf_file.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

// The offsets the cross-reference table gives, in order from object 1.
std::vector<std::size_t> offsets(const std::string &file) {
    // Entries are matched only from the table on, and only in-use ones. The free entry for object
    // 0 ends in "65535 f", so it is skipped and out[0] is object 1's offset.
    const std::size_t table = file.find("\nxref\n");
    std::vector<std::size_t> out;
    const std::regex entry("([0-9]{10}) 00000 n \n");
    for (auto m = std::sregex_iterator(file.begin() + static_cast<long>(table), file.end(), entry);
         m != std::sregex_iterator(); ++m)
        out.push_back(std::stoul((*m)[1]));
    return out;
}

std::string inflated(const std::string &data) {
    // The output buffer is 1 MiB. uncompress fails on anything larger, and then the marker string
    // comes back, which no test's data equals.
    std::string out(1 << 20, '\0');
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(reinterpret_cast<Bytef *>(out.data()), &size,
                   reinterpret_cast<const Bytef *>(data.data()),
                   static_cast<uLong>(data.size())) != Z_OK)
        return "(not a zlib stream)";
    out.resize(size);
    return out;
}

TEST(PdfFile, NumbersObjectsInTheOrderTheyAreReservedOrAdded) {
    pdf::PdfFile file;
    // reserve and add draw on one counter starting at 1, so the numbers follow the order of the
    // calls and not the order the bodies are given.
    const int catalog = file.reserve();
    const int info = file.add("(first added)");
    const int pages = file.reserve();
    EXPECT_EQ(catalog, 1);
    EXPECT_EQ(info, 2);
    EXPECT_EQ(pages, 3);
    // Bodies given later, out of order, and one replaced.
    file.set(pages, "<</Type/Pages/Kids[]/Count 0>>");
    // set replaces a body. After two sets on the catalogue only the last is written, which the
    // check for "(replaced)" below confirms.
    file.set(catalog, "(replaced)");
    file.set(catalog, "<</Type/Catalog/Pages 3 0 R>>");
    const std::string pdf = file.finish(catalog);

    ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    // at[i] is object i + 1's offset. Each must point at exactly "N 0 obj", a newline, the body, a
    // newline and "endobj".
    const std::vector<std::size_t> at = offsets(pdf);
    ASSERT_EQ(at.size(), 3u);
    const char *bodies[] = {"<</Type/Catalog/Pages 3 0 R>>", "(first added)",
                            "<</Type/Pages/Kids[]/Count 0>>"};
    for (std::size_t i = 0; i < at.size(); ++i) {
        const std::string object = std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
        EXPECT_EQ(pdf.compare(at[i], object.size(), object), 0) << "object " << i + 1;
    }
    EXPECT_EQ(pdf.find("(replaced)"), std::string::npos);
    // "0 4" means four entries: the free object 0 plus the three objects. The trailer's Size
    // counts the same four.
    EXPECT_NE(pdf.find("xref\n0 4\n0000000000 65535 f \n"), std::string::npos);
    EXPECT_NE(pdf.find("trailer\n<</Size 4/Root 1 0 R>>"), std::string::npos);
    // startxref gives the table's offset, and the file ends there.
    const std::smatch tail = [&] {
        std::smatch m;
        // The $ anchors the match to the file's last bytes, so nothing may follow %%EOF.
        std::regex_search(pdf, m, std::regex("startxref\n([0-9]+)\n%%EOF\n$"));
        return m;
    }();
    ASSERT_FALSE(tail.empty());
    EXPECT_EQ(pdf.compare(std::stoul(tail[1]), 5, "xref\n"), 0);
}

TEST(PdfFile, SettingAnObjectNeverReservedIsAnError) {
    pdf::PdfFile file;
    file.reserve();
    // Numbers start at 1, so 0 is never valid. Only one object was reserved, so 2 is out of range
    // too.
    EXPECT_THROW(file.set(0, "x"), std::out_of_range);
    EXPECT_THROW(file.set(2, "x"), std::out_of_range);
    EXPECT_NO_THROW(file.set(1, "x"));
}

TEST(PdfFile, StreamsHoldTheirDataDeflatedAndSayTheirLength) {
    std::string large;
    for (int i = 0; i < 20000; ++i)
        large += std::to_string(i % 97) + " 0 m 1 1 l S\n";
    // The cases are the default level, level 0 (stored) and level 9, each with data, plus empty
    // data.
    const struct {
        const char *what;
        std::string dictionary, data;
        int level;
    } cases[] = {
        {"a page's drawing", "", large, -1},
        {"a form, stored as it is", "/Type/XObject/Subtype/Form/BBox[0 0 1 1]", large, 0},
        {"the smallest, most packed", "/Foo 1", "q Q", 9},
        {"nothing", "", "", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> stream =
            pdf::PdfFile::stream(c.dictionary, c.data, c.level);
        ASSERT_TRUE(stream);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(
            *stream, m, std::regex("^<<(.*)/Length ([0-9]+)/Filter/FlateDecode>>stream\n")));
        EXPECT_EQ(m[1], c.dictionary);
        const std::size_t length = std::stoul(m[2]), start = static_cast<std::size_t>(m.length(0));
        // The whole stream is the header, then Length bytes, then "\nendstream". So Length counts
        // exactly the deflated bytes between "stream\n" and "\nendstream".
        ASSERT_EQ(stream->size(), start + length + std::string("\nendstream").size());
        EXPECT_EQ(stream->substr(start + length), "\nendstream");
        EXPECT_EQ(inflated(stream->substr(start, length)), c.data);
        // The repeating lines shrink far below a tenth under deflate. Level 0 stores them as they
        // are, so it is exempt, and so is data too short to judge.
        if (c.level != 0 && c.data.size() > 1000) {
            EXPECT_LT(length, c.data.size() / 10);
        }
    }
}

TEST(PdfFile, PopplerReadsAPageDrawnFromAStream) {
    pdf::PdfFile file;
    const int catalog = file.reserve(), pages = file.reserve();
    // The catalogue and pages are reserved first as objects 1 and 2, the content and page are
    // added as 3 and 4, and the reserved bodies are set once their children's numbers are known.
    const int content = file.add(*pdf::PdfFile::stream("", "0 0 m 100 100 l S\n"));
    const int page =
        file.add("<</Type/Page/Parent " + std::to_string(pages) +
                 " 0 R/MediaBox[0 0 200 100]/Contents " + std::to_string(content) + " 0 R>>");
    file.set(pages, "<</Type/Pages/Kids[" + std::to_string(page) + " 0 R]/Count 1>>");
    file.set(catalog, "<</Type/Catalog/Pages " + std::to_string(pages) + " 0 R>>");
    char name[] = "/tmp/pdf_file_test_XXXXXX";
    // mkstemp replaces XXXXXX with a unique name and creates the file. The descriptor is closed at
    // once so ofstream can write by name.
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    close(fd);
    std::ofstream(name, std::ios::binary) << file.finish(catalog);
    std::string info;
    // 2>&1 sends poppler's complaints into info as well, so the Syntax check sees them.
    if (FILE *pipe = popen(("pdfinfo " + std::string(name) + " 2>&1").c_str(), "r")) {
        char chunk[4096];
        while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe))
            info.append(chunk, n);
        EXPECT_EQ(pclose(pipe), 0) << info;
    }
    std::remove(name);
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       200 x 100 pts"), std::string::npos) << info;
    EXPECT_EQ(info.find("Syntax"), std::string::npos) << info;
}

} // namespace
