#include "win16/commdlg/cups_printer.h"

#include "win16/commdlg/cups_options.h"

#include <QFile>
#include <QSizeF>

#include <cups/cups.h>

#include <algorithm>
#include <thread>

namespace win16::commdlg {
namespace {

// A CUPS destination and its capabilities, read over the connection and
// freed at the end of the scope.
class DestInfo {
  public:
    DestInfo(http_t *http, const QByteArray &name) : http_(http) {
        dest_ = cupsGetNamedDest(http_, name.constData(), nullptr);
        if (dest_) info_ = cupsCopyDestInfo(http_, dest_);
    }
    ~DestInfo() {
        if (info_) cupsFreeDestInfo(info_);
        if (dest_) cupsFreeDests(1, dest_);
    }
    DestInfo(const DestInfo &) = delete;
    DestInfo &operator=(const DestInfo &) = delete;

    bool found() const { return dest_ != nullptr; }
    bool valid() const { return dest_ && info_; }
    ipp_attribute_t *supported(const char *option) const {
        return cupsFindDestSupported(http_, dest_, info_, option);
    }
    ipp_attribute_t *defaultValue(const char *option) const {
        return cupsFindDestDefault(http_, dest_, info_, option);
    }
    QString localize(const char *option, const char *value) const {
        const char *text = cupsLocalizeDestValue(http_, dest_, info_, option, value);
        return QString::fromUtf8(text ? text : value);
    }
    int mediaCount() const {
        return cupsGetDestMediaCount(http_, dest_, info_, CUPS_MEDIA_FLAGS_DEFAULT);
    }
    bool media(int i, cups_size_t &size) const {
        return cupsGetDestMediaByIndex(http_, dest_, info_, i, CUPS_MEDIA_FLAGS_DEFAULT, &size);
    }
    bool media(const char *name, cups_size_t &size) const {
        return cupsGetDestMediaByName(http_, dest_, info_, name, CUPS_MEDIA_FLAGS_DEFAULT, &size);
    }

