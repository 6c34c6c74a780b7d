// The CUPS print server as the renderer speaks to it, through libcups
// alone: one queue, the sheets it prints on with the edges it cannot print
// on, and a PDF sent to it as a job. Every request is given up once the
// server has been silent for the time allowed, so that a server that hangs
// costs seconds.
#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace render {

// A request the server refused or did not answer, in one line.
class PrintError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A sheet a queue prints on.
struct Media {
    std::string name;                                // for the job, e.g. iso_a4_210x297mm
    std::string shortName;                           // for people, e.g. A4
    double width = 0, height = 0;                    // mm, upright
    double left = 0, top = 0, right = 0, bottom = 0; // mm it cannot print on
};

using JobOptions = std::vector<std::pair<std::string, std::string>>;

class PrintServer {
  public:
    // A server to be connected to, given up on after `silence` without
    // an answer.
    explicit PrintServer(std::chrono::seconds silence);
    ~PrintServer();
    PrintServer(const PrintServer &) = delete;
    PrintServer &operator=(const PrintServer &) = delete;

    // Runs `work`, calls of this server, on a thread of its own and waits
    // for its result (or its PrintError). libcups gives up on a silent
    // server in most of its waits but not in all: a server silent for
    // longer than allowed all the same is thrown as a PrintError, the
    // thread left where it hangs. Its work may still refer to this server
    // and to what it was given, so the caller ends the process soon after
    // and keeps the server (see Delivery).
    template <class Work> auto run(Work work) -> decltype(work());

    // Connects to the server CUPS is set to use; throws PrintError.
    void connect();
    // Chooses a queue by name, or the default queue for an empty name;
    // throws PrintError when there is none.
    void choose(const std::string &queue);
    // Whether run() gave its work up, the thread left where it hangs.
    bool abandoned() const { return abandoned_; }
    // The chosen queue's name.
    const std::string &queue() const { return queue_; }

    // The queue's sheet of width x height mm, either way round: its edges
    // as the queue reports them for the sheet set upright. Nothing when the
    // queue has no such sheet.
    std::optional<Media> media(double width, double height);
    // The sheet the queue prints on unless told otherwise.
    Media defaultMedia();
    // The sheets the queue offers, for a message.
    std::vector<std::string> mediaNames();

    // Sends a PDF document as one job; its id. Throws PrintError when the
    // queue refuses it or the server does not answer.
    int print(const std::string &pdf, const std::string &title, const JobOptions &options);

  private:
    struct Cups;
    using Clock = std::chrono::steady_clock;
    // A request starts (`when` says what it asks, for a message), or data
    // moved: the silence starts again.
    void asking(const std::string &when);
    void progressed() { lastProgress_ = Clock::now(); }
    // Whether the server has been silent for longer than allowed.
    bool silentTooLong();
    // The server's silence in words.
    std::string silenceMessage() const;
    // Throws the failure of a request: the server's silence, or else
    // `what` failed and why.
    [[noreturn]] void failed(const std::string &what) const;
    // Gives run()'s work up when it has been silent too long.
    [[noreturn]] void gaveUp() const;

    std::chrono::seconds silence_;
    std::atomic<Clock::time_point> lastProgress_{Clock::now()};
    std::atomic<bool> silent_ = false;
    mutable std::atomic<bool> abandoned_ = false;
    mutable std::mutex mutex_; // guards when_
    std::string when_;
    std::string queue_;
    std::unique_ptr<Cups> cups_;
};

template <class Work> auto PrintServer::run(Work work) -> decltype(work()) {
    using Result = decltype(work());
    auto task = std::make_shared<std::packaged_task<Result()>>(std::move(work));
    std::future<Result> result = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    // libcups's own give-up comes first; this only after a moment more.
    const auto limit = silence_ + std::chrono::milliseconds(500);
    while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
        if (Clock::now() - lastProgress_.load() > limit) gaveUp();
    return result.get();
}

} // namespace render
