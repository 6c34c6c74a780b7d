/*
 * Builds a PDF file from numbered object bodies kept in order, where object n is bodies_[n - 1].
 * reserve hands out a number before its body exists, so one object can refer to another that is
 * written later with set. finish lays the bodies out in number order, records each one's byte
 * offset, then writes the cross-reference table and a trailer naming root. stream deflates data
 * with zlib and wraps it with its length and filter.
 */
#include "pdf/pdf_file.h"

#include <zlib.h>

#include <cstdio>

namespace pdf {

int PdfFile::reserve() {
    bodies_.emplace_back();
    return static_cast<int>(bodies_.size());
}

void PdfFile::set(int number, std::string body) {
    // at throws std::out_of_range for a number that was never reserved, such as 0.
    bodies_.at(static_cast<std::size_t>(number - 1)) = std::move(body);
}

int PdfFile::add(std::string body) {
    const int number = reserve();
    set(number, std::move(body));
    return number;
}

std::optional<std::string> PdfFile::stream(const std::string &dictionary, const std::string &data,
                                           int level) {
    // compressBound gives the largest possible deflated size, so one compress2 call is enough;
    // compress2 then sets size to the real length.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef *>(packed.data()), &size,
                  reinterpret_cast<const Bytef *>(data.data()), static_cast<uLong>(data.size()),
                  level) != Z_OK)
        return std::nullopt;
    packed.resize(size);
    return "<<" + dictionary + "/Length " + std::to_string(packed.size()) +
           "/Filter/FlateDecode>>stream\n" + packed + "\nendstream";
}

std::string PdfFile::finish(int root) const {
    std::string file = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + bodies_[i] + "\nendobj\n";
    }
    // The trailer's startxref gives this offset.
    const std::size_t xref = file.size();
    // Entry 0 is the free list's head. Size counts it, so three objects give Size 4.
    file += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char entry[24];
        // Each entry is 20 bytes: offset 15 gives "0000000015 00000 n \n", and the 24-byte buffer
        // also holds the terminator.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        file += entry;
    }
    file += "trailer\n<</Size " + std::to_string(offsets.size() + 1) + "/Root " +
            std::to_string(root) + " 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return file;
}

} // namespace pdf
