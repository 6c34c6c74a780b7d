/*
 * Turns a command line without a kind word into a Request for the paper the settings choose. The
 * arguments are read once against every list plainOptions gives. Help and version are answered
 * first. The settings record is then filled from built-in defaults, the --ini file and each --set
 * in order. That record gives the grid and the kind, and the remaining options are checked against
 * that kind's own lists. The kind's values are finally written back into the record, and a refusal
 * there is kept in the request rather than failing.
 */
#include "tools/rulivane-render/plain.h"

#include "src/drawn.h"
#include "src/global.h"
#include "src/subs.h"
#include "tools/rulivane-render/drawing.h"
#include "tools/rulivane-render/failure.h"
#include "tools/rulivane-render/output.h"
#include "win16/profile/profile_file.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <strings.h>

namespace render {

namespace {

const char kUsage[] =
    "usage: rulivane-render [--ini FILE] [--set SECTION.KEY=VALUE]...\n"
    "                       [--size WxH | --paper NAME [--landscape]] [--dpi N]\n"
    "                       [options of linlog or polar] [--format F] -o FILE|-\n"
    "       rulivane-render ... --printer [QUEUE]   (in place of -o FILE)\n"
    "       rulivane-render KIND [options] -o FILE|-   (see below)\n"
    "       rulivane-render calibrate QUEUE --measured ACROSS,DOWN|--show|--reset\n"
    "\n"
    "Rules the graph paper of the given settings, as the Rulivane window shows\n"
    "it: the same as `rulivane-render linlog` or `rulivane-render polar` with\n"
    "the counts the settings hold, and every option of that kind.\n"
    "\n"
    "  --ini FILE        read the settings from a Rulivane settings file\n"
    "  --set S.K=V       set one key afterwards, e.g. --set LINLOG.XMAJOR=12,\n"
    "                    --set TYPE.LINLOG=0 (polar paper), --set POLAR.RLIN=0\n"
    "  --size WxH        the window's area in device pixels, ruled as the window\n"
    "                    rules it\n"
    "  --paper NAME      the sheet (default A4): A0-A6, B4, B5, Letter, Legal,\n"
    "                    Tabloid or a size with a unit, e.g. 210x297mm or 8.5x11in\n"
    "  --dpi N           dots per inch of a PNG image and of --size (default 300)\n"
    "  --landscape       turn the sheet\n"
    "  --format F        png, svg, pdf, geometry (a listing of the shapes in mm) or\n"
    "                    trace (DrawGraph's calls; default: from the -o extension)\n"
    "  -o FILE           the output file, - for standard output\n"
    "\n"
    "Paper to scale (a LENGTH has a unit: mm, cm, in or pt, e.g. 5mm, 0.25in):\n"
    "  --cell LENGTH     minor divisions of linear axes and circles this long; as\n"
    "                    many major divisions as fit, the grid centred\n"
    "  --cycle LENGTH    cycles (decades) of logarithmic axes and circles this long\n"
    "  --margin LENGTH   the blank border (default 10mm)\n"
    "  --line-width MINOR[,MAJOR]\n"
    "                    the lines' widths (default 0.1mm; MAJOR twice MINOR)\n"
    "  --color COLOR     the lines' colour, #rrggbb or an SVG colour name\n"
    "  --major-color COLOR  the major lines' colour (default --color)\n"
    "  --dash ON,OFF     dashed lines\n"
    "  --labels          number the lines, making room for them if the margin is\n"
    "                    too small; --label-size LENGTH their size\n"
    "  --x-title, --y-title TEXT  the axes' titles (lin-log paper)\n"
    "  --pages N         N identical pages (PDF and geometry)\n"
    "  --help, --version\n"
    "\n"
    "True size on a printer (every kind takes these too):\n"
    "  --printer [QUEUE] print on a CUPS queue (alone: the default queue) at 100 %,\n"
    "                    corrected as calibrated, the margin widened to what the\n"
    "                    printer can print; --paper defaults to the queue's sheet\n"
    "  --timeout SECONDS how long a silent print server is waited for (default 6)\n"
    "  --tile SHEET      split the paper over pages of SHEET, each inside its\n"
    "                    printable area, with registration marks and its place\n"
    "  --overlap LENGTH  what neighbouring tiles share (default 10mm)\n"
    "  --calibrated-for QUEUE  a PDF corrected for QUEUE, to print from elsewhere\n"
    "  calibration --printer QUEUE  prints the sheet to measure; then\n"
    "  calibrate QUEUE --measured ACROSS,DOWN  stores what its bars measured\n"
    "\n"
    "Examples:\n"
    "  5 mm engineering paper on A4:\n"
    "    rulivane-render --paper A4 --cell 5mm -o engineering.pdf\n"
    "  quarter-inch quad paper on Letter in light blue:\n"
    "    rulivane-render --paper Letter --cell 0.25in --set LINLOG.XMINOR=4 \\\n"
    "      --set LINLOG.YMINOR=4 --color lightskyblue --major-color '#4f8fdf' -o quad.pdf\n"
    "  semi-log paper with 90 mm decades and labels:\n"
    "    rulivane-render --paper A4 --landscape --set LINLOG.XLIN=0 --cycle 90mm \\\n"
    "      --cell 5mm --labels -o semilog.pdf\n"
    "\n"
    "Kinds of paper (rulivane-render KIND --help lists a kind's options):\n";

// Each kind's name is padded to 11 columns so that the summaries line up; a longer name gets no
// padding, only the single space.
std::string usage() {
    std::string out = kUsage;
    for (const paper::Kind &k : kinds())
        out += "  " + k.name + std::string(k.name.size() < 11 ? 11 - k.name.size() : 0, ' ') + " " +
               k.summary + "\n              e.g. rulivane-render " + k.name + " " + k.example +
               " -o " + k.name + ".pdf\n";
    return out;
}

std::optional<long> parseInt(std::string_view text) {
    // Empty text and more than 12 characters are refused before strtol, which keeps the copy
    // short.
    if (text.empty() || text.size() > 12) return std::nullopt;
    std::string copy(text);
    char *end = nullptr;
    errno = 0;
    long value = std::strtol(copy.c_str(), &end, 10);
    // strtol skips leading blanks and takes a '+', so the first character must be a digit or '-'.
    // This refuses " 5" and "+5", and *end refuses trailing text such as "5x".
    if (errno || *end || !(std::isdigit(static_cast<unsigned char>(copy[0])) || copy[0] == '-'))
        return std::nullopt;
    return value;
}

// The flag that pairs with a flag as the dialogs' radio buttons pair them:
// setting one sets the other to the opposite.
int16_t *twinOf(const int16_t *flag) {
    // The flag pairs are the radio pairs; for any other flag nullptr is returned and nothing else
    // changes.
    int16_t *const pairs[][2] = {
        {&LinLog, &Polar}, {&Xlin, &Xlog}, {&Ylin, &Ylog}, {&Rlin, &Rlog}, {&Mlin, &Mlog}};
    for (auto &pair : pairs)
        if (flag == pair[0] || flag == pair[1]) return flag == pair[0] ? pair[1] : pair[0];
    return nullptr;
}

void applySet(std::string_view assignment) {
    auto dot = assignment.find('.');
    auto eq = assignment.find('=');
    // The first '.' must come before the '='. "X=1.5" fails, since its only dot lies in the value.
    if (dot == std::string_view::npos || eq == std::string_view::npos || eq < dot)
        fail("--set wants SECTION.KEY=VALUE, not '" + std::string(assignment) + "'");
    std::string section(assignment.substr(0, dot)), key(assignment.substr(dot + 1, eq - dot - 1));
    std::string_view text = assignment.substr(eq + 1);
    // Each setting's name is gathered as the loop passes, so that when no setting matches, the
    // message lists all of them.
    std::string keys;
    for (const SETTING &s : Settings) {
        keys += std::string(keys.empty() ? "" : " ") + s.Section + "." + s.Key;
        // Section and key are matched without regard to case: "linlog.xmajor" finds LINLOG.XMAJOR.
        if (strcasecmp(s.Section, section.c_str()) || strcasecmp(s.Key, key.c_str())) continue;
        auto value = parseInt(text);
        // The range takes in both an int16_t flag and a WORD count, so one check serves both kinds
        // of setting.
        if (!value || *value < -32768 || *value > 65535)
            fail("--set " + section + "." + key + ": '" + std::string(text) +
                 "' is not a number from -32768 to 65535");
        if (s.Flag) {
            *s.Flag = static_cast<int16_t>(*value);
            // The twin is set to the opposite: setting TYPE.LINLOG to 0 sets its twin to 1, and
            // any nonzero value sets the twin to 0.
            if (int16_t *twin = twinOf(s.Flag)) *twin = *s.Flag == 0;
        } else {
            *s.Count = static_cast<WORD>(*value);
        }
        return;
    }
    fail("--set: no setting " + section + "." + key + " (the settings are " + keys +
         "; or use a kind word: rulivane-render linlog --help)");
}

// Reads the settings file into the record. The file must be there to be
// read: a name mistyped is no request for the defaults. It is read once,
// here, and GetDefaults takes its keys from that reading.
void readSettings(const std::string &ini) {
    // szIniFile needs room for the terminator as well, so a path of exactly its size is refused;
    // this check guards the strcpy below.
    if (ini.size() >= sizeof szIniFile) fail("--ini: the path is too long");
    using win16::profile::FileBytes;
    const FileBytes &file = win16::profile::readOnce(ini.c_str()).file;
    switch (file.state) {
    case FileBytes::State::Read:
        break;
    case FileBytes::State::Missing:
        // A missing file is reported with the system's own words for ENOENT.
        fail("--ini: cannot read " + ini + ": " + std::strerror(ENOENT));
    case FileBytes::State::TooLarge:
        fail("--ini: " + ini + " holds more than " +
             std::to_string(win16::profile::kMaxFileBytes >> 20) + " MB");
    case FileBytes::State::Failed:
        if (file.error == EISDIR) fail("--ini: " + ini + " is a directory");
        if (file.error == EINVAL) fail("--ini: " + ini + " is not a regular file");
        fail("--ini: cannot read " + ini + ": " + std::strerror(file.error));
    }
    std::strcpy(szIniFile, ini.c_str());
    GetDefaults();
}

// A drawn kind's options but its counts, which the settings hold.
std::vector<paper::Option> ownOptions(const paper::Kind &kind) {
    std::vector<paper::Option> own;
    for (const paper::Option &o : kind.options)
        if (!paper::isGridOption(*kind.drawn, o.name)) own.push_back(o);
    return own;
}

} // namespace

// The lists are static and built once, so the pointers handed out stay valid for the life of the
// program.
const std::vector<const std::vector<paper::Option> *> &plainOptions() {
    static const std::vector<paper::Option> settings{
        paper::textOption("ini", "FILE", "read the settings from a Rulivane settings file"),
        paper::textOption("set", "S.K=V", "set one key afterwards"),
        paper::flagOption("version", "the version")};
    // Both drawn kinds' own options: the settings say which one it is.
    static const std::vector<std::vector<paper::Option>> drawn = [] {
        std::vector<std::vector<paper::Option>> lists;
        for (const paper::Kind &k : kinds())
            if (k.drawn) lists.push_back(ownOptions(k));
        return lists;
    }();
    static const std::vector<const std::vector<paper::Option> *> specs = [] {
        std::vector<const std::vector<paper::Option> *> all{&settings};
        for (const auto &list : drawn)
            all.push_back(&list);
        // The file options are taken from the first drawn kind in kinds().
        const paper::Kind *any = nullptr;
        for (const paper::Kind &k : kinds())
            if (k.drawn && !any) any = &k;
        all.push_back(&fileOptions(*any));
        return all;
    }();
    return specs;
}

std::optional<Request> plainRequest(const QStringList &arguments) {
    // Every option either drawn kind could take is accepted here; whether the chosen kind takes it
    // is checked below, once the settings have named the kind.
    const std::vector<Given> given = givenOptions(arguments, plainOptions(), " (see --help)");

    std::optional<std::string> ini;
    std::vector<std::string> sets;
    for (const Given &g : given) {
        // Help and version end the request as soon as they are met, whatever else was given.
        if (g.name == "help") {
            writeStdout(usage());
            return std::nullopt;
        }
        if (g.name == "version") {
            writeStdout(std::string("rulivane-render ") + RULIVANE_VERSION + "\n");
            return std::nullopt;
        }
        if (g.name == "ini") ini = g.text;
        if (g.name == "set") sets.push_back(g.text);
    }
    // The settings: built-in defaults, then the settings file, then --set.
    SetBuiltinDefaults();
    if (ini) readSettings(*ini);
    for (const std::string &s : sets)
        applySet(s);
    const paper::Grid grid = RecordGrid();
    const paper::Kind *kind = RecordKind(kinds());

    Request request{
        kind, paper::Values(kind->options), paper::Values(fileOptions(*kind)), grid, {}};
    for (const Given &g : given) {
        if (g.name == "ini" || g.name == "set") continue;
        // An option is accepted only if the kind the settings chose has it among its values or
        // file options. An option of the other drawn kind fails here.
        if (request.values.has(g.name) || request.file.has(g.name))
            setGiven(request, g);
        else
            fail("--" + g.name + " is no option of " + kind->title +
                 " paper (see rulivane-render " + kind->name + " --help)");
    }
    try {
        // A refusal here does not fail the request: it is kept in gridError so that the request is
        // still returned.
        SetRecordValues(*kind, request.values);
    } catch (const paper::Error &e) {
        request.gridError =
            std::string("the settings hold counts that paper to scale cannot take: ") + e.what();
    }
    return request;
}

} // namespace render
