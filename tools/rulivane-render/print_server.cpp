/*
 * Speaks to the CUPS server through libcups for one queue. connect opens the connection and choose
 * picks the queue and its details; these must come before the sheet queries and print, which use
 * the connection, destination and info in cups_. Each request calls asking first, which restarts
 * the silence clock and records what was asked. libcups' timeout callback checks silentTooLong and
 * marks the server silent, so a later failure is reported as that silence rather than as libcups'
 * last error. run, in the header, watches the same clock from outside.
 */
#include "tools/rulivane-render/print_server.h"

#include "tools/rulivane-render/cups_library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace render {

namespace {

// How often a wait looks at the clock.
constexpr double kWaitStep = 0.1; // seconds

// CUPS gives sizes in hundredths of a millimetre: 21000 becomes 210.0.
double mm(int hundredths) {
    return hundredths / 100.0;
}

// A sheet as CUPS gives it, turned when the sheet asked for was turned:
// its edges then those of either turn, the wider of each pair, as it is
// not known which way the queue turns a page.
Media mediaOf(const cups_size_t &size, bool turned) {
    Media m;
    m.name = size.media;
    // The PWG table's PPD name, such as A4, is used where there is one; otherwise the media name
    // stands.
    const pwg_media_t *pwg = libcups().pwgMediaForPWG(size.media);
    m.shortName = pwg && pwg->ppd ? pwg->ppd : size.media;
    m.width = mm(size.width);
    m.height = mm(size.length);
    m.left = mm(size.left);
    m.top = mm(size.top);
    m.right = mm(size.right);
    m.bottom = mm(size.bottom);
    if (turned) {
        std::swap(m.width, m.height);
        // With edges left 3, right 5, top 4 and bottom 6, the turned sheet gets left = right = 6
        // and top = bottom = 5.
        const double across = std::max(m.top, m.bottom), down = std::max(m.left, m.right);
        m.left = m.right = across;
        m.top = m.bottom = down;
    }
    return m;
}

// The request's answer, deleted at the end of the scope.
struct Answer {
    ipp_t *ipp;
    explicit Answer(ipp_t *answer) : ipp(answer) {}
    ~Answer() { libcups().ippDelete(ipp); }
    Answer(const Answer &) = delete;
    Answer &operator=(const Answer &) = delete;
};

} // namespace

// What libcups hands out for the chosen queue, freed with the server.
struct PrintServer::Cups {
    http_t *http = nullptr;
    cups_dest_t *dest = nullptr;
    cups_dinfo_t *info = nullptr;

    ~Cups() {
        if (info) libcups().cupsFreeDestInfo(info);
        if (dest) libcups().cupsFreeDests(1, dest);
        if (http) libcups().httpClose(http);
    }
    // libcups calls this every kWaitStep while it waits; returning 0 makes it stop waiting.
    static int keepWaiting(http_t *, void *data) {
        return static_cast<PrintServer *>(data)->silentTooLong() ? 0 : 1;
    }
};

PrintServer::PrintServer(std::chrono::seconds silence)
    : silence_(silence), cups_(std::make_unique<Cups>()) {}

PrintServer::~PrintServer() = default;

void PrintServer::asking(const std::string &when) {
    {
        // when_ is guarded because silenceMessage may read it from the thread that waits in run
        // while this thread sets it.
        std::lock_guard lock(mutex_);
        when_ = when;
    }
    progressed();
}

bool PrintServer::silentTooLong() {
    if (Clock::now() - lastProgress_.load() < silence_) return false;
    // silent_ stays set once set, so every later failure is reported as the server's silence.
    silent_ = true;
    return true;
}

std::string PrintServer::silenceMessage() const {
    std::lock_guard lock(mutex_);
    return std::string("the print server at ") + libcups().cupsServer() + " did not answer for " +
           std::to_string(silence_.count()) + " second" + (silence_.count() == 1 ? "" : "s") + " " +
           when_;
}

void PrintServer::failed(const std::string &what) const {
    if (silent_) throw PrintError(silenceMessage());
    throw PrintError(what + ": " + libcups().cupsLastErrorString());
}