  private:
    http_t *http_;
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

// A request, deleted at the end of the scope.
struct Request {
    ipp_t *ipp;
    explicit Request(ipp_t *request) : ipp(request) {}
    ~Request() { ippDelete(ipp); }
    Request(const Request &) = delete;
    Request &operator=(const Request &) = delete;
};

// A sheet size as CUPS gives it (hundredths of millimetres): one of the
// known sizes where it is one, else a size of its own under CUPS's name.
QPageSize pageSizeOf(const cups_size_t &size) {
    const QSizeF mm(size.width / 100.0, size.length / 100.0);
    const QPageSize::PageSizeId id =
        QPageSize::id(mm, QPageSize::Millimeter, QPageSize::FuzzyMatch);
    if (id != QPageSize::Custom) return QPageSize(id);
    const pwg_media_t *pwg = pwgMediaForPWG(size.media);
    const QString name = QString::fromUtf8(pwg && pwg->ppd ? pwg->ppd : size.media);
    return QPageSize(mm, QPageSize::Millimeter, name, QPageSize::ExactMatch);
}

QMarginsF marginsOf(const cups_size_t &size) {
    auto points = [](int hundredths) { return hundredths * 72.0 / 2540.0; };
    return QMarginsF(points(size.left), points(size.top), points(size.right), points(size.bottom));
}

double area(const QMarginsF &m) {
    return m.left() + m.top() + m.right() + m.bottom();
}

CupsPrinter::Capabilities capabilitiesOf(const DestInfo &dest) {
    CupsPrinter::Capabilities c;
    // Each size once, in the printer's order, with the widest margins any
    // of its entries has (an entry without margins is a borderless one).
    auto add = [&](const cups_size_t &size) {
        if (size.width <= 0 || size.length <= 0) return;
        const QPageSize page = pageSizeOf(size);
        const QMarginsF margins = marginsOf(size);
        auto known = std::find_if(c.sizes.begin(), c.sizes.end(),
                                  [&](const QPageSize &s) { return s.isEquivalentTo(page); });
        if (known == c.sizes.end()) {
            c.sizes.append(page);
            c.margins.append(margins);
        } else if (QMarginsF &kept = c.margins[known - c.sizes.begin()];
                   area(margins) > area(kept)) {
            kept = margins;
        }
    };
    cups_size_t size{};
    if (ipp_attribute_t *names = dest.supported("media"))
        for (int i = 0; i < ippGetCount(names); ++i)
            if (const char *name = ippGetString(names, i, nullptr); name && dest.media(name, size))
                add(size);
    const int count = dest.mediaCount();
    for (int i = 0; i < count; ++i)
        if (dest.media(i, size)) add(size);
    if (ipp_attribute_t *preset = dest.defaultValue("media"))
        if (const char *name = ippGetString(preset, 0, nullptr); name && dest.media(name, size))
            c.defaultSize = pageSizeOf(size);

    if (ipp_attribute_t *trays = dest.supported("media-source")) {
        for (int i = 0; i < ippGetCount(trays); ++i) {
            const char *key = ippGetString(trays, i, nullptr);
            if (!key) continue;
            QString text = dest.localize("media-source", key);
            if (text == QLatin1String(key)) text = readableKeyword(text);
            c.sources.append(PaperSource{QString::fromUtf8(key), text});
        }
    }
    if (ipp_attribute_t *slot = dest.defaultValue("media-source"))
        c.defaultSource = QString::fromUtf8(ippGetString(slot, 0, nullptr));

    auto dotsPerInch = [](ipp_attribute_t *res, int i) {
        ipp_res_t units;
        int y = 0;
        const int x = ippGetResolution(res, i, &y, &units);
        return units == IPP_RES_PER_CM ? x * 254 / 100 : x;
    };
    if (ipp_attribute_t *res = dest.supported("printer-resolution"))
        for (int i = 0; i < ippGetCount(res); ++i)
            if (const int dpi = dotsPerInch(res, i); dpi > 0) c.resolutions.append(dpi);
    std::sort(c.resolutions.begin(), c.resolutions.end());
    c.resolutions.erase(std::unique(c.resolutions.begin(), c.resolutions.end()),
                        c.resolutions.end());
    if (ipp_attribute_t *res = dest.defaultValue("printer-resolution"))
        c.defaultResolution = dotsPerInch(res, 0);
    return c;
}

// The request that makes a job of the whole document on the queue.
ipp_t *printJobRequest(const QByteArray &queue, const QByteArray &title,
                       const OptionList &options) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.constData());
    ipp_t *request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                 CUPS_FORMAT_PDF);
    cupsEncodeOptions2(request, options.count(), options.list(), IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, options.count(), options.list(), IPP_TAG_JOB);
    return request;
}

// Starts the request of that whole length (its attributes and the data
// that follows) without waiting, as the library's own call would, a
// second for the server to say it may go on: a silent server costs the
// silence limit and no more.
bool sendRequest(http_t *http, ipp_t *request, const QByteArray &resource, size_t length) {
    httpClearFields(http);
    httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    httpSetLength(http, length);
    if (httpPost(http, resource.constData()) != 0) return false;
    ippSetState(request, IPP_STATE_IDLE);
    for (ipp_state_t state; (state = ippWrite(http, request)) != IPP_STATE_DATA;)
        if (state == IPP_STATE_ERROR) return false;
    return true;
}

// The job the answer names; 0 when it names none or is a refusal.
int jobOf(ipp_t *answer) {
    if (!answer || ippGetStatusCode(answer) > IPP_STATUS_OK_EVENTS_COMPLETE) return 0;
    ipp_attribute_t *id = ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER);
    return id ? ippGetInteger(id, 0) : 0;
}

// The answer to a job whose sender was stopped before the server had
// answered: it is waited for in the background, however long the server
// stays silent (while the program runs), and a job the server made after
// all is cancelled as soon as it says so.
void cancelWhenAnswered(std::unique_ptr<CupsConnection> connection, QByteArray resource,
                        QByteArray queue) {
    std::thread([connection = std::move(connection), resource, queue] {
        connection->ignoreStop();
        connection->ignoreSilence();
        connection->progressed();
        ipp_t *answer = cupsGetResponse(connection->http(), resource.constData());
        if (const int job = jobOf(answer))
            cupsCancelJob2(connection->http(), queue.constData(), job, 0);
        ippDelete(answer);
    }).detach();
}

} // namespace

