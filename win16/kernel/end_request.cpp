/*
 * SIGTERM and SIGHUP are caught by a handler that writes the signal number as a byte into a
 * non-blocking pipe. A Qt notifier on the pipe's read end then calls the request callback from the
 * event loop, once for each byte. endSignal reports the first signal caught, and endBySignal
 * raises it again with the default action.
 */
#include "win16/kernel/end_request.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace win16::kernel {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP};

std::atomic<int> firstSignal{0};
int wakeFds[2] = {-1, -1};

struct Watch {
    std::function<void(int)> request;
    QSocketNotifier *notifier = nullptr; // owned by the application
};
Watch &watch() {
    static Watch w;
    return w;
}

// The handler: async-signal-safe only. The signal's number travels through
// the pipe; errno is kept for the code it interrupted.
void noted(int signal) {
    const int saved = errno;
    int expected = 0;
    // Only the first signal is recorded: the exchange succeeds only while the value is still 0.
    firstSignal.compare_exchange_strong(expected, signal);
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] ssize_t ignored = ::write(wakeFds[1], &byte, 1);
    errno = saved;
}

void readSignals() {
    unsigned char bytes[16];
    for (;;) {
        const ssize_t n = ::read(wakeFds[0], bytes, sizeof bytes);
        // The read end is non-blocking, so an empty pipe returns -1 and the loop ends.
        if (n <= 0) return;
        for (ssize_t i = 0; i < n; ++i)
            if (watch().request) watch().request(bytes[i]);
    }
}

} // namespace

void watchEndSignals(std::function<void(int)> request) {
    watch().request = std::move(request);
    // The callback is replaced on every call, but the pipe, notifier and handlers are set up only
    // once, and only after a QCoreApplication exists.
    if (watch().notifier || !QCoreApplication::instance()) return;
    if (::pipe2(wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    watch().notifier =
        new QSocketNotifier(wakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(watch().notifier, &QSocketNotifier::activated, [] { readSignals(); });
    struct sigaction action {};
    action.sa_handler = noted;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

int endSignal() {
    return firstSignal.load();
}

void endBySignal() {
    const int signal = firstSignal.load();
    if (!signal) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    // The signal is unblocked so that raise delivers it at once with its default action.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
}

} // namespace win16::kernel
