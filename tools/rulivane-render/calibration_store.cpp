/*
 * Keeps each printer queue's correction in a text file: a header comment, then one "QUEUE ACROSS
 * DOWN" line per queue, in millimetres. place finds the file's path in the user's settings and
 * says whether it may be used. read loads and parses the file into either corrections or a
 * one-line problem. change takes an exclusive flock on a lock file beside the store, rereads it,
 * lets the caller edit it and writes the whole file back. Corrections keeps its entries in file
 * order with an index from queue name to position, which set, add and remove keep in step.
 */
#include "tools/rulivane-render/calibration_store.h"

#include "paper/units.h"
#include "paper/write/number.h"

#include "win16/profile/profile_fd.h"
#include "win16/profile/profile_file.h"
#include "win16/profile/settings_path.h"
#include "win16/profile/whole_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <thread>

namespace calibration {

paper::PageScale pageScale(const Correction &correction, bool wide) {
    // The stretch that makes the printed bar come out true: across 99.5 gives 100 / 99.5 ≈ 1.005.
    // With wide, the two stretches are swapped.
    const double across = 100 / correction.across, down = 100 / correction.down;
    return wide ? paper::PageScale{down, across} : paper::PageScale{across, down};
}
namespace {

// Written at the top of every file; parse skips it, as it skips every line whose first word starts
// with #.
const char kHeader[] =
    "# How each printer prints the 100 mm bars of Rulivane's calibration sheet, across\n"
    "# and down, in mm: QUEUE ACROSS DOWN (rulivane-render calibrate QUEUE --measured).\n";

// How long a change waits for another to finish before it gives up.
constexpr auto kLockWait = std::chrono::seconds(30);

// A plain decimal number, as the file holds them.
std::optional<double> decimal(std::string_view text) {
    // Only digits with at most one point are accepted: "99.5" and ".5" pass, while "-1", "1e2",
    // "1.2.3" and "." fail.
    bool digit = false, point = false;
    for (char c : text) {
        if (std::isdigit(static_cast<unsigned char>(c)))
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digit) return std::nullopt;
    return std::strtod(std::string(text).c_str(), nullptr);
}

// A number as the file holds it: up to four decimals, no trailing zeros.
std::string decimalText(double value) {
    char text[64];
    // Four decimals, then trailing zeros and a bare point are trimmed: 99.5 becomes "99.5000",
    // then "99.5"; 100 becomes "100.0000", then "100".
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string out = text;
    while (out.back() == '0')
        out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

// Text from the file as a message shows it: printable and short.
std::string shown(std::string_view text) {
    std::string out;
    // At most 40 bytes are shown, with control and non-ASCII bytes as '?' and "..." when the text
    // was cut.
    for (unsigned char c : text.substr(0, 40))
        out += c >= ' ' && c < 0x7f ? static_cast<char>(c) : '?';
    return text.size() > 40 ? out + "..." : out;
}

// The words of a line, split at spaces and tabs.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    // Stops at four words: enough to tell a line with more than three words from a good one
    // without splitting the rest of it. \r counts as space, so CRLF lines parse.
    while (out.size() < 4) {
        at = line.find_first_not_of(" \t\r\v\f", at);
        if (at == std::string_view::npos) break;
        // min turns npos for the line's last word into the line's end.
        const std::size_t end = std::min(line.find_first_of(" \t\r\v\f", at), line.size());
        out.push_back(line.substr(at, end - at));
        at = end;
    }
    return out;
}

// The file's lines, each checked as it comes: one pass.
Read parse(std::string_view text, const std::string &path) {
    Read read;
    // The number of newlines is an upper bound on the entries a good file can hold.
    read.corrections.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    std::size_t start = 0;
    // number counts lines from 1 for the message; a last line without a newline is still read,
    // because end then falls at the text's size.
    for (long number = 1; start < text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const std::vector<std::string_view> w = words(line);
        // Blank lines are skipped, and so are lines whose first word starts with #, even after
        // spaces.
        if (w.empty() || w[0][0] == '#') continue;
        const std::string queue(w[0]);
        const auto across = w.size() > 1 ? decimal(w[1]) : std::nullopt;
        const auto down = w.size() > 2 ? decimal(w[2]) : std::nullopt;
        // A wrong word count, a bad queue name, a number that is not decimal or not plausible, or
        // a queue already listed (add refuses it) fails the whole file.
        if (w.size() != 3 || !queueName(queue) || !across || !down || !plausible(*across) ||
            !plausible(*down) || !read.corrections.add(queue, {*across, *down})) {
            read.problem = "line " + std::to_string(number) + " of " + path +
                           " is not a printer's calibration ('" + shown(line) +
                           "'): correct or remove that line";
            // Entries read so far are dropped, so a Read never has both a problem and corrections.
            read.corrections = {};
            return read;
        }
    }
    return read;
}

std::string folderOf(const std::string &path) {
    // The part before the last slash: /a/b/calibration gives /a/b.
    return path.substr(0, path.rfind('/'));
}

} // namespace

bool plausible(double measured) {
    // Both bounds are inclusive.
    return measured >= kLeast && measured <= kMost;
}

std::optional<double> measuredBar(const std::string &text) {
    const auto length = paper::parseLength(text);
    if (!length) return std::nullopt;
    // A length whose unit is 25.4 mm is inches of the 4 in bar, scaled up to 100 mm: 3.98 in gives
    // 99.5. Other units are taken as the 100 mm bar's length.
    const double mm = length->mmPerUnit == 25.4 ? length->number / 4 * 100 : length->mm();
    if (!plausible(mm)) return std::nullopt;
    return mm;
}

std::string describe(const Entry &e) {
    // The percentages use the unturned scale, across then down, as the correction is stored.
    const paper::PageScale scale = pageScale(e.correction, false);
    return e.queue + ": 100 mm prints as " + paper::number(e.correction.across, 2) +
           " mm across and " + paper::number(e.correction.down, 2) +
           " mm down; pages are stretched by " + paper::number(100 * scale.across, 2) +
           " % across and " + paper::number(100 * scale.down, 2) + " % down";
}

bool queueName(const std::string &name) {
    // A name has 1 to 127 bytes, with no spaces, control bytes, DEL, slash, backslash, quotes or
    // #. It is therefore one word of the file and cannot start a comment line.
    if (name.empty() || name.size() > 127) return false;
    for (unsigned char c : name)
        if (c <= ' ' || c == 0x7f || std::strchr("/\\'\"#", c)) return false;
    return true;
}

std::optional<Correction> Corrections::find(const std::string &queue) const {
    // The index gives the entry's position in entries_.
    const auto found = index_.find(queue);
    if (found == index_.end()) return std::nullopt;
    return entries_[found->second].correction;
}

void Corrections::set(const std::string &queue, const Correction &correction) {
    // try_emplace inserts only a new name: a new queue is appended with the next position, and an
    // existing one keeps its place with its values replaced.
    const auto [found, added] = index_.try_emplace(queue, entries_.size());
    if (added)
        entries_.push_back({queue, correction});
    else
        entries_[found->second].correction = correction;
}

bool Corrections::add(const std::string &queue, const Correction &correction) {
    // A queue already present is refused, which lets parse report a duplicate line.
    if (!index_.try_emplace(queue, entries_.size()).second) return false;
    entries_.push_back({queue, correction});
    return true;
}

void Corrections::reserve(std::size_t queues) {
    index_.reserve(queues);
    entries_.reserve(queues);
}

bool Corrections::remove(const std::string &queue) {
    const auto found = index_.find(queue);
    if (found == index_.end()) return false;
    const std::size_t at = found->second;
    index_.erase(found);
    // Erasing shifts every later entry down by one, so every index above the removed position
    // drops by one: removing position 1 of 3 moves the entry at 2 to 1.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    for (auto &[name, i] : index_)
        if (i > at) --i;
    return true;
}

Place place() {
    // The path stays set even when the store is refused; an empty path means no home directory is
    // known.
    const win16::profile::SettingsPath settings =
        win16::profile::settingsPath("RULIVANE", "calibration");
    Place p{settings.path, {}, false};
    if (settings.path.empty())
        p.problem = "no home directory is known to keep the calibration in: set HOME";
    else if (!settings.usable) {
        p.problem =
            "the calibration in " + settings.folder + " is not used: " + settings.usable.reason();
        // refused marks a store that exists but is not usable, which correctionFor may pass over
        // with a warning.
        p.refused = true;
    }
    return p;
}

Read read(const std::string &path) {
    using win16::profile::FileBytes;
    // The read is capped at kMaxFileBytes; a larger file is TooLarge.
    const FileBytes file = win16::profile::readFile(path.c_str(), win16::profile::kMaxFileBytes);
    switch (file.state) {
    case FileBytes::State::Missing:
        // A missing file is an empty store without a problem: no printer is calibrated yet.
        return {};
    case FileBytes::State::TooLarge:
        return {{}, "cannot read the calibration file " + path + ": it is too large to be one"};
    case FileBytes::State::Failed:
        return {{},
                "cannot read the calibration file " + path + ": " +
                    (file.error == EISDIR || file.error == EINVAL ? "it is not a regular file"
                                                                  : std::strerror(file.error))};
    case FileBytes::State::Read:
        break;
    }
    return parse(file.bytes, path);
}

std::string text(const Corrections &corrections) {
    std::string out = kHeader;
    for (const Entry &e : corrections.entries())
        out += e.queue + " " + decimalText(e.correction.across) + " " +
               decimalText(e.correction.down) + "\n";
    return out;
}

// Returns an empty string after writing, or when edit returns false and nothing is written;
// otherwise a one-line reason, with the file left as it was.
std::string change(const std::string &path, const std::function<bool(Corrections &)> &edit) {
    using win16::profile::UniqueFd;
    const std::string cannot = "cannot write the calibration file " + path + ": ";
    const std::string unchanged = "; it stays as it was";
    // The lock file beside the store, in the folder made private first.
    if (const auto folder = win16::profile::makePrivateFolder(folderOf(path)); !folder)
        return cannot + folder.reason() + unchanged;
    const std::string lockPath = path + ".lock";
    UniqueFd lock(
        ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (!lock) return cannot + "its lock " + lockPath + ": " + std::strerror(errno) + unchanged;
    const auto giveUp = std::chrono::steady_clock::now() + kLockWait;
    // The lock is tried without blocking every 2 ms until kLockWait has passed; EINTR is retried
    // like EWOULDBLOCK.
    while (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return cannot + "its lock " + lockPath + ": " + std::strerror(errno) + unchanged;
        if (std::chrono::steady_clock::now() > giveUp)
            return cannot + "another change has held its lock for " +
                   std::to_string(kLockWait.count()) + " s" + unchanged;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The store is reread under the lock, so a change that another process made since is kept
    // rather than overwritten.
    Read now = read(path);
    if (!now.problem.empty()) return now.problem;
    if (!edit(now.corrections)) return {};
    // The whole file is rewritten from the corrections under kHeader, so comment lines that were
    // added to the file are not kept.
    const auto written = win16::profile::writeWholeFile(
        path, text(now.corrections), {.makeDirectories = true, .privateFolder = true});
    if (!written) return cannot + written.reason() + unchanged;
    return {}; // the lock goes with its descriptor
}

} // namespace calibration
