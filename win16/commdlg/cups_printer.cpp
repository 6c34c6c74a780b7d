#include "win16/commdlg/cups_printer.h"

#include <QPrinter>

#include <cups/cups.h>

#include <algorithm>

namespace win16::commdlg {
namespace {

// A CUPS destination and its capabilities, freed at the end of the scope.
class DestInfo {
  public:
    explicit DestInfo(const QString &name) {
        dest_ = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.toLocal8Bit().constData(), nullptr);
        if (dest_) info_ = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest_);
    }
    ~DestInfo() {
        if (info_) cupsFreeDestInfo(info_);
        if (dest_) cupsFreeDests(1, dest_);
    }
    DestInfo(const DestInfo &) = delete;
    DestInfo &operator=(const DestInfo &) = delete;

    bool valid() const { return dest_ && info_; }
    ipp_attribute_t *supported(const char *option) const {
        return cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest_, info_, option);
    }
    ipp_attribute_t *defaultValue(const char *option) const {
        return cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest_, info_, option);
    }
    QString localize(const char *option, const char *value) const {
        const char *text = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, dest_, info_, option, value);
        return QString::fromUtf8(text ? text : value);
    }

  private:
    cups_dest_t *dest_ = nullptr;
    cups_dinfo_t *info_ = nullptr;
};

QString readable(QString keyword) {
    // An untranslated keyword such as "large-capacity" reads "Large capacity".
    keyword.replace(QLatin1Char('-'), QLatin1Char(' '));
    if (!keyword.isEmpty()) keyword[0] = keyword[0].toUpper();
    return keyword;
}

} // namespace

CupsPrinter::CupsPrinter(const QPrinterInfo &info) : info_(info) {}

QString CupsPrinter::description() const {
    QString what = info_.description();
    if (what.isEmpty()) what = info_.makeAndModel();
    if (what.isEmpty() || what == name()) return name();
    return what + QStringLiteral(" on ") + name();
}

QList<QPageSize> CupsPrinter::pageSizes() const {
    QList<QPageSize> sizes = info_.supportedPageSizes();
    if (sizes.isEmpty()) sizes.append(defaultPageSize());
    return sizes;
}

QPageSize CupsPrinter::defaultPageSize() const {
    QPageSize size = info_.defaultPageSize();
    return size.isValid() ? size : QPageSize(QPageSize::A4);
}

const CupsPrinter::Attributes &CupsPrinter::attributes() const {
    if (attributes_) return *attributes_;
    Attributes a;
    DestInfo dest(name());
    if (dest.valid()) {
        if (ipp_attribute_t *trays = dest.supported("media-source")) {
            for (int i = 0; i < ippGetCount(trays); ++i) {
                const char *key = ippGetString(trays, i, nullptr);
                if (!key) continue;
                QString text = dest.localize("media-source", key);
                if (text == QLatin1String(key)) text = readable(text);
                a.sources.append(PaperSource{QString::fromUtf8(key), text});
            }
        }
        if (ipp_attribute_t *slot = dest.defaultValue("media-source"))
            a.defaultSource = QString::fromUtf8(ippGetString(slot, 0, nullptr));
        if (ipp_attribute_t *res = dest.defaultValue("printer-resolution")) {
            ipp_res_t units;
            int y = 0;
            int x = ippGetResolution(res, 0, &y, &units);
            a.defaultResolution = units == IPP_RES_PER_CM ? x * 254 / 100 : x;
        }
    }
    attributes_ = std::move(a);
    return *attributes_;
}

QList<PaperSource> CupsPrinter::sources() const {
    return attributes().sources;
}

QString CupsPrinter::defaultSource() const {
    const Attributes &a = attributes();
    for (const PaperSource &s : a.sources)
        if (s.key == a.defaultSource) return s.key;
    return a.sources.isEmpty() ? QString() : a.sources.first().key;
}

QList<int> CupsPrinter::resolutions() const {
    QList<int> list = info_.supportedResolutions();
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    list.removeIf([](int dpi) { return dpi <= 0; });
    if (list.isEmpty()) list.append(300);
    return list;
}

int CupsPrinter::defaultResolution() const {
    const QList<int> list = resolutions();
    const int wanted = attributes().defaultResolution;
    if (list.contains(wanted)) return wanted;
    // Without a word from CUPS: 300 dots per inch if offered, else the
    // nearest finer resolution, else the finest.
    for (int dpi : list)
        if (dpi >= 300) return dpi;
    return list.last();
}

QMarginsF CupsPrinter::printableMargins(const QPageSize &size) const {
    auto known = margins_.find(size.key());
    if (known != margins_.end()) return known->second;
    QPrinter printer(info_, QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageSize(size);
    QMarginsF margins = printer.pageLayout().margins(QPageLayout::Point);
    margins_.emplace(size.key(), margins);
    return margins;
}

std::unique_ptr<QPrinter> CupsPrinter::qtPrinter() const {
    return std::make_unique<QPrinter>(info_, QPrinter::HighResolution);
}

bool CupsPrinter::submit(const QString &pdfFile, const QString &title, const JobOptions &options,
                         QString &reason) {
    cups_option_t *list = nullptr;
    int count = 0;
    auto add = [&](const char *option, const QByteArray &value) {
        count = cupsAddOption(option, value.constData(), count, &list);
    };
    add("media", options.pageSize.key().toUtf8());
    if (options.orientation == QPageLayout::Landscape) add("landscape", "");
    if (!options.source.isEmpty()) add("media-source", options.source.toUtf8());
    add("printer-resolution", QByteArray::number(options.dotsPerInch) + "dpi");
    if (options.copies > 1) {
        add("copies", QByteArray::number(options.copies));
        if (options.collate) add("Collate", "True");
    }
    const int job =
        cupsPrintFile2(CUPS_HTTP_DEFAULT, name().toLocal8Bit().constData(),
                       pdfFile.toLocal8Bit().constData(), title.toUtf8().constData(), count, list);
    cupsFreeOptions(count, list);
    if (job > 0) return true;
    reason = QString::fromUtf8(cupsLastErrorString());
    if (reason.isEmpty()) reason = QStringLiteral("The print server did not take the job.");
    return false;
}

std::vector<std::shared_ptr<Printer>> CupsPrinter::queues() {
    std::vector<std::shared_ptr<Printer>> list;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        list.push_back(std::make_shared<CupsPrinter>(info));
    return list;
}

std::shared_ptr<Printer> CupsPrinter::queue(const QString &name) {
    if (name.isEmpty()) return nullptr;
    QPrinterInfo info = QPrinterInfo::printerInfo(name);
    if (info.isNull()) return nullptr;
    return std::make_shared<CupsPrinter>(info);
}

QString CupsPrinter::defaultQueue() {
    return QPrinterInfo::defaultPrinterName();
}

} // namespace win16::commdlg
