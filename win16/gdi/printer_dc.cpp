#include "win16/gdi/printer_dc.h"

#include "win16/gdi/painter_dc.h"
#include "win16/gdi/watch_points.h"
#include "win16/journal/journal.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace win16::gdi {
PrinterDc::PrinterDc(std::unique_ptr<PrintSpool> spool) : spool_(std::move(spool)) {}

PrinterDc::~PrinterDc() {
    if (state_ == State::Printing) abandon();
}

int PrinterDc::deviceCaps(int index) const {
    const QSize area = spool_->printableArea();
    switch (index) {
    case HORZRES:
        return area.width();
    case VERTRES:
        return area.height();
    case HORZSIZE:
        return spool_->sheetMillimetres().width();
    case VERTSIZE:
        return spool_->sheetMillimetres().height();
    case LOGPIXELSX:
    case LOGPIXELSY:
        return spool_->dotsPerInch();
    default:
        return DeviceContext::deviceCaps(index);
    }
}

void PrinterDc::line(POINT from, POINT to) {
    page_.record(pen(), brush(), false, from.x, from.y, to.x, to.y);
}

void PrinterDc::drawEllipse(const RECT &box) {
    page_.record(pen(), brush(), true, box.left, box.top, box.right, box.bottom);
}

bool PrinterDc::askToGoOn() {
    if (!abortProc_) return true;
    return abortProc_(hdc_, 0) != 0;
}

void PrinterDc::journal(const std::string &outcome) const {
    journal::record("PrintJob " + spool_->printerName() + " \"" + docName_ + "\" " + outcome);
}

void PrinterDc::abandon() {
    spool_->abortDocument();
    page_.clearStrokes();
    state_ = State::Finished;
    journal("aborted");
}

int PrinterDc::escape(int code, int inputSize, const char *input, void *output) {
    switch (code) {
    case SETABORTPROC:
        abortProc_ = reinterpret_cast<ABORTPROC_FN>(const_cast<char *>(input));
        return 1;
    case STARTDOC: {
        if (state_ == State::Printing) return SP_ERROR;
        docName_ = !input          ? std::string()
                   : inputSize > 0 ? std::string(input, strnlen(input, inputSize))
                                   : std::string(input);
        page_.clear();
        pages_ = 0;
        switch (spool_->startDocument(docName_)) {
        case PrintSpool::Start::Started:
            state_ = State::Printing;
            return 1;
        case PrintSpool::Start::Declined:
            state_ = State::Finished;
            journal("aborted");
            return SP_USERABORT;
        case PrintSpool::Start::Failed:
            state_ = State::Finished;
            journal("failed");
            return SP_ERROR;
        }
        return SP_ERROR;
    }
    case GETPHYSPAGESIZE:
    case GETPRINTINGOFFSET: {
        if (!output) return SP_ERROR;
        const QPoint at = code == GETPRINTINGOFFSET ? spool_->printingOffset()
                                                    : QPoint(spool_->physicalPage().width(),
                                                             spool_->physicalPage().height());
        *static_cast<POINT *>(output) = {static_cast<int16_t>(at.x()),
                                         static_cast<int16_t>(at.y())};
        return 1;
    }
    case PASSTHROUGH: {
        if (state_ != State::Printing || !input) return SP_ERROR;
        WORD count;
        std::memcpy(&count, input, sizeof count);
        if (!spool_->passThrough(std::string_view(input + sizeof count, count))) return SP_ERROR;
        return count;
    }
    case NEWFRAME:
        return newFrame();
    case ENDDOC:
        return endDoc();
    case ABORTDOC:
        if (state_ != State::Printing) return SP_ERROR;
        abandon();
        return 1;
    default:
        return DeviceContext::escape(code, inputSize, input, output);
    }
}

bool PrinterDc::reset(const DEVMODE &mode) {
    if (state_ == State::Printing) return false;
    const bool sized = (mode.dmFields & DM_PAPERWIDTH) && (mode.dmFields & DM_PAPERLENGTH) &&
                       mode.dmPaperWidth > 0 && mode.dmPaperLength > 0;
    if (!sized) return false;
    return spool_->resetPage(QSizeF(mode.dmPaperWidth / 10.0, mode.dmPaperLength / 10.0),
                             (mode.dmFields & DM_ORIENTATION) &&
                                 mode.dmOrientation == DMORIENT_LANDSCAPE);
}

int PrinterDc::newFrame() {
    if (state_ != State::Printing) {
        page_.clearStrokes();
        return SP_ERROR;
    }
    if (!askToGoOn()) {
        abandon();
        return SP_APPABORT;
    }
    if (spool_->passedThrough()) {
        // The document is the bytes given: nothing drawn goes on the page.
        page_.clearStrokes();
        ++pages_;
        return 1;
    }
    QPainter *painter = spool_->beginPage();
    if (!painter) {
        page_.clearStrokes();
        spool_->abortDocument();
        state_ = State::Finished;
        journal("failed");
        return SP_ERROR;
    }
    PainterDc page(*painter, spool_->printableArea(), PainterDc::Surface::Vector,
                   spool_->dotsPerInch());
    const std::vector<StrokeList::Stroke> strokes = page_.visible();
    page_.clearStrokes();
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        if (i > 0 && i % kStrokesPerChunk == 0) {
            printerChunkDrawn(i, strokes.size());
            if (!askToGoOn()) {
                abandon();
                return SP_APPABORT;
            }
        }
        page_.draw(page, strokes[i]);
    }
    printerChunkDrawn(strokes.size(), strokes.size());
    if (!askToGoOn()) {
        abandon();
        return SP_APPABORT;
    }
    ++pages_;
    return 1;
}

int PrinterDc::endDoc() {
    if (state_ != State::Printing) return SP_ERROR;
    // Strokes drawn after the last NEWFRAME belong to no page.
    page_.clearStrokes();
    if (pages_ == 0) {
        abandon();
        return 1;
    }
    const QSize area = spool_->printableArea();
    switch (spool_->endDocument([this] { return askToGoOn(); })) {
    case PrintSpool::End::Done:
        break;
    case PrintSpool::End::Failed:
        state_ = State::Finished;
        journal("failed");
        return SP_ERROR;
    case PrintSpool::End::Abandoned:
        abandon();
        return SP_APPABORT;
    }
    state_ = State::Idle;
    journal(std::to_string(area.width()) + "x" + std::to_string(area.height()) +
            " pages=" + std::to_string(pages_));
    return 1;
}

} // namespace win16::gdi