void PrintServer::gaveUp() const {
    abandoned_ = true;
    throw PrintError(silenceMessage());
}

void PrintServer::connect() {
    asking("when it was reached");
    // The connection is opened blocking, with the allowed silence in milliseconds as its own
    // timeout.
    cups_->http = libcups().httpConnect2(
        libcups().cupsServer(), libcups().ippPort(), nullptr, AF_UNSPEC, libcups().cupsEncryption(),
        1, static_cast<int>(std::chrono::milliseconds(silence_).count()), nullptr);
    if (!cups_->http)
        throw PrintError(std::string("cannot reach the print server at ") + libcups().cupsServer() +
                         ": " + libcups().cupsLastErrorString());
    libcups().httpSetTimeout(cups_->http, kWaitStep, &Cups::keepWaiting, this);
}

void PrintServer::choose(const std::string &queue) {
    const std::string which = queue.empty() ? "its default printer" : "the printer " + queue;
    asking("when asked for " + which);
    cups_->dest =
        libcups().cupsGetNamedDest(cups_->http, queue.empty() ? nullptr : queue.c_str(), nullptr);
    if (!cups_->dest) {
        // A not-found answer falls through so the queues can be listed; any other error, or
        // silence, fails at once.
        if (silent_ || (libcups().cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE &&
                        libcups().cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND))
            failed("cannot ask the print server for " + which);
        if (queue.empty())
            throw PrintError("the print server has no default printer: give --printer QUEUE");
        // The queues there are, to name in the message.
        cups_dest_t *dests = nullptr;
        asking("when asked for its printers");
        const int count = libcups().cupsGetDests2(cups_->http, &dests);
        std::string names;
        for (int i = 0; i < count; ++i)
            if (!dests[i].instance) names += std::string(names.empty() ? "" : ", ") + dests[i].name;
        libcups().cupsFreeDests(count, dests);
        if (silent_) failed("");
        throw PrintError("the print server has no printer " + queue +
                         (names.empty() ? " (it has none)" : " (it has " + names + ")"));
    }
    // A default queue asked for by an empty name is known from here on by its own name.
    queue_ = cups_->dest->name;
    asking("when asked about " + queue_);
    cups_->info = libcups().cupsCopyDestInfo(cups_->http, cups_->dest);
    if (!cups_->info) failed("cannot ask the print server about " + queue_);
}

std::optional<Media> PrintServer::media(double width, double height) {
    const bool turned = width > height;
    // The sheet is asked for upright and in hundredths of a millimetre: 297 x 210 becomes 21000 x
    // 29700, turned.
    if (turned) std::swap(width, height);
    cups_size_t size{};
    asking("when asked for " + queue_ + "'s sheets");
    if (!libcups().cupsGetDestMediaBySize(
            cups_->http, cups_->dest, cups_->info, static_cast<int>(std::lround(width * 100)),
            static_cast<int>(std::lround(height * 100)), CUPS_MEDIA_FLAGS_DEFAULT, &size)) {
        if (silent_) failed("");
        return std::nullopt;
    }
    return mediaOf(size, turned);
}

Media PrintServer::defaultMedia() {
    // The user's own default for the queue, else the queue's.
    const char *name =
        libcups().cupsGetOption("media", cups_->dest->num_options, cups_->dest->options);
    asking("when asked for " + queue_ + "'s sheets");
    // The queue's preset is looked up only when the user's own options name no media.
    if (ipp_attribute_t *preset =
            name ? nullptr
                 : libcups().cupsFindDestDefault(cups_->http, cups_->dest, cups_->info, "media"))
        name = libcups().ippGetString(preset, 0, nullptr);
    cups_size_t size{};
    // If the named sheet cannot be found, the queue's default sheet is tried before failing.
    if (!(name && libcups().cupsGetDestMediaByName(cups_->http, cups_->dest, cups_->info, name,
                                                   CUPS_MEDIA_FLAGS_DEFAULT, &size)) &&
        !libcups().cupsGetDestMediaDefault(cups_->http, cups_->dest, cups_->info,
                                           CUPS_MEDIA_FLAGS_DEFAULT, &size))
        failed("cannot learn " + queue_ + "'s sheet");
    Media media = mediaOf(size, false);
    // A sheet of a standard size is that size, though a queue may round it.
    if (const pwg_media_t *pwg = libcups().pwgMediaForPWG(size.media); pwg && pwg->width > 0) {
        media.width = mm(pwg->width);
        media.height = mm(pwg->length);
    }
    return media;
}

