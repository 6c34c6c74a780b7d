#include "tools/rulivane-render/calibration.h"

#include "paper/units.h"
#include "paper/write/number.h"
#include "tools/rulivane-render/failure.h"
#include "tools/rulivane-render/output.h"
#include "win16/profile/whole_file.h"
#include "win16/windows.h"

#include <QCommandLineParser>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using render::fail;

namespace {

// What a 100 mm bar may print as: a printer further off than this is
// broken, or the bar was not measured from tick to tick.
constexpr double kLeast = 90, kMost = 110; // mm
// A calibration file larger than this is something else.
constexpr off_t kLargest = 1 << 20;

const char kHeader[] =
    "# How each printer prints the 100 mm bars of Rulivane's calibration sheet, across\n"
    "# and down, in mm: QUEUE ACROSS DOWN (rulivane-render calibrate QUEUE --measured).\n";

const char kUsage[] =
    "usage: rulivane-render calibrate QUEUE --measured ACROSS,DOWN\n"
    "       rulivane-render calibrate [QUEUE] --show\n"
    "       rulivane-render calibrate QUEUE --reset\n"
    "\n"
    "Stores how a printer's prints come out, so that every later print with\n"
    "--printer QUEUE (and a PDF made with --calibrated-for QUEUE) is corrected to\n"
    "come out true. First print the calibration sheet on the printer:\n"
    "  rulivane-render calibration --printer QUEUE\n"
    "and measure its bars from the first tick to the last.\n"
    "\n"
    "  --measured ACROSS,DOWN  what the 100 mm bars measure across and down (in mm\n"
    "                          or cm), or the 4 in bars (in inches): 99.5mm,100.4mm\n"
    "  --show                  the correction stored for QUEUE, or for every queue\n"
    "  --reset                 remove QUEUE's correction: its prints are not corrected\n"
    "  --help                  this help\n";

struct Entry {
    std::string queue;
    Correction correction;
};

// A queue's name as CUPS allows it: 1 to 127 printable characters, none of
// them a space, /, \, quotes or #.
bool queueName(const std::string &name) {
    if (name.empty() || name.size() > 127) return false;
    for (unsigned char c : name)
        if (c <= ' ' || c == 0x7f || std::strchr("/\\'\"#", c)) return false;
    return true;
}

// A plain decimal number, as the file holds them.
std::optional<double> decimal(const std::string &text) {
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
    return std::strtod(text.c_str(), nullptr);
}

bool plausible(double measured) {
    return measured >= kLeast && measured <= kMost;
}

// Text from the file as a message shows it: printable and short.
std::string shown(const std::string &text) {
    std::string out;
    for (unsigned char c : text.substr(0, 40))
        out += c >= ' ' && c < 0x7f ? static_cast<char>(c) : '?';
    return text.size() > 40 ? out + "..." : out;
}

std::vector<Entry> parse(const std::string &text, const std::string &path) {
    std::vector<Entry> entries;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        std::string across, down, more;
        words >> across >> down;
        const auto a = decimal(across), d = decimal(down);
        bool twice = false;
        for (const Entry &e : entries)
            twice = twice || e.queue == first;
        if (!queueName(first) || !a || !d || !plausible(*a) || !plausible(*d) || (words >> more) ||
            twice)
            fail("line " + std::to_string(number) + " of " + path +
                 " is not a printer's calibration ('" + shown(line) +
                 "'): correct or remove that line");
        entries.push_back({first, {*a, *d}});
    }
    return entries;
}

// The file's corrections; none when there is no file yet.
std::vector<Entry> readCorrections(const std::string &path) {
    // Not blocking: a FIFO planted at the path is refused, not waited on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        fail("cannot read the calibration file " + path + ": " + std::strerror(errno));
    }
    struct stat st {};
    std::string text;
    std::string problem;
    if (::fstat(fd, &st) != 0)
        problem = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        problem = "it is not a regular file";
    else if (st.st_size > kLargest)
        problem = "it is too large to be one";
    char chunk[4096];
    while (problem.empty()) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) problem = std::strerror(errno);
        if (n <= 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
        if (text.size() > static_cast<std::size_t>(kLargest)) problem = "it is too large to be one";
    }
    ::close(fd);
    if (!problem.empty()) fail("cannot read the calibration file " + path + ": " + problem);
    return parse(text, path);
}

void writeCorrections(const std::string &path, const std::vector<Entry> &entries) {
    std::string text = kHeader;
    for (const Entry &e : entries)
        text += e.queue + " " + paper::number(e.correction.across) + " " +
                paper::number(e.correction.down) + "\n";
    const auto result = win16::profile::writeWholeFile(path, text, {.makeDirectories = true});
    if (!result)
        fail("cannot write the calibration file " + path + ": " + result.reason() +
             "; it stays as it was");
}

std::string describe(const Entry &e) {
    const paper::PageScale scale = pageScale(e.correction, false);
    return e.queue + ": 100 mm prints as " + paper::number(e.correction.across, 2) +
           " mm across and " + paper::number(e.correction.down, 2) +
           " mm down; pages are stretched by " + paper::number(100 * scale.across, 2) +
           " % across and " + paper::number(100 * scale.down, 2) + " % down";
}

