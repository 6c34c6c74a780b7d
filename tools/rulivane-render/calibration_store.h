// The calibration store: how each printer's prints come out, as measured on
// the calibration sheet, one line a queue (QUEUE ACROSS DOWN, in mm) in a
// file of its own beside the settings ($XDG_CONFIG_HOME/RULIVANE/
// calibration). The renderer's `calibrate` command and the window share it.
//
// It is read in one pass into a map by queue, at most 1 MB of it; it is
// used only in a folder of the user's own that no one else may write; and
// a change is a read, an edit and a whole-file write under a lock (flock
// on calibration.lock beside it), so that every change that reports
// success is stored, however many are made at once. Errors travel as
// values, each one line that says what went wrong.
#pragma once

#include "paper/write/pdf.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace calibration {

// What a printer made of the calibration sheet's 100 mm bars, in mm.
struct Correction {
    double across = 100, down = 100;
};

// The stretch that makes a page come out true on that printer. A page wider
// than tall is turned onto the upright sheet, so its across is the
// printer's down.
paper::PageScale pageScale(const Correction &correction, bool wide);

// What a 100 mm bar may print as: a printer further off than this is
// broken, or the bar was not measured from tick to tick.
inline constexpr double kLeast = 90, kMost = 110; // mm
bool plausible(double measured);
// What a 100 mm bar printed as, from what the user measured ("99.5mm",
// "10.04cm"; in inches, "3.98in", of the 4 in bar); none when that is no
// length or not a plausible one.
std::optional<double> measuredBar(const std::string &text);

// A queue's name as CUPS allows it: 1 to 127 printable characters, none of
// them a space, /, \, quotes or #.
bool queueName(const std::string &name);

struct Entry {
    std::string queue;
    Correction correction;
};

// The corrections in the file's order, each found by its queue at once.
class Corrections {
  public:
    const std::vector<Entry> &entries() const { return entries_; }
    std::optional<Correction> find(const std::string &queue) const;
    // Replaces the queue's correction, or adds it last.
    void set(const std::string &queue, const Correction &correction);
    // Adds the queue's correction last; false when the queue has one.
    bool add(const std::string &queue, const Correction &correction);
    // Room for this many queues.
    void reserve(std::size_t queues);
    // Whether there was one to remove.
    bool remove(const std::string &queue);

  private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};

// Where the store is, or why there is none to use: no home directory, or a
// folder that is not the user's own (`refused`).
struct Place {
    std::string path;
    std::string problem; // empty when the store may be used
    bool refused = false;
};
Place place();

// The store's corrections; none when there is no file yet. `problem` is a
// file that cannot be read or is no calibration store.
struct Read {
    Corrections corrections;
    std::string problem;
};
Read read(const std::string &path);

// Reads the store, lets `edit` change it and writes it back whole, all
// under the store's lock; `edit` returns false when there is nothing to
// write. The result is empty, or the one line that says what failed (the
// store then stays as it was).
std::string change(const std::string &path, const std::function<bool(Corrections &)> &edit);

// The correction in words: "Q: 100 mm prints as 99.5 mm across and ...;
// pages are stretched by ...".
std::string describe(const Entry &entry);

// The file's text for these corrections.
std::string text(const Corrections &corrections);

} // namespace calibration
