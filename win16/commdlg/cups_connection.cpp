#include "win16/commdlg/cups_connection.h"

#include <cstring>

namespace win16::commdlg {
namespace {
// How often a silent wait looks at the stop request and the clock.
constexpr double kWaitStep = 0.1; // seconds
} // namespace

QString silenceInWords(std::chrono::milliseconds silence) {
    const double seconds = static_cast<double>(silence.count()) / 1000.0;
    return QStringLiteral("%1 second%2").arg(seconds).arg(seconds == 1.0 ? "" : "s");
}

CupsConnection::CupsConnection(std::stop_token stop)
    : CupsConnection(std::move(stop), silenceLimit()) {}

CupsConnection::CupsConnection(std::stop_token stop, std::chrono::milliseconds silence)
    : stop_(std::move(stop)), silence_(silence) {
    // httpConnect2 looks at the flag between its waits.
    std::stop_callback cancel(stop_, [this] { std::atomic_ref<int>(cancelConnect_).store(1); });
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         static_cast<int>(silence_.count()), &cancelConnect_);
    if (http_) httpSetTimeout(http_, kWaitStep, &CupsConnection::keepWaiting, this);
}

CupsConnection::~CupsConnection() {
    if (http_) httpClose(http_);
}

int CupsConnection::keepWaiting(http_t *, void *data) {
    auto *self = static_cast<CupsConnection *>(data);
    if (self->stopped() && !self->ignoreStop_) return 0;
    return self->silentTooLong() ? 0 : 1;
}

bool CupsConnection::silentTooLong() {
    if (ignoreSilence_ || Clock::now() - lastProgress_.load() < silence_) return false;
    silent_ = true;
    return true;
}

QString CupsConnection::reason() const {
    // CUPS's words for the failure: for a silent server what the
    // connection met (a timeout; libcups's last error then says "Success"),
    // else its last error.
    QString said = QString::fromUtf8(cupsLastErrorString());
    if (silent_ && http_ && httpError(http_))
        said = QString::fromLocal8Bit(std::strerror(httpError(http_)));
    if (silent_) {
        const QString what =
            QStringLiteral("The print server did not answer for %1.").arg(silenceInWords(silence_));
        return said.isEmpty() ? what : what + QStringLiteral(" (") + said + QStringLiteral(")");
    }
    if (!http_ && said.isEmpty()) return QStringLiteral("The print server cannot be reached.");
    return said.isEmpty() ? QStringLiteral("The print server did not take the job.") : said;
}

} // namespace win16::commdlg
