// A print spool whose document is a PDF in memory: a printer of the given
// printable area, resolution and sheet, for tests and benchmarks of the
// printer context that need no printer.
#pragma once

#include "win16/gdi/printer_dc.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <functional>
#include <memory>
#include <string>

class PdfSpool final : public win16::gdi::PrintSpool {
  public:
    // The document goes to pdf, which must outlive the spool.
    PdfSpool(QByteArray &pdf, QSize printableArea, int dotsPerInch, QSize sheetMillimetres)
        : buffer_(&pdf), area_(printableArea), dpi_(dotsPerInch), sheet_(sheetMillimetres) {}

    std::string printerName() const override { return "memory"; }
    QSize printableArea() const override { return area_; }
    int dotsPerInch() const override { return dpi_; }
    QSize sheetMillimetres() const override { return sheet_; }
    Start startDocument(const std::string &) override {
        buffer_.open(QIODevice::WriteOnly);
        writer_ = std::make_unique<QPdfWriter>(&buffer_);
        writer_->setResolution(dpi_);
        writer_->setPageSize(QPageSize(sheet_, QPageSize::Millimeter));
        writer_->setPageMargins(QMarginsF());
        return Start::Started;
    }
    QPainter *beginPage() override {
        painter_ = std::make_unique<QPainter>(writer_.get());
        return painter_.get();
    }
    End endDocument(const std::function<bool()> &) override {
        painter_.reset();
        writer_.reset();
        buffer_.close();
        return End::Done;
    }
    void abortDocument() override { endDocument({}); }

  private:
    QBuffer buffer_;
    QSize area_;
    int dpi_;
    QSize sheet_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
};
