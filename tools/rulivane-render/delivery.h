// Where a paper goes besides straight into a file: printed on a CUPS queue
// at its true size (--printer), split over smaller pages (--tile,
// --overlap), corrected for a calibrated printer (--calibrated-for). Every
// kind goes the same way: the paper is made on its sheet, then tiled, then
// printed or written.
#pragma once

#include "paper/ink.h"
#include "paper/options.h"
#include "paper/sheet.h"
#include "paper/units.h"
#include "paper/write/pdf.h"
#include "tools/rulivane-render/calibration.h"
#include "tools/rulivane-render/print_server.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Delivery {
  public:
    // The options, as the command line offers them.
    static std::vector<paper::Option> options();
    // The options' values (a Values of options() or of more). Fails with
    // one line on a tile sheet or a queue name that is none.
    explicit Delivery(const paper::Values &values);
    ~Delivery();

    bool printing() const { return printer_.has_value(); }
    // Whether the paper goes anywhere but into a file as it is.
    bool any() const { return printer_ || tile_ || calibratedFor_; }
    // Checks the options against each other and the output: -o given, and
    // the format (empty when not given). Fails with one line.
    void check(bool output, const std::string &format) const;

    // The paper's sheet: the one named, turned for landscape; without a
    // name the queue's own sheet with --printer, else A4. With --printer the
    // queue is chosen, asked for the sheet the pages go on and its edges,
    // and its correction read, unless `corrected` is false (the calibration
    // sheet, which measures the printer as it is).
    paper::SheetSize open(const std::optional<std::string> &paper, bool landscape,
                          bool corrected = true);
    // The paper `make` makes on the sheet for a margin (mm): for the margin
    // asked, or with --printer a wider one where the printer cannot print
    // so near the edge: the printer's edge, and further where the ink (a
    // line's width, a dot, a text) still reaches over it. A wider margin is
    // said on stderr.
    paper::Sheet fitted(double asked, const std::function<paper::Sheet(double margin)> &make) const;
    // The pages: the paper's sheet, tiled when asked, `copies` times over.
    paper::Document pages(paper::Sheet sheet, std::size_t copies) const;
    // Prints the pages or writes them as `format` to `output`; `what` names
    // the paper for the job's name ("dot paper").
    void deliver(const paper::Document &document, const std::string &what,
                 const std::string &format, const std::string &output);

  private:
    // The edges of the page the pages go on that nothing may be drawn on:
    // the printer's, as far as the correction moves them.
    using Edges = paper::Edges;
    Edges edges() const;
    // Fails with a print server's refusal or silence.
    [[noreturn]] void given(const render::PrintError &error);

    std::optional<std::string> printer_; // empty: the default queue
    std::optional<paper::SheetSize> tile_;
    std::string tileName_;
    double overlap_ = 10;
    std::optional<std::string> calibratedFor_;
    long timeout_ = 6;
    bool overlapChosen_ = false, timeoutChosen_ = false;

    std::string paperName_;
    paper::SheetSize paper_;
    bool landscape_ = false;
    std::unique_ptr<render::PrintServer> server_;
    std::optional<render::Media> media_; // the printer's sheet the pages go on
    paper::PageScale scale_;
};
