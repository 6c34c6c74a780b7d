#include "win16/commdlg/cups_printer.h"

#include "win16/commdlg/cups_options.h"

#include <QFile>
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

// The options of a job, freed at the end of the scope.
class OptionList {
  public:
    OptionList() = default;
    ~OptionList() { cupsFreeOptions(count_, list_); }
    OptionList(const OptionList &) = delete;
    OptionList &operator=(const OptionList &) = delete;

    void add(const char *option, const QByteArray &value) {
        count_ = cupsAddOption(option, value.constData(), count_, &list_);
    }
    int count() const { return count_; }
    cups_option_t *list() const { return list_; }

  private:
    cups_option_t *list_ = nullptr;
    int count_ = 0;
};

// A job made on the queue, over the connection only (cupsCreateJob looks
// the queue up over a connection of its own, which waits on a silent
// server for a minute); 0 when the server does not make it.
int createJob(CupsConnection &connection, const QByteArray &queue, const QByteArray &title,
              const OptionList &options) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.constData());
    ipp_t *request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    cupsEncodeOptions2(request, options.count(), options.list(), IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, options.count(), options.list(), IPP_TAG_JOB);
    const QByteArray resource = "/printers/" + queue;
    ipp_t *answer = cupsDoRequest(connection.http(), request, resource.constData());
    ipp_attribute_t *id = answer ? ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER) : nullptr;
    const int job = id && cupsLastError() <= IPP_STATUS_OK_CONFLICTING ? ippGetInteger(id, 0) : 0;
    ippDelete(answer);
    return job;
}

// Takes a job that did not go through back from the server, on a
// connection of its own (the first may be in the middle of a request),
// briefly: the program waits for it without taking its messages.
void cancelJob(const QByteArray &queue, int job) {
    CupsConnection connection({}, std::chrono::seconds(1));
    if (connection.http()) cupsCancelJob2(connection.http(), queue.constData(), job, 0);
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
                if (text == QLatin1String(key)) text = readableKeyword(text);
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

bool CupsPrinter::options(std::vector<PrinterOption> &options, QString &reason) const {
    CupsConnection connection;
    return readCupsOptions(connection, name(), options, reason);
}

bool CupsPrinter::submit(const QString &pdfFile, const QString &title, const JobOptions &options,
                         QString &reason) {
    return handOver(pdfFile, title, options, {}, reason);
}

bool CupsPrinter::handOver(const QString &pdfFile, const QString &title, const JobOptions &options,
                           std::stop_token stop, QString &reason) {
    QFile file(pdfFile);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("The document cannot be read back: ") + file.errorString();
        return false;
    }
    CupsConnection connection(stop);
    if (!connection.http()) {
        reason = connection.reason();
        return false;
    }
    const QByteArray queue = name().toUtf8();
    // Settings of the printer's own go only to a printer that still offers
    // them: otherwise nothing is sent.
    if (!options.choices.empty()) {
        std::vector<PrinterOption> offered;
        if (!readCupsOptions(connection, name(), offered, reason)) return false;
        if (!choicesOffered(options.choices, offered, reason)) return false;
    }
    OptionList list;
    list.add("media", options.pageSize.key().toUtf8());
    if (options.orientation == QPageLayout::Landscape) list.add("landscape", "");
    if (!options.source.isEmpty()) list.add("media-source", options.source.toUtf8());
    list.add("printer-resolution", QByteArray::number(options.dotsPerInch) + "dpi");
    if (options.copies > 1) {
        list.add("copies", QByteArray::number(options.copies));
        if (options.collate) list.add("Collate", "True");
    }
    for (const auto &[key, value] : options.choices)
        list.add(key.toUtf8().constData(), value.toUtf8());

    const QByteArray jobTitle = title.toUtf8();
    const int job = createJob(connection, queue, jobTitle, list);
    if (job <= 0) {
        reason = connection.reason();
        return false;
    }
    bool sent = cupsStartDocument(connection.http(), queue.constData(), job, jobTitle.constData(),
                                  CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    char chunk[32768];
    qint64 size = 0;
    while (sent && !connection.stopped() && (size = file.read(chunk, sizeof chunk)) > 0) {
        sent = cupsWriteRequestData(connection.http(), chunk, static_cast<size_t>(size)) ==
               HTTP_STATUS_CONTINUE;
        connection.progressed();
    }
    sent =
        sent && size == 0 && !connection.stopped() &&
        cupsFinishDocument(connection.http(), queue.constData()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (sent && !connection.stopped()) return true;
    reason = size < 0 ? QStringLiteral("The document cannot be read back: ") + file.errorString()
                      : connection.reason();
    // A silent server cannot be asked to cancel either.
    if (!connection.silent()) cancelJob(queue, job);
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
