/*
 * Runs one render from a parsed request. It settles where the output goes and in which format, and
 * sends pixel formats down the raster path. Other formats have the kind build its sheet inside a
 * margin that the delivery fits. The sheet is then handed to the delivery when it has somewhere to
 * send pages, or else encoded as PNG, SVG, PDF or a geometry listing and written. Every problem is
 * reported through fail as one line.
 */
#include "tools/rulivane-render/render.h"

#include "paper/write/listing.h"
#include "paper/write/number.h"
#include "paper/write/pdf.h"
#include "paper/write/png.h"
#include "paper/write/svg.h"
#include "tools/rulivane-render/delivery.h"
#include "tools/rulivane-render/drawing.h"
#include "tools/rulivane-render/failure.h"
#include "tools/rulivane-render/output.h"
#include "tools/rulivane-render/pixels.h"

#include <cctype>

namespace render {

namespace {

// "Smith Chart" as words in a sentence: "smith chart".
std::string lowered(std::string text) {
    // Each byte goes through unsigned char so that bytes above 127 reach std::tolower as valid
    // values.
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

void render(const Request &request) {
    const paper::Values &file = request.file;
    Delivery delivery(file);
    delivery.check(file.given("o"), file.text("format"));
    // Without -o, only printing gives the paper somewhere to go.
    if (!file.given("o") && !delivery.printing()) fail("no output: give -o FILE or -o -");
    const std::string output = file.text("o");
    const std::string format = formatOf(request, delivery.printing());
    // When the format came from the -o extension, the delivery is checked again with it, since the
    // first check saw only an empty --format.
    if (file.text("format").empty() && !delivery.printing()) delivery.check(true, format);
    // Pixel formats return before the grid error is looked at, so a drawn kind whose counts its
    // options refuse can still render the window's pixels.
    if (wantsPixels(request, format)) return writeOutput(output, pixels(request, format));
    if (!request.gridError.empty()) fail(request.gridError);
    const long pages = file.count("pages");
    // PNG and SVG hold one page, so more than one is refused for them; the pages option keeps the
    // count between 1 and 1000.
    if (pages > 1 && format != "pdf" && format != "geometry")
        fail("--pages goes with --format pdf or geometry: a " + format + " file holds one page");

    // The calibration sheet measures the printer as it is.
    const bool measuring = request.kind == &calibrationSheet();
    const paper::SheetSize size =
        delivery.open(file.chosen("paper") ? std::optional(file.text("paper")) : std::nullopt,
                      file.flag("landscape"), !measuring);
    paper::Values values = request.values;
    const bool margined = values.has("margin");
    const double asked = margined ? values.length("margin") : 0;
    // fitted calls the builder with the margin it settles on; when the kind has a margin option
    // and that margin differs from the one asked, it is written back in millimetres to two
    // decimals, so the kind builds with the margin actually used.
    paper::Sheet page = delivery.fitted(asked, [&](double margin) {
        if (margined && margin != asked) values.set("margin", paper::number(margin, 2) + "mm");
        return request.kind->build(values, size.width, size.height);
    });
    // The page is repeated pages times and delivered under a name: the calibration sheet's own, or
    // the kind's title in lower case followed by paper.
    if (delivery.any())
        return delivery.deliver(delivery.pages(std::move(page), static_cast<std::size_t>(pages)),
                                measuring ? "calibration sheet"
                                          : lowered(request.kind->title) + " paper",
                                format, output);
    std::string bytes;
    if (format == "png") {
        bytes = paper::png(page, static_cast<double>(file.count("dpi")));
    } else if (format == "svg") {
        bytes = paper::svg(page);
    } else {
        // PDF and the geometry listing repeat the one page as many times as --pages asks.
        const auto document =
            paper::Document::repeated(std::move(page), static_cast<std::size_t>(pages));
        bytes = format == "pdf" ? paper::pdf(document) : paper::listing(document);
    }
    writeOutput(output, bytes);
}

} // namespace render