// What a 100 mm bar printed as, from what the user measured: a length in
// inches is of the 4 in bar.
Correction measured(const std::string &text) {
    const std::string wants =
        "--measured wants what the bars measure across and down, ACROSS,DOWN: the 100 mm "
        "bars in mm or cm, or the 4 in bars in inches (99.5mm,100.4mm), each within 10 %";
    const auto comma = text.find(',');
    if (comma == std::string::npos) fail(wants + ", not '" + text + "'");
    double mm[2];
    const std::string parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
    for (int i = 0; i < 2; ++i) {
        const auto length = paper::parseLength(parts[i]);
        if (!length) fail(wants + ", not '" + text + "'");
        mm[i] = length->mmPerUnit == 25.4 ? length->number / 4 * 100 : length->mm();
        if (!plausible(mm[i])) fail(wants + ", not '" + text + "'");
    }
    return {mm[0], mm[1]};
}

} // namespace

std::string calibrationPath() {
    char path[4096];
    if (!GetUserSettingsPath("RULIVANE", "calibration", path, sizeof path))
        fail("no home directory is known to keep the calibration in: set HOME");
    return path;
}

std::optional<Correction> correctionFor(const std::string &queue) {
    for (const Entry &e : readCorrections(calibrationPath()))
        if (e.queue == queue) return e.correction;
    return std::nullopt;
}

paper::PageScale pageScale(const Correction &correction, bool wide) {
    const double across = 100 / correction.across, down = 100 / correction.down;
    return wide ? paper::PageScale{down, across} : paper::PageScale{across, down};
}

const std::vector<paper::Option> &calibrateOptions() {
    static const std::vector<paper::Option> options{
        paper::textOption("measured", "ACROSS,DOWN",
                          "what the 100 mm bars measure across and down (in mm or cm), or the "
                          "4 in bars (in inches)"),
        paper::flagOption("show", "the correction stored for QUEUE, or for every queue"),
        paper::flagOption("reset", "remove QUEUE's correction")};
    return options;
}

int calibrate(const QStringList &arguments) {
    QCommandLineParser parser;
    for (const paper::Option &o : calibrateOptions()) {
        const QString name = QString::fromStdString(o.name);
        parser.addOption(o.type == paper::Option::Type::Flag
                             ? QCommandLineOption(name)
                             : QCommandLineOption(name, "", QString::fromStdString(o.valueName)));
    }
    parser.addOption(QCommandLineOption("help"));
    QStringList rest = arguments;
    rest.removeAt(1);
    if (!parser.parse(rest)) {
        if (!parser.unknownOptionNames().isEmpty())
            fail("unknown option '--" + parser.unknownOptionNames().first().toStdString() +
                 "' for calibrate (see rulivane-render calibrate --help)");
        fail(parser.errorText().toStdString());
    }
    if (parser.isSet("help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        fail("calibrate takes one queue, not '" + positional.join(' ').toStdString() + "'");
    const std::string queue = positional.isEmpty() ? "" : positional.first().toStdString();
    if (!queue.empty() && !queueName(queue))
        fail("calibrate: '" + queue + "' is no printer queue's name");
    const int actions = parser.isSet("measured") + parser.isSet("show") + parser.isSet("reset");
    if (actions != 1 || parser.values("measured").size() > 1)
        fail("calibrate wants one of --measured ACROSS,DOWN, --show or --reset (see "
             "rulivane-render calibrate --help)");
    if (queue.empty() && !parser.isSet("show"))
        fail("calibrate wants the printer's queue: rulivane-render calibrate QUEUE " +
             std::string(parser.isSet("reset") ? "--reset" : "--measured ACROSS,DOWN"));

    std::optional<Correction> correction;
    if (parser.isSet("measured")) correction = measured(parser.value("measured").toStdString());
    const std::string path = calibrationPath();
    std::vector<Entry> entries = readCorrections(path);
    auto found = entries.begin();
    while (found != entries.end() && found->queue != queue)
        ++found;
    if (parser.isSet("show")) {
        if (!queue.empty()) {
            const std::string line = found == entries.end()
                                         ? queue + ": not calibrated; its prints are not corrected"
                                         : describe(*found);
            std::printf("%s\n", line.c_str());
            return 0;
        }
        if (entries.empty()) std::printf("no printer is calibrated\n");
        for (const Entry &e : entries)
            std::printf("%s\n", describe(e).c_str());
        return 0;
    }
    if (parser.isSet("reset")) {
        if (found == entries.end()) {
            std::printf("%s was not calibrated\n", queue.c_str());
            return 0;
        }
        entries.erase(found);
        writeCorrections(path, entries);
        std::printf("%s: the correction is removed; its prints are not corrected\n", queue.c_str());
        return 0;
    }
    if (found == entries.end())
        entries.push_back({queue, *correction});
    else
        found->correction = *correction;
    writeCorrections(path, entries);
    std::printf("%s\n", describe({queue, *correction}).c_str());
    return 0;
}