CupsPrinter::CupsPrinter(QString name, QString description,
                         std::optional<Capabilities> capabilities)
    : name_(std::move(name)), description_(std::move(description)),
      capabilities_(std::move(capabilities)) {}

std::shared_ptr<Printer> CupsPrinter::readied(std::stop_token stop, QString &reason) const {
    CupsConnection connection(std::move(stop));
    if (!connection.http()) {
        reason = connection.reason();
        return nullptr;
    }
    DestInfo dest(connection.http(), name_.toUtf8());
    if (!dest.valid()) {
        reason = dest.found() || connection.silent()
                     ? connection.reason()
                     : QStringLiteral("The print server no longer has the printer %1.").arg(name_);
        return nullptr;
    }
    return std::make_shared<CupsPrinter>(name_, description_, capabilitiesOf(dest));
}

QList<QPageSize> CupsPrinter::pageSizes() const {
    QList<QPageSize> sizes = capabilities_ ? capabilities_->sizes : QList<QPageSize>();
    if (sizes.isEmpty()) sizes.append(defaultPageSize());
    return sizes;
}

QPageSize CupsPrinter::defaultPageSize() const {
    if (capabilities_ && capabilities_->defaultSize.isValid()) return capabilities_->defaultSize;
    if (capabilities_ && !capabilities_->sizes.isEmpty()) return capabilities_->sizes.first();
    return QPageSize(QPageSize::A4);
}

QList<PaperSource> CupsPrinter::sources() const {
    return capabilities_ ? capabilities_->sources : QList<PaperSource>();
}

QString CupsPrinter::defaultSource() const {
    const QList<PaperSource> list = sources();
    for (const PaperSource &s : list)
        if (s.key == capabilities_->defaultSource) return s.key;
    return list.isEmpty() ? QString() : list.first().key;
}

QList<int> CupsPrinter::resolutions() const {
    QList<int> list = capabilities_ ? capabilities_->resolutions : QList<int>();
    if (list.isEmpty()) list.append(300);
    return list;
}

int CupsPrinter::defaultResolution() const {
    const QList<int> list = resolutions();
    const int wanted = capabilities_ ? capabilities_->defaultResolution : 0;
    if (list.contains(wanted)) return wanted;
    // Without a word from CUPS: 300 dots per inch if offered, else the
    // nearest finer resolution, else the finest.
    for (int dpi : list)
        if (dpi >= 300) return dpi;
    return list.last();
}

QMarginsF CupsPrinter::printableMargins(const QPageSize &size) const {
    if (capabilities_)
        for (qsizetype i = 0; i < capabilities_->sizes.size(); ++i)
            if (capabilities_->sizes[i].isEquivalentTo(size)) return capabilities_->margins[i];
    return QMarginsF();
}

bool CupsPrinter::options(std::vector<PrinterOption> &options, QString &reason,
                          std::stop_token stop) const {
    CupsConnection connection(std::move(stop));
    return readCupsOptions(connection, name(), options, reason);
}

bool CupsPrinter::submit(const QString &pdfFile, const QString &title, const JobOptions &options,
                         QString &reason) {
    return handOver(pdfFile, title, options, {}, reason) == Delivery::Taken;
}

