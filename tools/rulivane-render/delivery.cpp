/*
 * Turns the delivery options into a sheet, pages and a finished job. The constructor reads the
 * options, and check() rejects combinations that do not go together. open() must come next: it
 * settles the paper, asks the queue for its sheet and edges, and reads the correction into scale_.
 * fitted(), pages() and deliver() then rely on paper_, media_ and scale_ as open() left them;
 * deliver() writes the PDF or listing to a file, or prints it.
 */
#include "tools/rulivane-render/delivery.h"

#include "paper/ink.h"
#include "paper/tile.h"
#include "paper/write/listing.h"
#include "paper/write/number.h"
#include "tools/rulivane-render/failure.h"
#include "tools/rulivane-render/output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using render::fail;
using render::writeOutput;

namespace {

// What a page printed from a file elsewhere is assumed to lose at each
// edge: most printers print to within 5 mm of it.
constexpr double kFileEdge = 5; // mm

std::string sizeInWords(const paper::SheetSize &size) {
    return paper::number(size.width, 2) + " x " + paper::number(size.height, 2) + " mm";
}

} // namespace

std::vector<paper::Option> Delivery::options() {
    return {
        paper::textOption("printer", "QUEUE",
                          "print on a CUPS queue at true size, corrected as calibrated "
                          "(--printer alone: the default queue)"),
        paper::textOption("tile", "SHEET",
                          "split the paper over pages of SHEET, with marks to tape them "
                          "together by"),
        paper::lengthOption("overlap", "what neighbouring tiles share", "10mm"),
        paper::textOption("calibrated-for", "QUEUE",
                          "a PDF corrected as calibrated for QUEUE, to print elsewhere"),
        paper::countOption("timeout", "seconds a silent print server is waited for", "6", 1, 600),
    };
}

Delivery::Delivery(const paper::Values &values) {
    if (values.chosen("printer")) printer_ = values.text("printer");
    if (values.chosen("tile")) {
        tileName_ = values.text("tile");
        // sheetSize gives none for a name it does not know, and that fails here, before any print
        // server is asked.
        tile_ = paper::sheetSize(tileName_);
        if (!tile_)
            fail("--tile wants " + std::string(paper::kSheetNames) + ", not '" + tileName_ + "'");
    }
    // The overlap and the timeout keep their default values even when not given, so later code
    // always has one; the Chosen flags record only whether the user gave them, for check().
    overlap_ = values.length("overlap");
    overlapChosen_ = values.chosen("overlap");
    if (values.chosen("calibrated-for")) calibratedFor_ = values.text("calibrated-for");
    timeout_ = values.count("timeout");
    timeoutChosen_ = values.chosen("timeout");
}

Delivery::~Delivery() = default;

void Delivery::check(bool output, const std::string &format) const {
    if (printer_ && output) fail("give either --printer or -o, not both");
    if (printer_ && calibratedFor_)
        fail("--calibrated-for is for a file: --printer applies its queue's own correction");
    if (overlapChosen_ && !tile_) fail("--overlap goes with --tile");
    if (timeoutChosen_ && !printer_) fail("--timeout goes with --printer");
    // With no --format given, the format checks below are skipped; they only catch a format that
    // was given but clashes with these options.
    if (format.empty()) return;
    if (printer_ && format != "pdf") fail("--printer sends the printer a PDF: leave out --format");
    if (tile_ && format != "pdf" && format != "geometry")
        fail("--tile makes several pages: give --format pdf or geometry");
    if (calibratedFor_ && format != "pdf")
        fail("--calibrated-for goes with --format pdf, a file to print from elsewhere");
}

paper::SheetSize Delivery::open(const std::optional<std::string> &paper, bool landscape,
                                bool corrected) {
    if (calibratedFor_ && !corrected)
        fail("--calibrated-for: the calibration sheet is printed as it is, to measure the printer");
    landscape_ = landscape;
    paperName_ = paper.value_or("A4");
    // The size is looked up now when a paper is named or no printer is used (A4 by default). With
    // --printer and no name, it waits for the queue's own sheet.
    if (paper || !printer_) paper_ = *paper::sheetSize(paperName_);
    // What the queue says, asked on a thread of its own (see run()).
    struct Answers {
        std::optional<render::Media> own, page;
        std::vector<std::string> names;
    };
    Answers said;
    if (printer_) {
        server_ = std::make_unique<render::PrintServer>(std::chrono::seconds(timeout_));
        try {
            // The lambda gets the server as a raw pointer rather than through server_, because
            // given() may release server_ while a thread that hangs still holds the server.
            said = server_->run([&, server = server_.get()] {
                Answers a;
                server->connect();
                server->choose(*printer_);
                if (!paper) a.own = server->defaultMedia();
                // The sheet the pages go on: the tile when tiling, else the queue's default when
                // no paper is named, else the named paper. For example, A4 landscape without
                // tiling asks for 297 x 210.
                paper::SheetSize page = tile_   ? *tile_
                                        : a.own ? paper::SheetSize{a.own->width, a.own->height}
                                                : paper_;
                // Only the paper is turned for landscape; tiles are asked for as they are named.
                if (landscape && !tile_) std::swap(page.width, page.height);
                a.page = server->media(page.width, page.height);
                // The queue's sheet names are fetched only when it lacks the sheet, and only for
                // the failure below.
                if (!a.page) a.names = server->mediaNames();
                return a;
            });
        } catch (const render::PrintError &e) {
            given(e);
        }
        // The queue's own sheet replaces the A4 default, both as the name used in the job title
        // and as the size.
        if (said.own) {
            paperName_ = said.own->shortName;
            paper_ = {said.own->width, said.own->height};
        }
    }
    // Turned here, after the queue has answered, because the named sheet and the queue's default
    // both come upright.
    if (landscape) std::swap(paper_.width, paper_.height);
    const paper::SheetSize page = tile_ ? *tile_ : paper_;
    // A PrintError never reaches this line, since given() does not return; a server with no page
    // here means the queue lacks the sheet. Its names are joined with ", " for the message.
    if (server_ && !said.page) {
        std::string names;
        for (const std::string &name : said.names)
            names += (names.empty() ? "" : ", ") + name;
        fail(server_->queue() + " has no sheet of " + sizeInWords(page) + " (it has " + names +
             "): " +
             (tile_ ? "give --tile one of these"
                    : "give --paper one of these, or --tile one to print the paper over several"));
    }
    media_ = said.page;
    // The queue whose correction applies: the one being printed on, else the one --calibrated-for
    // names. With neither, scale_ keeps its default value.
    const std::optional<std::string> queue =
        server_ ? std::optional(server_->queue()) : calibratedFor_;
    if (queue && corrected) {
        // An uncalibrated queue prints without correction; only --calibrated-for turns that into a
        // failure. The wide flag comes from the page: A4 landscape without tiling is 297 x 210, so
        // it counts as wide.
        if (const std::optional<Correction> correction = correctionFor(*queue, !server_))
            scale_ = pageScale(*correction, page.width > page.height);
        else if (calibratedFor_)
            fail("--calibrated-for: " + *queue + " is not calibrated (rulivane-render calibrate " +
                 *queue + " --measured ACROSS,DOWN)");
    }
    return paper_;
}

