/*
 * Parses a command line of the form rulivane-render KIND [options] into a Request. The kind's own
 * options and the shared file options go to one QCommandLineParser, each name once. The parsed
 * values come back in the order typed, and each is stored in the kind's values when that table has
 * the name, else in the file values. The same option tables produce the help text, and formatOf
 * takes the output format from --format or from the -o extension.
 */
#include "tools/rulivane-render/request.h"

#include "paper/units.h"
#include "tools/rulivane-render/delivery.h"
#include "tools/rulivane-render/drawing.h"
#include "tools/rulivane-render/failure.h"
#include "tools/rulivane-render/output.h"

#include <QCommandLineParser>

#include <map>

using paper::Option;

namespace render {

namespace {

// A drawn kind adds trace as a format and --size for the window's pixels; the sheet options come
// first, then pages, format, dpi and o, then the delivery's options, and the help lists them in
// this order.
std::vector<Option> makeFileOptions(bool drawn) {
    std::vector<std::string> formats{"pdf", "svg", "png", "geometry"};
    if (drawn) formats.push_back("trace");
    std::vector<Option> specs = paper::sheetOptions();
    if (drawn)
        specs.push_back(paper::textOption("size", "WxH",
                                          "pixels of the window's paper, ruled as the window "
                                          "rules it, in place of --paper"));
    for (Option &spec : std::vector<Option>{
             paper::countOption("pages", "N identical pages (PDF and geometry)", "1", 1, 1000),
             paper::choiceOption("format", formats,
                                 "the file's format (default: from the -o extension)", ""),
             paper::countOption("dpi", "dots per inch of a PNG image", "300", 1, 4800),
             paper::textOption("o", "FILE", "the output file, - for standard output"),
         })
        specs.push_back(std::move(spec));
    for (Option &spec : Delivery::options())
        specs.push_back(std::move(spec));
    return specs;
}

} // namespace

const std::vector<Option> &fileOptions(const paper::Kind &kind) {
    // Both tables are built once, on the first call, and returned by reference, so callers can
    // keep pointers to them as kindRequest does.
    static const std::vector<Option> drawn = makeFileOptions(true), engine = makeFileOptions(false);
    return kind.drawn ? drawn : engine;
}

std::vector<Given> givenOptions(const QStringList &arguments,
                                const std::vector<const std::vector<Option> *> &specs,
                                const std::string &seeAlso) {
    QCommandLineParser parser;
    // Help is registered by hand under -h and --help; a name shared by several tables is
    // registered once, from the first table that has it.
    QList<QCommandLineOption> options{QCommandLineOption(QStringList{"h", "help"})};
    std::map<std::string, bool> known;
    for (const auto *list : specs)
        for (const Option &s : *list) {
            if (known[s.name]) continue;
            known[s.name] = true;
            QStringList names{QString::fromStdString(s.name)};
            // -o is also accepted as --output.
            if (s.name == "o") names << "output";
            // Flags take no value; every other type takes one, shown under its valueName.
            options.append(
                s.type == Option::Type::Flag
                    ? QCommandLineOption(names)
                    : QCommandLineOption(names, QString(), QString::fromStdString(s.valueName)));
        }
    parser.addOptions(options);
    if (!parser.parse(arguments)) {
        // An unknown option is named with one dash for a single letter and two otherwise, followed
        // by seeAlso; any other parse error is passed on in the parser's own words.
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString unknown = parser.unknownOptionNames().first();
            fail("unknown option '" + std::string(unknown.size() == 1 ? "-" : "--") +
                 unknown.toStdString() + "'" + seeAlso);
        }
        fail(parser.errorText().toStdString());
    }
    if (!parser.positionalArguments().isEmpty())
        fail("unexpected argument '" + parser.positionalArguments().first().toStdString() + "'" +
             seeAlso);
    // Each value as it came, so that the first bad one is named.
    std::vector<Given> given;
    // optionNames lists an option once for each time it was typed, so taken counts the values
    // already handed out and the nth --pages gets the nth value.
    std::map<QString, qsizetype> taken;
    for (const QString &typed : parser.optionNames()) {
        QString name = typed;
        // The typed name may be an alias such as output or help; it is mapped to the option's
        // first name, under which values() and the Values tables know it.
        for (const QCommandLineOption &o : options)
            if (o.names().contains(typed)) name = o.names().first();
        const QStringList values = parser.values(name);
        // -h becomes help, and a flag, having no values, gets the text 1.
        given.push_back({name == "h" ? "help" : name.toStdString(),
                         values.isEmpty() ? "1" : values.value(taken[name]++).toStdString()});
    }
    return given;
}

