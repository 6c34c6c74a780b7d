/*
 * Turns a document into a PDF file, reserving the catalog and page tree first and filling them
 * last. Each sheet becomes a PdfPage, and pages whose drawings match by drawingKey share one
 * written stream, forms and resources. The Helvetica font object is added once, by the first page
 * needing it. Each listed page then gets its own page dictionary with the sheet's size in points.
 */
#include "paper/write/pdf.h"

#include "paper/sheet.h"
#include "paper/write/number.h"
#include "paper/write/pdf_content.h"
#include "pdf/pdf_file.h"

#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace paper {

namespace {

// A stream object of the file, or Error.
int addStream(pdf::PdfFile &file, const std::string &dictionary, const std::string &data) {
    std::optional<std::string> stream = pdf::PdfFile::stream(dictionary, data);
    if (!stream) throw Error("cannot compress a page of the PDF file");
    return file.add(std::move(*stream));
}

// A resource dictionary's entry naming the forms placed, or nothing.
std::string xObjects(const std::vector<std::size_t> &places, const std::vector<int> &objectOf) {
    // The set drops repeated placements and orders the names by form index.
    const std::set<std::size_t> named(places.begin(), places.end());
    if (named.empty()) return "";
    std::string entry = "/XObject<<";
    for (std::size_t form : named)
        entry += formName(form) + " " + std::to_string(objectOf[form]) + " 0 R";
    return entry + ">>";
}

// A page's content stream and its forms, written once: the object of its
// content and the resources it needs.
struct Written {
    int content = 0;
    std::string resources;
};

Written write(pdf::PdfFile &file, const PdfPage &page, int &font) {
    std::vector<int> objectOf;
    for (const PdfForm &form : page.forms) {
        std::string dictionary = "/Type/XObject/Subtype/Form/BBox[";
        for (std::size_t i = 0; i < form.box.size(); ++i)
            dictionary += (i ? " " : "") + number(form.box[i], 3);
        // objectOf holds only the forms written so far, so a form may place only forms listed
        // before it.
        dictionary += "]/Resources<<" + xObjects(form.places, objectOf) + ">>";
        objectOf.push_back(addStream(file, dictionary, form.content));
    }
    Written written;
    written.content = addStream(file, "", page.content);
    // font is 0 until the first page that uses it adds the font object, which later pages reuse.
    if (page.usesFont && !font)
        font = file.add("<</Type/Font/Subtype/Type1/BaseFont/Helvetica"
                        "/Encoding/WinAnsiEncoding>>");
    if (page.usesFont) written.resources += "/Font<</F1 " + std::to_string(font) + " 0 R>>";
    written.resources += xObjects(page.places, objectOf);
    return written;
}

// What makes two pages' drawings one: their streams and forms alike.
std::string drawingKey(const PdfPage &page) {
    std::string key = page.content;
    for (const PdfForm &form : page.forms) {
        // The '\0' keeps one stream's end from running into the next's start. Box numbers use the
        // same three decimals as the BBox, so boxes written alike compare alike.
        key += '\0' + form.content;
        for (double v : form.box)
            key += ' ' + number(v, 3);
    }
    return key;
}

} // namespace

std::string pdf(const Document &document, PageScale scale) {
    pdf::PdfFile file;
    const int catalog = file.reserve(), pages = file.reserve();
    int font = 0;
    std::map<std::string, Written> drawings;                        // by drawingKey
    // Pointers into the map stay valid as it grows, since std::map never moves its elements.
    std::vector<const Written *> drawingOf(document.sheets.size()); // each sheet's
    std::string kids;
    for (std::size_t index : document.pages) {
        const Sheet &sheet = document.sheets[index];
        // A sheet listed on several pages is converted and written once.
        if (!drawingOf[index]) {
            const PdfPage page = pdfPage(sheet, scale.across, scale.down);
            auto [known, fresh] = drawings.try_emplace(drawingKey(page));
            if (fresh) known->second = write(file, page, font);
            drawingOf[index] = &known->second;
        }
        std::string page = "<</Type/Page/Parent " + std::to_string(pages) + " 0 R/MediaBox[0 0 ";
        // Millimetres to points: an A4 width of 210 mm gives 595.276.
        page += number(sheet.width * 72 / 25.4, 3) + " " + number(sheet.height * 72 / 25.4, 3);
        page += "]/Resources<<" + drawingOf[index]->resources + ">>/Contents " +
                std::to_string(drawingOf[index]->content) + " 0 R>>";
        // Every listed page gets its own page object, even when its drawing is shared.
        kids += std::to_string(file.add(page)) + " 0 R ";
    }
    file.set(catalog, "<</Type/Catalog/Pages " + std::to_string(pages) + " 0 R>>");
    file.set(pages, "<</Type/Pages/Kids[" + kids + "]/Count " +
                        std::to_string(document.pages.size()) + ">>");
    return file.finish(catalog);
}

} // namespace paper
