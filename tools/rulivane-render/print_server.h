// The CUPS print server as the renderer speaks to it, through libcups
// alone: one queue, the sheets it prints on with the edges it cannot print
// on, and a PDF sent to it as a job. Every request is given up once the
// server has been silent for the time allowed, so that a server that hangs
// costs seconds.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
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
    // Connects to the server CUPS is set to use; throws PrintError.
    explicit PrintServer(std::chrono::seconds silence);
    ~PrintServer();
    PrintServer(const PrintServer &) = delete;
    PrintServer &operator=(const PrintServer &) = delete;

    // Chooses a queue by name, or the default queue for an empty name;
    // throws PrintError when there is none.
    void choose(const std::string &queue);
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
    // Throws the failure of a request: the server's silence `when` it was
    // asked, or else `what` failed and why.
    [[noreturn]] void failed(const std::string &when, const std::string &what) const;
    // A request starts, or data moved: the silence starts again.
    void progressed();
    // Whether the server has been silent for longer than allowed.
    bool silentTooLong();

    std::chrono::seconds silence_;
    std::chrono::steady_clock::time_point lastProgress_;
    bool silent_ = false;
    std::string queue_;
    std::unique_ptr<Cups> cups_;
};

} // namespace render