std::string kindHelp(const paper::Kind &kind) {
    std::string out = "usage: rulivane-render " + kind.name + " [options] -o FILE|-\n\n" +
                      kind.summary + ".\n\nOptions (a LENGTH has a unit: mm, cm, in or pt):\n";
    // Each option, its help from column 30 on, wrapped before column 80.
    auto list = [&](const std::vector<Option> &specs) {
        for (const Option &s : specs) {
            std::string left = (s.name == "o" ? "  -" : "  --") + s.name;
            if (!s.valueName.empty()) left += " " + s.valueName;
            std::string text = s.help;
            if (!s.fallback.empty()) text += " (default " + s.fallback + ")";
            // When the option itself, plus two spaces, passes column 30, its help starts on the
            // next line; "  --dpi N" is 9 characters, so its help follows 21 spaces on the same
            // line.
            std::string line = left.size() + 2 > 30 ? left + "\n" : left;
            std::size_t column = left.size() + 2 > 30 ? 0 : left.size();
            std::size_t start = 0;
            while (start < text.size()) {
                std::size_t end = text.find(' ', start);
                if (end == std::string::npos) end = text.size();
                const std::string word = text.substr(start, end - start);
                // A line is broken only after it holds a word past column 30, so a word too long
                // for the column still goes on the line it starts.
                if (column > 30 && column + 1 + word.size() > 79) {
                    line += "\n";
                    column = 0;
                }
                // A fresh line, or the option's own line, is padded out to column 30 before its
                // first word.
                if (column < 30) {
                    line += std::string(30 - column, ' ');
                    column = 30;
                } else {
                    line += ' ';
                    ++column;
                }
                line += word;
                column += word.size();
                start = end + 1;
            }
            out += line + "\n";
        }
    };
    list(kind.options);
    list(fileOptions(kind));
    out += "  --help                      this help\n\nExample:\n  rulivane-render " + kind.name +
           " " + kind.example + " -o " + kind.name + ".pdf\n";
    return out;
}

void setGiven(Request &request, const Given &given) {
    // A name the kind's values know goes there; any other is a file option, and only --paper is
    // checked here, against the sheet names.
    if (request.values.has(given.name)) return request.values.set(given.name, given.text);
    if (given.name == "paper" && !paper::sheetSize(given.text))
        fail("--paper wants " + std::string(paper::kSheetNames) + ", not '" + given.text + "'");
    request.file.set(given.name, given.text);
}

std::optional<Request> kindRequest(const QStringList &arguments) {
    // arguments[1] is the kind's name, so at least two arguments must be passed; it is removed so
    // that the parser sees the program's name followed only by options.
    const std::string name = arguments[1].toStdString();
    const paper::Kind *kind = kindNamed(name);
    if (!kind) {
        std::string names;
        // The kinds are joined with commas for the error.
        for (const paper::Kind &k : kinds())
            names += (names.empty() ? "" : ", ") + k.name;
        fail("unknown kind '" + name + "' (" + names + "; see --help)");
    }
    QStringList rest = arguments;
    rest.removeAt(1);
    const std::vector<Given> given =
        givenOptions(rest, {&kind->options, &fileOptions(*kind)},
                     " for " + name + " (see rulivane-render " + name + " --help)");
    // Help is answered before any value is set, so a bad value given alongside --help does not
    // fail.
    for (const Given &g : given)
        if (g.name == "help") {
            writeStdout(kindHelp(*kind));
            return std::nullopt;
        }
    // Both tables start from their options' defaults; the grid and its error stay empty until set
    // below.
    Request request{kind, paper::Values(kind->options), paper::Values(fileOptions(*kind)), {}, {}};
    for (const Given &g : given)
        setGiven(request, g);
    // The grid is read only after every option is set, so counts given in any order are all seen.
    if (kind->drawn) request.grid = paper::gridOf(*kind->drawn, request.values);
    return request;
}

std::string formatOf(const Request &request, bool printing) {
    // Printing always writes PDF, whatever --format says.
    if (printing) return "pdf";
    std::string format = request.file.text("format");
    if (!format.empty()) return format;
    const std::string &output = request.file.text("o");
    // The extension is whatever follows the last dot and must match one of this kind's formats
    // exactly: out.PDF, a name without a dot, or - all fail unless --format is given.
    const auto dot = output.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : output.substr(dot + 1);
    for (const Option &s : fileOptions(*request.kind))
        if (s.name == "format")
            for (const std::string &f : s.choices)
                if (f == extension) format = f;
    if (format.empty()) fail("cannot tell the format of '" + output + "': give --format");
    return format;
}

} // namespace render
