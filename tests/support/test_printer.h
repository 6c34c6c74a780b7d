// A printer of a test's own behind the layer's printer interface: it
// offers what the test gives it and keeps every document handed to it, or
// refuses them with a reason the test gives.
#pragma once

#include "win16/commdlg/printer.h"

#include <QByteArray>

#include <vector>

class TestPrinter final : public win16::commdlg::Printer {
  public:
    struct Job {
        QByteArray pdf;
        QString title;
        win16::commdlg::JobOptions options;
    };

    explicit TestPrinter(QString name, QString description = {});

    QString name() const override { return name_; }
    QString description() const override { return description_; }
    QList<QPageSize> pageSizes() const override { return sizes; }
    QPageSize defaultPageSize() const override { return sizes.value(defaultSize); }
    QList<win16::commdlg::PaperSource> sources() const override { return paperSources; }
    QString defaultSource() const override {
        return paperSources.isEmpty() ? QString() : paperSources.first().key;
    }
    QList<int> resolutions() const override { return dotsPerInch; }
    int defaultResolution() const override { return dotsPerInch.value(defaultDotsPerInch); }
    QMarginsF printableMargins(const QPageSize &) const override { return margins; }
    bool makesCopies() const override { return copies; }
    bool submit(const QString &pdfFile, const QString &title,
                const win16::commdlg::JobOptions &options, QString &reason) override;
    bool hasOptions() const override { return !settings.empty(); }
    bool options(std::vector<win16::commdlg::PrinterOption> &options, QString &reason,
                 std::stop_token) const override {
        options = settings;
        reason.clear();
        return true;
    }

    // What it offers; change before the dialogs ask.
    QList<QPageSize> sizes{QPageSize(QPageSize::A4), QPageSize(QPageSize::Letter)};
    int defaultSize = 0;
    QList<win16::commdlg::PaperSource> paperSources{{"upper", "Upper Tray"},
                                                    {"manual", "Manual Feed"}};
    QList<int> dotsPerInch{150, 300, 600};
    int defaultDotsPerInch = 1;
    QMarginsF margins{18, 36, 18, 36};
    bool copies = true;
    // Settings of the printer's own (Options...); none by default.
    std::vector<win16::commdlg::PrinterOption> settings;
    // Non-empty: every job is refused with this reason.
    QString refusal;

    std::vector<Job> jobs;

  private:
    QString name_;
    QString description_;
};
