#include "win16/gdi/printer_dc.h"

#include "win16/gdi/painter_dc.h"
#include "win16/gdi/visible_strokes.h"
#include "win16/journal.h"

#include <QPainter>

#include <algorithm>
#include <cstring>

namespace win16::gdi {
namespace {
std::function<void(std::size_t, std::size_t)> &chunkHook() {
    static std::function<void(std::size_t, std::size_t)> hook;
    return hook;
}
} // namespace

void PrinterDc::setChunkHook(std::function<void(std::size_t, std::size_t)> hook) {
    chunkHook() = std::move(hook);
}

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

uint16_t PrinterDc::styleIndex(const GdiObject &object) {
    auto same = [&](const GdiObject &o) {
        return o.kind == object.kind && o.style == object.style && o.width == object.width &&
               o.color == object.color;
    };
    auto it = std::find_if(styles_.begin(), styles_.end(), same);
    if (it != styles_.end()) return static_cast<uint16_t>(it - styles_.begin());
    styles_.push_back(object);
    return static_cast<uint16_t>(styles_.size() - 1);
}

void PrinterDc::record(bool ellipse, int a, int b, int c, int d) {
    strokes_.push_back(Stroke{ellipse, styleIndex(pen()), styleIndex(brush()),
                              static_cast<int16_t>(a), static_cast<int16_t>(b),
                              static_cast<int16_t>(c), static_cast<int16_t>(d)});
}

void PrinterDc::line(POINT from, POINT to) {
    record(false, from.x, from.y, to.x, to.y);
}

void PrinterDc::drawEllipse(const RECT &box) {
    record(true, box.left, box.top, box.right, box.bottom);
}

std::vector<PrinterDc::Stroke> PrinterDc::visible(std::vector<Stroke> strokes) const {
    // A filled ellipse may cover what was drawn before it: such a page is
    // drawn as it came.
    const bool filled = std::any_of(strokes.begin(), strokes.end(), [&](const Stroke &s) {
        return s.ellipse && !styles_[s.brush].isNull();
    });
    if (filled || strokes.empty()) return strokes;
    return visibleStrokes(
        strokes,
        [&](const Stroke &s) {
            const GdiObject &pen = styles_[s.pen];
            return std::tuple(strokePlace(s.ellipse, s.a, s.b, s.c, s.d), pen.style, pen.color);
        },
        [&](const Stroke &s) { return styles_[s.pen].width; });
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
    strokes_.clear();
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
        strokes_.clear();
        styles_.clear();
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

int PrinterDc::newFrame() {
    if (state_ != State::Printing) {
        strokes_.clear();
        return SP_ERROR;
    }
    if (!askToGoOn()) {
        abandon();
        return SP_APPABORT;
    }
    QPainter *painter = spool_->beginPage();
    if (!painter) {
        strokes_.clear();
        spool_->abortDocument();
        state_ = State::Finished;
        journal("failed");
        return SP_ERROR;
    }
    PainterDc page(*painter, spool_->printableArea(), PainterDc::Surface::Vector,
                   spool_->dotsPerInch());
    const std::vector<Stroke> strokes = visible(std::move(strokes_));
    strokes_.clear();
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        if (i > 0 && i % kStrokesPerChunk == 0) {
            if (chunkHook()) chunkHook()(i, strokes.size());
            if (!askToGoOn()) {
                abandon();
                return SP_APPABORT;
            }
        }
        const Stroke &s = strokes[i];
        page.select(0, styles_[s.pen]);
        page.select(0, styles_[s.brush]);
        if (s.ellipse) {
            page.ellipse(s.a, s.b, s.c, s.d);
        } else {
            page.moveTo(s.a, s.b);
            page.lineTo(s.c, s.d);
        }
    }
    if (chunkHook()) chunkHook()(strokes.size(), strokes.size());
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
    strokes_.clear();
    if (pages_ == 0) {
        abandon();
        return 1;
    }
    const QSize area = spool_->printableArea();
    if (!spool_->endDocument()) {
        state_ = State::Finished;
        journal("failed");
        return SP_ERROR;
    }
    state_ = State::Idle;
    journal(std::to_string(area.width()) + "x" + std::to_string(area.height()) +
            " pages=" + std::to_string(pages_));
    return 1;
}

} // namespace win16::gdi