std::vector<std::string> PrintServer::mediaNames() {
    std::vector<std::string> names;
    asking("when asked for " + queue_ + "'s sheets");
    const int count = libcups().cupsGetDestMediaCount(cups_->http, cups_->dest, cups_->info,
                                                      CUPS_MEDIA_FLAGS_DEFAULT);
    for (int i = 0; i < count; ++i) {
        cups_size_t size{};
        if (!libcups().cupsGetDestMediaByIndex(cups_->http, cups_->dest, cups_->info, i,
                                               CUPS_MEDIA_FLAGS_DEFAULT, &size))
            continue;
        const std::string name = mediaOf(size, false).shortName;
        // Different sizes may share a short name; each name is listed once.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

int PrintServer::print(const std::string &pdf, const std::string &title,
                       const JobOptions &options) {
    cups_option_t *list = nullptr;
    int count = 0;
    for (const auto &[name, value] : options)
        count = libcups().cupsAddOption(name.c_str(), value.c_str(), count, &list);
    char uri[HTTP_MAX_URI];
    libcups().httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                               libcups().ippPort(), "/printers/%s", queue_.c_str());
    ipp_t *request = libcups().ippNewRequest(IPP_OP_PRINT_JOB);
    libcups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    libcups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
                           nullptr, libcups().cupsUser());
    libcups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr,
                           title.c_str());
    libcups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                           CUPS_FORMAT_PDF);
    // Each call adds only the options that belong to its group, so both groups are encoded from
    // the one list.
    libcups().cupsEncodeOptions2(request, count, list, IPP_TAG_OPERATION);
    libcups().cupsEncodeOptions2(request, count, list, IPP_TAG_JOB);
    libcups().cupsFreeOptions(count, list);

    const std::string resource = "/printers/" + queue_;
    asking("while the paper was sent; nothing was printed");
    // The declared length covers the IPP header and the whole PDF, which is then streamed after
    // it; the request can be deleted once sent.
    bool sent = libcups().cupsSendRequest(cups_->http, request, resource.c_str(),
                                          libcups().ippLength(request) + pdf.size()) ==
                HTTP_STATUS_CONTINUE;
    libcups().ippDelete(request);
    constexpr std::size_t kChunk = 16384;
    // The PDF goes in 16384-byte chunks, each restarting the silence clock, so a slow but moving
    // upload is not taken for silence.
    for (std::size_t at = 0; sent && at < pdf.size(); at += kChunk) {
        sent = libcups().cupsWriteRequestData(cups_->http, pdf.data() + at,
                                              std::min(kChunk, pdf.size() - at)) ==
               HTTP_STATUS_CONTINUE;
        progressed();
    }
    if (!sent) failed("cannot send the paper to " + queue_);
    asking("after the paper was sent: look at the queue (lpstat -o " + queue_ +
           ") before printing again");
    Answer answer(libcups().cupsGetResponse(cups_->http, resource.c_str()));
    if (silent_) failed("");
    ipp_attribute_t *job =
        answer.ipp ? libcups().ippFindAttribute(answer.ipp, "job-id", IPP_TAG_INTEGER) : nullptr;
    // A missing answer, an error status or an answer without a job id all count as a refusal.
    if (!answer.ipp || libcups().ippGetStatusCode(answer.ipp) > IPP_STATUS_OK_EVENTS_COMPLETE ||
        !job)
        failed(queue_ + " did not take the paper");
    return libcups().ippGetInteger(job, 0);
}

} // namespace render
