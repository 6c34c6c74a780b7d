/*
 * Runs one kind from the command line. It finds the kind, builds a Qt parser from the kind's
 * options and the sheet options, and reads each value into two Values. It then settles the output
 * format, either from --format or from the -o extension. A trace of a drawn kind is handed to the
 * renderer without a kind; any other page is built through Delivery, then delivered or written as
 * PDF, SVG, PNG or a geometry listing. Every error goes through fail as a paper::Error.
 */
#include "tools/rulivane-render/kind_command.h"

#include "paper/units.h"
#include "paper/write/number.h"
#include "paper/write/listing.h"
#include "paper/write/pdf.h"
#include "paper/write/png.h"
#include "paper/write/svg.h"
#include "tools/rulivane-render/delivery.h"
#include "tools/rulivane-render/drawn_kinds.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

using paper::Option;

const std::vector<paper::Kind> &allKinds() {
    // Built once on first use, in this order: the engine's kinds, the drawn kinds, then
    // calibration. findKind searches this list.
    static const std::vector<paper::Kind> list = [] {
        std::vector<paper::Kind> all = paper::kinds();
        for (paper::Kind &k : render::drawnKinds())
            all.push_back(std::move(k));
        all.push_back(paper::calibrationKind());
        return all;
    }();
    return list;
}

