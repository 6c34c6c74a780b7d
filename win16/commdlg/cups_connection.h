// A connection of our own to the CUPS server, for requests that must not
// hang: a server that stops answering is given up after a bounded
// silence, and a stop request ends the wait at once. One connection serves
// one thread; libcups keeps its last error per thread, so the reason of a
// failure is read on the thread that met it.
#pragma once

#ifndef WIN16_LINKS_COMMDLG
#error "a header of win16/commdlg where that module is not linked"
#endif

#include <QString>

#include <atomic>
#include <chrono>
#include <stop_token>

#include <cups/cups.h>

namespace win16::commdlg {

class CupsConnection {
  public:
    // How long the server may stay silent before a request is given up.
    static constexpr std::chrono::milliseconds kSilence{6000};

    explicit CupsConnection(std::stop_token stop = {},
                            std::chrono::milliseconds silence = kSilence);
    ~CupsConnection();
    CupsConnection(const CupsConnection &) = delete;
    CupsConnection &operator=(const CupsConnection &) = delete;

    // nullptr when the server cannot be reached (reason() says why).
    http_t *http() const { return http_; }
    // Data moved: the silence starts again.
    void progressed() { lastProgress_ = Clock::now(); }
    bool stopped() const { return stop_.stop_requested(); }
    // Whether a request failed because the server stayed silent.
    bool silent() const { return silent_; }
    // The failure of the last request in words, from CUPS.
    QString reason() const;

  private:
    using Clock = std::chrono::steady_clock;
    static int keepWaiting(http_t *http, void *self);

    std::stop_token stop_;
    std::chrono::milliseconds silence_;
    int cancelConnect_ = 0; // written through std::atomic_ref
    std::atomic<Clock::time_point> lastProgress_{Clock::now()};
    bool silent_ = false;
    http_t *http_ = nullptr;
};

} // namespace win16::commdlg
