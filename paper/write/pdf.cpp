#include "paper/write/pdf.h"

#include "paper/write/number.h"
#include "paper/sheet.h"
#include "paper/write/pdf_content.h"
#include "pdf/pdf_file.h"

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace paper {

std::string pdf(const Document &document, PageScale scale) {
    pdf::PdfFile file;
    const int catalog = file.reserve(), pages = file.reserve();
    int font = 0;
    std::map<std::string, int> streams;                    // content -> its object
    std::vector<int> contentOf(document.sheets.size(), 0); // each sheet's stream
    std::vector<bool> withFont(document.sheets.size(), false);
    std::string kids;
    for (std::size_t index : document.pages) {
        const Sheet &sheet = document.sheets[index];
        if (!contentOf[index]) {
            bool usesFont = false;
            const std::string content = pdfContent(sheet, usesFont, scale.across, scale.down);
            auto [known, fresh] = streams.try_emplace(content, 0);
            if (fresh) {
                std::optional<std::string> stream = pdf::PdfFile::stream("", content);
                if (!stream) throw Error("cannot compress a page of the PDF file");
                known->second = file.add(std::move(*stream));
            }
            contentOf[index] = known->second;
            withFont[index] = usesFont;
        }
        if (withFont[index] && !font)
            font = file.add("<</Type/Font/Subtype/Type1/BaseFont/Helvetica"
                            "/Encoding/WinAnsiEncoding>>");
        std::string page = "<</Type/Page/Parent " + std::to_string(pages) + " 0 R/MediaBox[0 0 ";
        page += number(sheet.width * 72 / 25.4, 3) + " " + number(sheet.height * 72 / 25.4, 3);
        page += "]/Resources<<";
        if (withFont[index]) page += "/Font<</F1 " + std::to_string(font) + " 0 R>>";
        page += ">>/Contents " + std::to_string(contentOf[index]) + " 0 R>>";
        kids += std::to_string(file.add(page)) + " 0 R ";
    }
    file.set(catalog, "<</Type/Catalog/Pages " + std::to_string(pages) + " 0 R>>");
    file.set(pages, "<</Type/Pages/Kids[" + kids + "]/Count " +
                        std::to_string(document.pages.size()) + ">>");
    return file.finish(catalog);
}

} // namespace paper
