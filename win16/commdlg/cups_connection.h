// A connection of our own to the CUPS server, for requests that must not
// hang: a server that stops answering is given up after a bounded
// silence, and a stop request ends the wait at once. One connection serves
// one thread; libcups keeps its last error per thread, so the reason of a
// failure is read on the thread that met it.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <stop_token>

#include <cups/cups.h>

namespace win16::commdlg {

// How long the print server may stay silent before a request is given up:
// six seconds. (A weak definition, silence_limit.cpp: the test-support
// library defines it again so that a test can make it short.)
inline constexpr std::chrono::milliseconds kSilenceLimit{6000};
std::chrono::milliseconds silenceLimit();
// "6 seconds", "0.5 seconds".
QString silenceInWords(std::chrono::milliseconds silence);

class CupsConnection {
  public:
    explicit CupsConnection(std::stop_token stop = {});
    CupsConnection(std::stop_token stop, std::chrono::milliseconds silence);
    ~CupsConnection();
    CupsConnection(const CupsConnection &) = delete;
    CupsConnection &operator=(const CupsConnection &) = delete;

    // nullptr when the server cannot be reached (reason() says why).
    http_t *http() const { return http_; }
    // Data moved: the silence starts again.
    void progressed() { lastProgress_ = Clock::now(); }
    bool stopped() const { return stop_.stop_requested(); }
    // From now on a stop request no longer ends the connection's waits
    // (for the one that finishes what was begun after a stop).
    void ignoreStop() { ignoreStop_ = true; }
    // From now on a silent server is waited for however long it is silent.
    void ignoreSilence() { ignoreSilence_ = true; }
    // Whether the server has been silent for longer than allowed since
    // data last moved (then silent() is true too).
    bool silentTooLong();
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
    std::atomic<bool> silent_ = false;
    std::atomic<bool> ignoreStop_ = false;
    std::atomic<bool> ignoreSilence_ = false;
    http_t *http_ = nullptr;
};

} // namespace win16::commdlg
