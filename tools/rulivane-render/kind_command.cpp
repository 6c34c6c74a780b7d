#include "tools/rulivane-render/kind_command.h"

#include "paper/units.h"
#include "paper/write/listing.h"
#include "paper/write/pdf.h"
#include "paper/write/png.h"
#include "paper/write/svg.h"
#include "tools/rulivane-render/drawn_kinds.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

using paper::OptionSpec;

const std::vector<paper::Kind> &allKinds() {
    static const std::vector<paper::Kind> list = [] {
        std::vector<paper::Kind> all = paper::kinds();
        for (paper::Kind &k : render::drawnKinds())
            all.push_back(std::move(k));
        return all;
    }();
    return list;
}

namespace {

// The options of every kind: the sheet, the pages and the file.
std::vector<OptionSpec> sheetOptions(bool drawn) {
    std::vector<std::string> formats{"pdf", "svg", "png", "geometry"};
    if (drawn) formats.push_back("trace");
    std::string formatNames;
    for (const std::string &f : formats)
        formatNames += (formatNames.empty() ? "" : "|") + f;
    return {
        {"paper",
         OptionSpec::Type::Choice,
         "NAME",
         std::string("the sheet: ") + paper::kSheetNames,
         "A4",
         {},
         1,
         1},
        {"landscape", OptionSpec::Type::Flag, "", "turn the sheet", "", {}, 1, 1},
        {"pages",
         OptionSpec::Type::Count,
         "N",
         "N identical pages (PDF and geometry)",
         "1",
         {},
         1,
         1000},
        {"format", OptionSpec::Type::Choice, formatNames,
         "the file's format (default: from the -o extension)", "", formats, 1, 1},
        {"dpi", OptionSpec::Type::Count, "N", "dots per inch of a PNG image", "300", {}, 1, 4800},
        {"o",
         OptionSpec::Type::Choice,
         "FILE",
         "the output file, - for standard output",
         "",
         {},
         1,
         1},
    };
}

std::string help(const paper::Kind &kind, const std::vector<OptionSpec> &sheet) {
    std::string out = "usage: rulivane-render " + kind.name + " [options] -o FILE|-\n\n" +
                      kind.summary + ".\n\nOptions (a LENGTH has a unit: mm, cm, in or pt):\n";
    auto list = [&](const std::vector<OptionSpec> &specs) {
        for (const OptionSpec &s : specs) {
            std::string left = (s.name.size() == 1 ? "  -" : "  --") + s.name;
            if (!s.valueName.empty()) left += " " + s.valueName;
            std::string line = left;
            line.resize(std::max<std::size_t>(left.size() + 2, 30), ' ');
            if (left.size() + 2 > 30) line = left + "\n" + std::string(30, ' ');
            line += s.help;
            if (!s.fallback.empty()) line += " (default " + s.fallback + ")";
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

int renderKind(const QStringList &arguments) {
    const std::string name = arguments[1].toStdString();
    const paper::Kind *kind = paper::findKind(allKinds(), name);
    if (!kind) {
        std::string names;
        for (const paper::Kind &k : allKinds())
            names += (names.empty() ? "" : ", ") + k.name;
        fail("unknown kind '" + name + "' (" + names + "; see --help)");
    }
    const bool drawn = render::isDrawn(*kind);
    const std::vector<OptionSpec> sheetSpecs = sheetOptions(drawn);

    QCommandLineParser parser;
    QList<QCommandLineOption> options{QCommandLineOption("help")};
    for (const auto *specs : {&kind->options, &sheetSpecs})
        for (const OptionSpec &s : *specs)
            options.append(s.type == OptionSpec::Type::Flag
                               ? QCommandLineOption(QString::fromStdString(s.name))
                               : QCommandLineOption(QString::fromStdString(s.name), QString(),
                                                    QString::fromStdString(s.valueName)));
    options.append(QCommandLineOption("output", QString(), "FILE"));
    parser.addOptions(options);
    QStringList rest = arguments;
    rest.removeAt(1);
    if (!parser.parse(rest)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString unknown = parser.unknownOptionNames().first();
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
    std::map<QString, qsizetype> taken;
    std::optional<std::string> output;
    try {
        for (QString option : parser.optionNames()) {
            if (option == "output") option = "o";
            const std::string key = option.toStdString();
            const QStringList given = parser.values(option == "o" ? "o" : option) +
                                      (option == "o" ? parser.values("output") : QStringList());
            const std::string text =
                given.isEmpty() ? "1" : given.value(taken[option]++).toStdString();
            if (key == "o")
                output = text;
            else if (values.has(key))
                values.set(key, text);
            else if (key != "paper")
                sheet.set(key, text);
        }
    } catch (const paper::Error &e) {
        fail(e.what());
    }
    const std::string paperName =
        parser.isSet("paper") ? parser.value("paper").toStdString() : "A4";
    auto size = paper::sheetSize(paperName);
    if (!size)
        fail("--paper wants " + std::string(paper::kSheetNames) + ", not '" + paperName + "'");
    if (sheet.flag("landscape")) std::swap(size->width, size->height);
    if (!output) fail("no output: give -o FILE or -o -");

    std::string format = sheet.text("format");
    if (format.empty()) {
        const auto dot = output->rfind('.');
        const std::string extension = dot == std::string::npos ? "" : output->substr(dot + 1);
        for (const OptionSpec &s : sheetSpecs)
            if (s.name == "format")
                for (const std::string &f : s.choices)
                    if (f == extension) format = f;
        if (format.empty()) fail("cannot tell the format of '" + *output + "': give --format");
    }
    const long pages = sheet.count("pages");
    if (pages > 1 && format != "pdf" && format != "geometry")
        fail("--pages goes with --format pdf or geometry: a " + format + " file holds one page");

    if (drawn && format == "trace") {
        // The program's drawing calls: the renderer without a kind.
        if (values.chosen("dash")) fail("--dash goes with --format pdf, svg, png or geometry");
        QStringList plain{arguments[0]};
        plain << render::plainArguments(*kind, values) << "--paper"
              << QString::fromStdString(paperName) << "--dpi"
              << QString::fromStdString(sheet.text("dpi")) << "--format"
              << QString::fromStdString(format) << "-o" << QString::fromStdString(*output);
        if (sheet.flag("landscape")) plain << "--landscape";
        return renderWithoutKind(plain);
    }

    std::string bytes;
    try {
        paper::Sheet page = kind->build(values, size->width, size->height);
        if (format == "png") {
            // Text in an image needs Qt's fonts, and those an application.
            std::unique_ptr<QGuiApplication> application;
            for (const paper::Shape &s : page.shapes)
                if (std::holds_alternative<paper::Text>(s.geometry) && !application) {
                    static int argc = 1;
                    static char program[] = "rulivane-render";
                    static char *argv[] = {program, nullptr};
                    qputenv("QT_QPA_PLATFORM", "offscreen");
                    application = std::make_unique<QGuiApplication>(argc, argv);
                }
            bytes = paper::png(page, static_cast<double>(sheet.count("dpi")));
        } else if (format == "svg") {
            bytes = paper::svg(page);
        } else {
            const auto document =
                paper::Document::repeated(std::move(page), static_cast<std::size_t>(pages));
            bytes = format == "pdf" ? paper::pdf(document) : paper::listing(document);
        }
    } catch (const paper::Error &e) {
        fail(e.what());
    }
    writeOutput(*output, bytes);
    return 0;
}
