// What the renderer is asked, whichever way it is spelt: a kind and its
// values, and where and how its paper goes.
#pragma once

#include "paper/grid.h"
#include "paper/kind.h"
#include "paper/options.h"

#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace render {

struct Request {
    const paper::Kind *kind = nullptr;
    paper::Values values; // the kind's own options
    paper::Values file;   // the sheet, the pages, the format, the file, the printer
    // A drawn kind's counts, exactly (the settings record may hold counts
    // its options refuse; the window rules them all the same), and why
    // they are no values of its options, if they are not.
    std::optional<paper::Grid> grid;
    std::string gridError;
};

// The options every kind takes besides its own: the sheet, the pages, the
// format, the file and the printer; and for a drawn kind the window's size.
const std::vector<paper::Option> &fileOptions(const paper::Kind &kind);

// An option as it was given, with its text ("1" for a flag).
struct Given {
    std::string name, text;
};

// The options of `specs` in the order given (arguments[0] is the
// program's name); --help is "help". Fails with one line naming an unknown
// option, followed by `seeAlso`.
std::vector<Given> givenOptions(const QStringList &arguments,
                                const std::vector<const std::vector<paper::Option> *> &specs,
                                const std::string &seeAlso);

// Sets an option given on the command line: the kind's, else the file's.
// Fails with the one line that says what the option wants.
void setGiven(Request &request, const Given &given);

// rulivane-render KIND [options]: the request, or nothing when the kind's
// help was asked for and written.
std::optional<Request> kindRequest(const QStringList &arguments);

// A kind's help, as KIND --help writes it.
std::string kindHelp(const paper::Kind &kind);

// The file's format: --format, else -o's extension; pdf for --printer.
std::string formatOf(const Request &request, bool printing);

} // namespace render
