// Work that may wait long (a print server's answer, a slow file) runs on a
// thread of its own, an errand, while the user-interface thread goes on:
// the program's window repaints, and the user-interface thread never waits
// for the errand longer than a frame at a time. An errand owns all it
// touches, so one given up may end by itself later: nothing waits for it.
#pragma once

#define WIN16_GATE commdlg
#include "win16/module_gate.h"

#include "win16/commdlg.h"
#include "win16/user/busy_input.h"
#include "win16/winuser.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace win16::commdlg {

template <class R> class Errand {
  public:
    explicit Errand(std::function<R(std::stop_token)> work) : state_(std::make_shared<State>()) {
        std::thread([state = state_, work = std::move(work)] {
            R result = work(state->stop.get_token());
            std::lock_guard lock(state->mutex);
            state->result = std::move(result);
            state->done.notify_all();
        }).detach();
    }
    // An errand no one waits for any more is asked to stop.
    ~Errand() { state_->stop.request_stop(); }
    Errand(const Errand &) = delete;
    Errand &operator=(const Errand &) = delete;

    // Waits at most `time`; true once the errand has its result.
    bool waitFor(std::chrono::milliseconds time) {
        std::unique_lock lock(state_->mutex);
        return state_->done.wait_for(lock, time, [&] { return state_->result.has_value(); });
    }
    void stop() { state_->stop.request_stop(); }
    bool stopped() const { return state_->stop.stop_requested(); }
    // The result, once waitFor has said it is there.
    R take() {
        std::lock_guard lock(state_->mutex);
        return std::move(*state_->result);
    }

  private:
    struct State {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<R> result;
        std::stop_source stop;
    };
    std::shared_ptr<State> state_;
};

// How long the user-interface thread waits for an errand at a time.
inline constexpr std::chrono::milliseconds kFrame{15};

// While a dialog's errand runs, the program's windows repaint and keep
// their timers, and the program is busy (user/busy_input.h): the mouse
// shows it, a key or click is refused with a beep and a close request is
// held until the errand ends. Nothing can be started twice.
class BusyWait {
  public:
    // Repaints what needs it; false once the program is to end (it has
    // posted its quit, or the session ends).
    bool tick();

  private:
    user::BusyInput busy_;
};

// Runs work as an errand and waits for it as BusyWait says. After `limit`
// the errand is given up (asked to stop and left to end by itself):
// nullopt.
template <class R>
std::optional<R> runBusy(std::function<R(std::stop_token)> work, std::chrono::milliseconds limit) {
    Errand<R> errand(std::move(work));
    BusyWait wait;
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!errand.waitFor(kFrame))
        if (!wait.tick() || std::chrono::steady_clock::now() >= end) return std::nullopt;
    return errand.take();
}

// The progress of an errand that moves data, shared with it: the errand
// calls progressed() as data moves, and whoever waits can tell a slow
// errand from a stalled one.
class Progress {
  public:
    Progress() { progressed(); }
    void progressed() { last_ = std::chrono::steady_clock::now().time_since_epoch().count(); }
    std::chrono::milliseconds silence() const {
        const auto last = std::chrono::steady_clock::time_point(
            std::chrono::steady_clock::duration(last_.load()));
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - last);
    }

  private:
    std::atomic<std::chrono::steady_clock::rep> last_{0};
};

// How the wait for a job's errand ended: with its result, by the job's
// cancel, or because the errand's progress stayed silent too long.
enum class JobWait { Done, Cancelled, Silent };
template <class R> struct JobErrand {
    JobWait how = JobWait::Done;
    // The errand's result: always when Done; after a cancel, when the
    // errand ended within a moment of being asked to stop.
    std::optional<R> result;
};

// Runs work as an errand while a print job's abort procedure (goOn) keeps
// the program alive. Once goOn says no, or progress (when given) has been
// silent for `silence`, the errand is asked to stop and waited for a
// moment more (errands stop within a tenth of a second), then given up.
template <class R>
JobErrand<R> runForJob(std::function<R(std::stop_token)> work, const std::function<bool()> &goOn,
                       const Progress *progress = nullptr,
                       std::chrono::milliseconds silence = std::chrono::milliseconds::max()) {
    Errand<R> errand(std::move(work));
    while (!errand.waitFor(kFrame)) {
        const bool cancelled = !goOn();
        if (cancelled || (progress && progress->silence() >= silence)) {
            errand.stop();
            JobErrand<R> ended{cancelled ? JobWait::Cancelled : JobWait::Silent, std::nullopt};
            if (cancelled && errand.waitFor(std::chrono::milliseconds(250)))
                ended.result = errand.take();
            return ended;
        }
    }
    return {JobWait::Done, errand.take()};
}

} // namespace win16::commdlg
