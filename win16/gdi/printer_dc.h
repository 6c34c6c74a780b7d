// A printer device context. The program draws a page as on any other
// surface; the context records the strokes and, at NEWFRAME, produces the
// page by replaying those that can be seen (each place once, at its widest
// pen) onto the spool's page in chunks, calling the job's
// abort procedure before each chunk and once after the last, so that the
// program can pump its messages (and the user cancel) during a long page;
// at ENDDOC it is called the same way for as long as the spool hands the
// document on.
// A 0 from the abort procedure abandons the job: nothing of it is printed.
//
// Escapes: SETABORTPROC (the procedure comes as the input pointer),
// STARTDOC (the document name: cbInput characters, or up to the NUL when
// cbInput is not positive), NEWFRAME, ENDDOC, ABORTDOC, GETPHYSPAGESIZE,
// GETPRINTINGOFFSET and PASSTHROUGH (during a document: its bytes are the
// document, and NEWFRAME counts a page without drawing one). Each answers > 0
// on success, SP_ERROR when the job cannot do what was asked, SP_APPABORT
// when the abort procedure stopped the page and SP_USERABORT when the user
// declined to start the document.
//
// Every document that starts is recorded in the journal once it ends:
//   PrintJob <printer> "<document>" <width>x<height> pages=<n>
//   PrintJob <printer> "<document>" aborted
//   PrintJob <printer> "<document>" failed
// (width x height: the printable area in device units).
#pragma once

#define WIN16_GATE gdi
#include "win16/module_gate.h"

#include "win16/gdi/device_context.h"
#include "win16/gdi/stroke_list.h"

#include <QPoint>
#include <QSize>
#include <QSizeF>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QPainter;

namespace win16::gdi {

// Where a printer context's document goes: the layer's spooler realises it
// for a printer and its settings. A failure it meets it reports to the
// user itself, as a platform's print spooler would.
class PrintSpool {
  public:
    enum class Start { Started, Declined, Failed };
    enum class End { Done, Failed, Abandoned };

    virtual ~PrintSpool() = default;

    // The printer's name, for the journal.
    virtual std::string printerName() const = 0;
    // The printable area of the page in device units, the device units per
    // inch, and the size of the whole sheet in millimetres.
    virtual QSize printableArea() const = 0;
    virtual int dotsPerInch() const = 0;
    virtual QSize sheetMillimetres() const = 0;

    // STARTDOC. Declined when the user chose not to go on (e.g. gave no
    // file name), Failed when the document cannot be started.
    virtual Start startDocument(const std::string &name) = 0;
    // The painter of the next page, in device units with the origin at the
    // top-left of the printable area; nullptr when no page can be made.
    virtual QPainter *beginPage() = 0;
    // Completes the document and hands it on. While the hand-off takes
    // its time, goOn (the job's abort procedure) is called over and over;
    // once it answers false the hand-off is abandoned, and nothing of the
    // document is printed.
    virtual End endDocument(const std::function<bool()> &goOn) = 0;
    // The document is dropped; nothing of it is printed.
    virtual void abortDocument() = 0;

    // The whole sheet in device units, and where the printable area
    // begins on it.
    virtual QSize physicalPage() const { return printableArea(); }
    virtual QPoint printingOffset() const { return {}; }
    // The next document on a sheet of this size in mm, held upright, turned
    // for landscape; false when the spool takes no such change.
    virtual bool resetPage(const QSizeF & /*upright*/, bool /*landscape*/) { return false; }
    // Bytes of the printer's own language for the document under way; once
    // any are given they are the document, as they are. False when the
    // spool takes none.
    virtual bool passThrough(std::string_view /*bytes*/) { return false; }
    virtual bool passedThrough() const { return false; }
};

class PrinterDc final : public DeviceContext {
  public:
    // Strokes drawn between two calls of the abort procedure.
    static constexpr std::size_t kStrokesPerChunk = 256;

    explicit PrinterDc(std::unique_ptr<PrintSpool> spool);
    // Deleting the context during a document abandons the document.
    ~PrinterDc() override;

    // The handle the context was registered under; the abort procedure is
    // called with it.
    void attach(HDC hdc) { hdc_ = hdc; }

    int deviceCaps(int index) const override;
    int escape(int code, int inputSize, const char *input, void *output) override;
    bool reset(const DEVMODE &mode) override;

  protected:
    void line(POINT from, POINT to) override;
    void drawEllipse(const RECT &box) override;

  private:
    bool askToGoOn();
    int newFrame();
    int endDoc();
    void abandon();
    void journal(const std::string &outcome) const;

    std::unique_ptr<PrintSpool> spool_;
    HDC hdc_ = 0;
    ABORTPROC_FN abortProc_ = nullptr;
    enum class State { Idle, Printing, Finished } state_ = State::Idle;
    std::string docName_;
    int pages_ = 0;
    StrokeList page_;
};

} // namespace win16::gdi
