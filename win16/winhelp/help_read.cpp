/*
 * Reads a whole file into memory for the help engine, refusing anything that is not a regular file
 * or that holds more than the limit. A failure gives no bytes and a short phrase saying why: an
 * errno text or a size message.
 */
#include "win16/winhelp/help_read.h"

#include "win16/profile/profile_fd.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace win16::winhelp {
namespace {

QString megabytes(qint64 bytes) {
    // Rounds up to whole megabytes (MiB): 1 byte gives "1", and 16 MiB plus one byte gives "17".
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

HelpPart failed(QString why) {
    return {std::nullopt, std::move(why)};
}

} // namespace

HelpPart readHelpPart(const QString &path, qint64 limit) {
    const QByteArray name = path.toLocal8Bit();
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
    // terminal device from becoming the controlling terminal.
    profile::UniqueFd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd) return failed(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return failed(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(st.st_mode)) return failed(QStringLiteral("it is not a regular file"));
    const auto tooLarge = [limit](qint64 size) {
        return failed(QStringLiteral("it holds %1 MB, more than the %2 MB allowed")
                          .arg(megabytes(size), megabytes(limit)));
    };
    // The size given by fstat is checked first; the loop below checks again while reading.
    if (st.st_size > limit) return tooLarge(st.st_size);
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(st.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        // A read interrupted by a signal is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0) break;
        // A file that grows while it is read is held to the same bound.
        if (bytes.size() + n > limit) return tooLarge(bytes.size() + n);
        bytes.append(chunk, n);
    }
    return {std::move(bytes), {}};
}

} // namespace win16::winhelp