Printer::Delivery CupsPrinter::handOver(const QString &pdfFile, const QString &title,
                                        const JobOptions &options, std::stop_token stop,
                                        QString &reason) {
    QFile file(pdfFile);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("The document cannot be read back: ") + file.errorString();
        return Delivery::Refused;
    }
    auto connection = std::make_unique<CupsConnection>(stop);
    if (!connection->http()) {
        reason = connection->reason();
        return Delivery::Refused;
    }
    http_t *http = connection->http();
    const QByteArray queue = name().toUtf8();
    // Settings of the printer's own go only to a printer that still offers
    // them: otherwise nothing is sent.
    if (!options.choices.empty()) {
        std::vector<PrinterOption> offered;
        if (!readCupsOptions(*connection, name(), offered, reason)) return Delivery::Refused;
        if (!choicesOffered(options.choices, offered, reason)) return Delivery::Refused;
    }
    OptionList list;
    list.add("media", options.pageSize.key().toUtf8());
    if (options.orientation == QPageLayout::Landscape) list.add("landscape", "");
    if (!options.source.isEmpty()) list.add("media-source", options.source.toUtf8());
    list.add("printer-resolution", QByteArray::number(options.dotsPerInch) + "dpi");
    if (options.asGiven) {
        list.add("print-scaling", "none");
        list.add("fit-to-page", "false");
    }
    if (options.copies > 1) {
        list.add("copies", QByteArray::number(options.copies));
        if (options.collate) list.add("Collate", "True");
    }
    for (const auto &[key, value] : options.choices)
        list.add(key.toUtf8().constData(), value.toUtf8());

    const QByteArray resource = "/printers/" + queue;
    Request request(printJobRequest(queue, title.toUtf8(), list));
    connection->progressed();
    bool sent = sendRequest(http, request.ipp, resource,
                            ippLength(request.ipp) + static_cast<size_t>(file.size()));
    // Less than HTTP_MAX_BUFFER: a chunk that size makes the library look
    // for the answer itself, which is read below.
    char chunk[16384];
    qint64 size = 0;
    while (sent && !connection->stopped() && (size = file.read(chunk, sizeof chunk)) > 0) {
        sent = cupsWriteRequestData(http, chunk, static_cast<size_t>(size)) == HTTP_STATUS_CONTINUE;
        connection->progressed();
    }
    const bool whole = sent && size >= 0 && file.atEnd();
    if (size < 0) {
        reason = QStringLiteral("The document cannot be read back: ") + file.errorString();
        return Delivery::Refused;
    }
    // Stopped before the server had it whole: the connection closes on a
    // part of the request, of which no job is made.
    if (!whole && connection->stopped()) return Delivery::Withdrawn;
    if (!sent) {
        // The server has not got the document whole: it makes no job.
        reason = connection->reason();
        return Delivery::Refused;
    }
    // The document is sent: the server's answer says whether it made the
    // job. A stop now leaves the answer to be waited for in the background.
    while (!httpWait(http, 100)) {
        if (connection->stopped()) {
            cancelWhenAnswered(std::move(connection), resource, queue);
            reason.clear();
            return Delivery::CancelPending;
        }
        if (connection->silentTooLong()) {
            reason = QStringLiteral("The print server did not answer for %1 after the document "
                                    "was sent.")
                         .arg(silenceInWords(silenceLimit()));
            return Delivery::Unconfirmed;
        }
    }
    ipp_t *answer = cupsGetResponse(http, resource.constData());
    const bool made = jobOf(answer) > 0;
    ippDelete(answer);
    if (made) return Delivery::Taken;
    reason = connection->reason();
    return Delivery::Refused;
}

bool CupsPrinter::queues(Queues &queues, QString &reason, std::stop_token stop) {
    queues = {};
    CupsConnection connection(std::move(stop));
    // A server that is not running has no queues.
    if (!connection.http()) return true;
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(connection.http(), &dests);
    if (connection.silent() || connection.stopped() ||
        (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
         cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)) {
        cupsFreeDests(count, dests);
        reason = connection.reason();
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const cups_dest_t &dest = dests[i];
        if (dest.instance) continue;
        const QString name = QString::fromUtf8(dest.name);
        QString what =
            QString::fromUtf8(cupsGetOption("printer-info", dest.num_options, dest.options));
        if (what.isEmpty())
            what = QString::fromUtf8(
                cupsGetOption("printer-make-and-model", dest.num_options, dest.options));
        const QString description =
            what.isEmpty() || what == name ? name : what + QStringLiteral(" on ") + name;
        queues.printers.push_back(std::make_shared<CupsPrinter>(name, description));
        if (dest.is_default) queues.defaultQueue = name;
    }
    cupsFreeDests(count, dests);
    return true;
}

} // namespace win16::commdlg