namespace {

// The options of every kind: the sheet, the pages and the file.
std::vector<Option> sheetOptions(bool drawn) {
    std::vector<std::string> formats{"pdf", "svg", "png", "geometry"};
    // Only drawn kinds offer trace.
    if (drawn) formats.push_back("trace");
    std::vector<Option> specs = paper::sheetOptions();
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

std::string help(const paper::Kind &kind, const std::vector<Option> &sheet) {
    std::string out = "usage: rulivane-render " + kind.name + " [options] -o FILE|-\n\n" +
                      kind.summary + ".\n\nOptions (a LENGTH has a unit: mm, cm, in or pt):\n";
    // Each option, its help from column 30 on, wrapped before column 80.
    auto list = [&](const std::vector<Option> &specs) {
        for (const Option &s : specs) {
            std::string left = (s.name == "o" ? "  -" : "  --") + s.name;
            if (!s.valueName.empty()) left += " " + s.valueName;
            std::string text = s.help;
            if (!s.fallback.empty()) text += " (default " + s.fallback + ")";
            // When the option's name leaves no room before column 30, its help starts on the next
            // line.
            std::string line = left.size() + 2 > 30 ? left + "\n" : left;
            std::size_t column = left.size() + 2 > 30 ? 0 : left.size();
            std::size_t start = 0;
            while (start < text.size()) {
                std::size_t end = text.find(' ', start);
                if (end == std::string::npos) end = text.size();
                const std::string word = text.substr(start, end - start);
                // A break comes only once the column is past 30, so the first word always stays on
                // its line, however long.
                if (column > 30 && column + 1 + word.size() > 79) {
                    line += "\n";
                    column = 0;
                }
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
    list(sheet);
    out += "  --help                      this help\n\nExample:\n  rulivane-render " + kind.name +
           " " + kind.example + " -o " + kind.name + ".pdf\n";
    return out;
}

} // namespace

std::unique_ptr<QGuiApplication> fontsFor(const paper::Sheet &page) {
    for (const paper::Shape &s : page.shapes)
        if (std::holds_alternative<paper::Text>(s.geometry)) {
            // argc and argv are static because QGuiApplication keeps referring to them while it
            // lives.
            static int argc = 1;
            static char program[] = "rulivane-render";
            static char *argv[] = {program, nullptr};
            // The offscreen platform lets fonts load with no display.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // The renderer says what goes wrong in one line of its own: Qt's
            // notes (a missing runtime folder) are not for its users.
            qInstallMessageHandler(
                [](QtMsgType type, const QMessageLogContext &, const QString &m) {
                    if (type == QtCriticalMsg || type == QtFatalMsg)
                        std::fprintf(stderr, "rulivane-render: %s\n", m.toLocal8Bit().constData());
                });
            // The caller must keep the returned application alive while text is laid out. When the
            // page has no text, the result is null.
            return std::make_unique<QGuiApplication>(argc, argv);
        }
    return nullptr;
}

int renderKind(const QStringList &arguments) {
    // arguments[1] is the kind's name; it is removed before parsing at the line with removeAt.
    const std::string name = arguments[1].toStdString();
    const paper::Kind *kind = paper::findKind(allKinds(), name);
    if (!kind) {
        std::string names;
        for (const paper::Kind &k : allKinds())
            names += (names.empty() ? "" : ", ") + k.name;
        fail("unknown kind '" + name + "' (" + names + "; see --help)");
    }
    const bool drawn = render::isDrawn(*kind);
    const std::vector<Option> sheetSpecs = sheetOptions(drawn);

    QCommandLineParser parser;
    QList<QCommandLineOption> options{QCommandLineOption("help")};
    for (const auto *specs : {&kind->options, &sheetSpecs})
        for (const Option &s : *specs) {
            QStringList names{QString::fromStdString(s.name)};
            if (s.name == "o") names << "output";
            // -o is also accepted as --output. Flags take no value.
            options.append(
                s.type == Option::Type::Flag
                    ? QCommandLineOption(names)
                    : QCommandLineOption(names, QString(), QString::fromStdString(s.valueName)));
        }
    parser.addOptions(options);
    QStringList rest = arguments;
    rest.removeAt(1);
    if (!parser.parse(rest)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString unknown = parser.unknownOptionNames().first();
            // A one-letter unknown option is shown with one dash.
            fail("unknown option '" + std::string(unknown.size() == 1 ? "-" : "--") +
                 unknown.toStdString() + "' for " + name + " (see rulivane-render " + name +
                 " --help)");
        }
        fail(parser.errorText().toStdString());
    }
    if (parser.isSet("help")) {
        std::fputs(help(*kind, sheetSpecs).c_str(), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        fail("unexpected argument '" + parser.positionalArguments().first().toStdString() +
             "' (see rulivane-render " + name + " --help)");

    // Each value checked as it came, so that the first bad one is named.
    paper::Values values(kind->options), sheet(sheetSpecs);
    // optionNames repeats a name each time it is typed, so taken counts the values already used:
    // --color red --color blue gives "red", then "blue". A flag has no values and reads as "1".
    std::map<std::string, qsizetype> taken;
    try {
        for (const QString &typed : parser.optionNames()) {
            const std::string key = typed == "output" ? "o" : typed.toStdString();
            const QStringList given = parser.values(typed);
            const std::string text =
                given.isEmpty() ? "1" : given.value(taken[key]++).toStdString();
            if (key == "paper" && !paper::sheetSize(text))
                throw paper::Error("--paper wants " + std::string(paper::kSheetNames) + ", not '" +
                                   text + "'");
            // The kind's options take the name first; anything else belongs to the sheet.
            if (values.has(key))
                values.set(key, text);
            else
                sheet.set(key, text);
        }
    } catch (const paper::Error &e) {
        fail(e.what());
    }
    Delivery delivery(sheet);
    delivery.check(sheet.given("o"), sheet.text("format"));
    if (!sheet.given("o") && !delivery.printing()) fail("no output: give -o FILE or -o -");
    const std::string output = sheet.text("o");

    // Printing always produces PDF.
    std::string format = delivery.printing() ? "pdf" : sheet.text("format");
    // For example, "out.svg" gives svg. "out" or "-" has no known extension, so --format is
    // required.
    if (format.empty()) {
        const auto dot = output.rfind('.');
        const std::string extension = dot == std::string::npos ? "" : output.substr(dot + 1);
        for (const Option &s : sheetSpecs)
            if (s.name == "format")
                for (const std::string &f : s.choices)
                    if (f == extension) format = f;
        if (format.empty()) fail("cannot tell the format of '" + output + "': give --format");
        // Checked again with the format now known.
        delivery.check(true, format);
    }
    const long pages = sheet.count("pages");
    if (pages > 1 && format != "pdf" && format != "geometry")
        fail("--pages goes with --format pdf or geometry: a " + format + " file holds one page");

    if (drawn && format == "trace") {
        // The program's drawing calls: the renderer without a kind.
        if (values.chosen("dash")) fail("--dash goes with --format pdf, svg, png or geometry");
        if (const std::string why = render::traceRefusal(values); !why.empty()) fail(why);
        // The trace is made by the renderer without a kind, on the same paper, dpi and output.
        QStringList plain{arguments[0]};
        plain << render::plainArguments(*kind, values) << "--paper"
              << QString::fromStdString(sheet.text("paper")) << "--dpi"
              << QString::fromStdString(sheet.text("dpi")) << "--format"
              << QString::fromStdString(format) << "-o" << QString::fromStdString(output);
        if (sheet.flag("landscape")) plain << "--landscape";
        return renderWithoutKind(plain);
    }

    // The calibration kind passes false as the third argument.
    const paper::SheetSize size =
        delivery.open(sheet.chosen("paper") ? std::optional(sheet.text("paper")) : std::nullopt,
                      sheet.flag("landscape"), kind->name != "calibration");
    const bool margined = values.has("margin");
    const double asked = margined ? values.length("margin") : 0;

    std::string bytes;
    try {
        paper::Sheet page = delivery.fitted(asked, [&](double margin) {
            // A margin that fitted chose differs from the one asked, so it is written back in mm
            // for build to read.
            if (margined && margin != asked) values.set("margin", paper::number(margin, 2) + "mm");
            return kind->build(values, size.width, size.height);
        });
        // When the delivery takes the pages itself, no file is written here.
        if (delivery.any()) {
            delivery.deliver(delivery.pages(std::move(page), static_cast<std::size_t>(pages)),
                             kind->name == "calibration" ? "calibration sheet"
                                                         : kind->name + " paper",
                             format, output);
            return 0;
        }
        if (format == "png") {
            bytes = paper::png(page, static_cast<double>(sheet.count("dpi")));
        } else if (format == "svg") {
            bytes = paper::svg(page);
        } else {
            // Only PDF and geometry repeat the page --pages times.
            const auto document =
                paper::Document::repeated(std::move(page), static_cast<std::size_t>(pages));
            bytes = format == "pdf" ? paper::pdf(document) : paper::listing(document);
        }
    } catch (const paper::Error &e) {
        fail(e.what());
    }
    writeOutput(output, bytes);
    return 0;
}
