/*
 * Runs `rulivane-render calibrate` and finds the stored correction that a print uses. calibrate
 * parses its own arguments from calibrateOptions, the same list the docs tool reads. It checks
 * that exactly one of --measured, --show or --reset is given with a valid queue. It then reads the
 * store for --show, or changes it through calibration::change for --reset and --measured.
 * correctionFor locates the store with calibration::place: it either fails, warns and leaves the
 * print uncorrected, or returns the queue's correction. Errors go through fail and results through
 * writeStdout.
 */
#include "tools/rulivane-render/calibration.h"

#include "paper/units.h"
#include "paper/write/number.h"
#include "tools/rulivane-render/failure.h"
#include "tools/rulivane-render/output.h"

#include <QCommandLineParser>

#include <cstdio>

using render::fail;

namespace {

// Written by hand beside calibrateOptions, so an option's help must be changed in both.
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

// What a 100 mm bar printed as, from what the user measured: a length in
// inches is of the 4 in bar.
Correction measured(const std::string &text) {
    // Each half goes through measuredBar, which gives millimetres of the 100 mm bar:
    // "99.5mm,100.4mm" gives {99.5, 100.4}, and "3.98in" gives 3.98 / 4 * 100 = 99.5.
    const std::string wants =
        "--measured wants what the bars measure across and down, ACROSS,DOWN: the 100 mm "
        "bars in mm or cm, or the 4 in bars in inches (99.5mm,100.4mm), each within 10 %";
    // The text is split at its first comma only, so with "a,b,c" the second part is "b,c" and does
    // not parse.
    const auto comma = text.find(',');
    if (comma == std::string::npos) fail(wants + ", not '" + text + "'");
    double mm[2];
    const std::string parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
    for (int i = 0; i < 2; ++i) {
        const std::optional<double> bar = calibration::measuredBar(parts[i]);
        if (!bar) fail(wants + ", not '" + text + "'");
        mm[i] = *bar;
    }
    return {mm[0], mm[1]};
}

// The store's corrections; a store that cannot be used or read is the
// one line that says why.
calibration::Corrections stored(const std::string &path) {
    // A read has either a problem or corrections; the problem is reported in place of them.
    calibration::Read read = calibration::read(path);
    if (!read.problem.empty()) fail(read.problem);
    return std::move(read.corrections);
}

} // namespace

std::optional<Correction> correctionFor(const std::string &queue, bool required) {
    const calibration::Place store = calibration::place();
    // refused is tested before problem because a refused store also carries a problem: a print
    // that does not require the store warns and goes on uncorrected.
    if (store.refused && !required) {
        std::fprintf(stderr, "rulivane-render: %s; the print is not corrected\n",
                     store.problem.c_str());
        return std::nullopt;
    }
    // Any other problem, or a refused store when required, fails.
    if (!store.problem.empty()) fail(store.problem);
    return stored(store.path).find(queue);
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
        // Flags take no value; the other options take a value shown under their valueName.
        parser.addOption(o.type == paper::Option::Type::Flag
                             ? QCommandLineOption(name)
                             : QCommandLineOption(name, "", QString::fromStdString(o.valueName)));
    }
    parser.addOption(QCommandLineOption("help"));
    QStringList rest = arguments;
    // Removing the word calibrate leaves the program's name first, which the parser skips, so the
    // queue is the only positional argument.
    rest.removeAt(1);
    if (!parser.parse(rest)) {
        // An unknown option gets a message that names it and points to the help; other parse
        // errors use Qt's text.
        if (!parser.unknownOptionNames().isEmpty())
            fail("unknown option '--" + parser.unknownOptionNames().first().toStdString() +
                 "' for calibrate (see rulivane-render calibrate --help)");
        fail(parser.errorText().toStdString());
    }
    if (parser.isSet("help")) {
        render::writeStdout(kUsage);
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        fail("calibrate takes one queue, not '" + positional.join(' ').toStdString() + "'");
    // An empty queue is allowed at this point; the checks below accept it only with --show.
    const std::string queue = positional.isEmpty() ? "" : positional.first().toStdString();
    if (!queue.empty() && !calibration::queueName(queue))
        fail("calibrate: '" + queue + "' is no printer queue's name");
    // The booleans add up: --show --reset gives 2 and fails. values() also rejects --measured
    // given twice, which isSet counts only once.
    const int actions = parser.isSet("measured") + parser.isSet("show") + parser.isSet("reset");
    if (actions != 1 || parser.values("measured").size() > 1)
        fail("calibrate wants one of --measured ACROSS,DOWN, --show or --reset (see "
             "rulivane-render calibrate --help)");
    // Without a queue only --show, which lists every queue, can go on.
    if (queue.empty() && !parser.isSet("show"))
        fail("calibrate wants the printer's queue: rulivane-render calibrate QUEUE " +
             std::string(parser.isSet("reset") ? "--reset" : "--measured ACROSS,DOWN"));

    std::optional<Correction> correction;
    // The measurement is parsed before the store is located, so a bad --measured fails before any
    // store problem is reported.
    if (parser.isSet("measured")) correction = measured(parser.value("measured").toStdString());
    const calibration::Place store = calibration::place();
    // Unlike correctionFor, any store problem fails here, a refused store included.
    if (!store.problem.empty()) fail(store.problem);
    if (parser.isSet("show")) {
        const calibration::Corrections corrections = stored(store.path);
        if (!queue.empty()) {
            const auto found = corrections.find(queue);
            render::writeStdout((found ? calibration::describe({queue, *found})
                                       : queue + ": not calibrated; its prints are not corrected") +
                                "\n");
            return 0;
        }
        // An empty store prints one line rather than nothing.
        std::string lines = corrections.entries().empty() ? "no printer is calibrated\n" : "";
        for (const calibration::Entry &e : corrections.entries())
            lines += calibration::describe(e) + "\n";
        render::writeStdout(lines);
        return 0;
    }
    if (parser.isSet("reset")) {
        bool removed = false;
        // change rereads the store under its lock. When the lambda returns false because the queue
        // had no entry, change writes nothing and returns no problem.
        const std::string problem =
            calibration::change(store.path, [&](calibration::Corrections &corrections) {
                return removed = corrections.remove(queue);
            });
        if (!problem.empty()) fail(problem);
        render::writeStdout(queue +
                            (removed ? ": the correction is removed; its prints are not corrected\n"
                                     : " was not calibrated\n"));
        return 0;
    }
    // Only --measured remains, so correction holds a value; set replaces an existing queue's entry
    // in its place.
    const std::string problem =
        calibration::change(store.path, [&](calibration::Corrections &corrections) {
            corrections.set(queue, *correction);
            return true;
        });
    if (!problem.empty()) fail(problem);
    render::writeStdout(calibration::describe({queue, *correction}) + "\n");
    return 0;
}