Delivery::Edges Delivery::edges() const {
    const paper::SheetSize page = tile_ ? *tile_ : paper_;
    Edges e;
    // The printer's own edges when a sheet was found; tiles made for a file assume kFileEdge on
    // every side. An untiled file keeps e as it was constructed.
    if (media_)
        e = {media_->left, media_->top, media_->right, media_->bottom};
    else if (tile_)
        e = {kFileEdge, kFileEdge, kFileEdge, kFileEdge};
    return paper::stretchedEdges(e, page.width, page.height, scale_.across, scale_.down);
}

paper::Sheet Delivery::fitted(double asked,
                              const std::function<paper::Sheet(double margin)> &make) const {
    // Without a printer's sheet the asked margin stands, and the same holds when tiling, since
    // pages() leaves room at each tile's edges instead.
    if (!media_ || tile_) return make(asked);
    const Edges e = edges();
    double margin = asked;
    // fittedToEdges may widen margin through its reference argument. media_ is set only after a
    // server has answered, so server_ is not null in the message below.
    paper::Sheet sheet = paper::fittedToEdges(asked, e, make, margin);
    if (margin > asked)
        std::fprintf(stderr,
                     "rulivane-render: the margin is widened from %s to %s: %s cannot print "
                     "nearer the edge\n",
                     paper::millimetres(asked).c_str(), paper::millimetres(margin).c_str(),
                     server_->queue().c_str());
    return sheet;
}

paper::Document Delivery::pages(paper::Sheet sheet, std::size_t copies) const {
    // Untiled: the one sheet, repeated `copies` times.
    if (!tile_) return paper::Document::repeated(std::move(sheet), copies);
    const Edges e = edges();
    paper::Document tiles;
    try {
        tiles = paper::tile(
            sheet, {tile_->width, tile_->height, e.left, e.top, e.right, e.bottom, overlap_});
    } catch (const paper::Error &error) {
        fail(error.what());
    }
    // The copies repeat the whole tile sequence: three tiles in two copies give the pages 1 2 3 1
    // 2 3. Only the entries of pages are repeated.
    const std::vector<std::size_t> once = tiles.pages;
    for (std::size_t i = 1; i < copies; ++i)
        tiles.pages.insert(tiles.pages.end(), once.begin(), once.end());
    return tiles;
}

void Delivery::deliver(const paper::Document &document, const std::string &what,
                       const std::string &format, const std::string &output) {
    std::string bytes;
    try {
        // Only the PDF carries scale_, the correction; the geometry listing is written without it.
        bytes = format == "geometry" ? paper::listing(document) : paper::pdf(document, scale_);
    } catch (const paper::Error &e) {
        fail(e.what());
    }
    if (!server_) {
        writeOutput(output, bytes);
        return;
    }
    // For example: "Rulivane dot paper on A4 landscape, tiled on 4 A4 pages".
    std::string title = "Rulivane " + what + " on " + paperName_;
    if (landscape_) title += " landscape";
    if (tile_)
        title += ", tiled on " + std::to_string(document.pages.size()) + " " + tileName_ + " pages";
    try {
        // media_ is set here, because open() fails when a printer has no page. print-scaling none
        // and fit-to-page false ask the printer to keep the pages at their true size; the job id
        // that comes back is reported as QUEUE-ID on stdout.
        const int job = server_->run([&, server = server_.get()] {
            return server->print(
                bytes, title,
                {{"media", media_->name}, {"print-scaling", "none"}, {"fit-to-page", "false"}});
        });
        render::writeStdout(server_->queue() + "-" + std::to_string(job) + ": " + title + "\n");
    } catch (const render::PrintError &e) {
        given(e);
    }
}

void Delivery::given(const render::PrintError &error) {
    // A thread left hanging in libcups may still use the server: it is
    // kept for as long as the process lives, which is not long.
    if (server_ && server_->abandoned()) static_cast<void>(server_.release());
    fail(error.what());
}
