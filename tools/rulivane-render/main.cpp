// rulivane-render: the program's DrawGraph outside the window, into a PNG,
// SVG or PDF file, a geometry listing or a trace of its drawing calls; and,
// with a kind word first, the papers of the paper engine (kind_command.h).
#include "src/draw.h"
#include "src/global.h"
#include "src/subs.h"
#include "paper/spacing.h"
#include "paper/write/listing.h"
#include "paper/write/pdf.h"
#include "paper/write/svg.h"
#include "tools/rulivane-render/calibration.h"
#include "tools/rulivane-render/delivery.h"
#include "tools/rulivane-render/drawn_kinds.h"
#include "tools/rulivane-render/drawn_labels.h"
#include "tools/rulivane-render/kind_command.h"
#include "tools/rulivane-render/picture/mono_image.h"
#include "tools/rulivane-render/picture/png_bytes.h"
#include "tools/rulivane-render/placed_dc.h"
#include "tools/rulivane-render/restyled_dc.h"
#include "tools/rulivane-render/sheet.h"
#include "tools/rulivane-render/values.h"
#include "tools/rulivane-render/vector_file_dc.h"
#include "win16/gdi/image_bits.h"
#include "win16/gdi/painter_dc.h"
#include "win16/gdi/trace_dc.h"
#include "win16/profile/profile_file.h"
#include "win16/profile/whole_file.h"

#include <QImage>
#include <QCommandLineParser>
#include <QSizeF>

#include <cctype>
#include <csignal>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <strings.h>
#include <vector>

using namespace win16::gdi;

namespace {

const char kUsage[] =
    "usage: rulivane-render [--ini FILE] [--set SECTION.KEY=VALUE]...\n"
    "                       (--size WxH | --paper NAME [--dpi N] [--landscape])\n"
    "                       [--cell LENGTH] [--cycle LENGTH] [--margin LENGTH]\n"
    "                       [--line-width MINOR[,MAJOR]] [--color COLOR]\n"
    "                       [--major-color COLOR] [--labels]\n"
    "                       [--format png|svg|pdf|geometry|trace] -o FILE|-\n"
    "       rulivane-render ... --printer [QUEUE]   (in place of -o FILE)\n"
    "       rulivane-render KIND [options] -o FILE|-   (see below)\n"
    "       rulivane-render calibrate QUEUE --measured ACROSS,DOWN|--show|--reset\n"
    "\n"
    "Rules the graph paper of the given settings, as the Rulivane window shows\n"
    "it, into a file.\n"
    "\n"
    "  --ini FILE        read the settings from a Rulivane settings file\n"
    "  --set S.K=V       set one key afterwards, e.g. --set LINLOG.XMAJOR=12,\n"
    "                    --set TYPE.LINLOG=0 (polar paper), --set POLAR.RLIN=0\n"
    "  --size WxH        the area in device pixels\n"
    "  --paper NAME      a whole sheet: A0-A6, B4, B5, Letter, Legal, Tabloid or a\n"
    "                    size with a unit, e.g. 210x297mm or 8.5x11in\n"
    "  --dpi N           resolution for --paper and for PDF/SVG pages (default 300)\n"
    "  --landscape       turn the sheet\n"
    "  --format F        png, svg, pdf, geometry (a listing of the shapes in mm) or\n"
    "                    trace (default: from the -o extension)\n"
    "  -o FILE           the output file, - for standard output\n"
    "\n"
    "Paper to scale (a LENGTH has a unit: mm, cm, in or pt, e.g. 5mm, 0.25in):\n"
    "  --cell LENGTH     minor divisions of linear axes and circles this long; as\n"
    "                    many major divisions as fit, the grid centred\n"
    "  --cycle LENGTH    cycles (decades) of logarithmic axes and circles this long\n"
    "  --margin LENGTH   the blank border (default 10mm with --cell or --cycle)\n"
    "  --line-width MINOR[,MAJOR]\n"
    "                    the lines' widths (MAJOR defaults to twice MINOR; whole\n"
    "                    pixels, at least one, in a PNG)\n"
    "  --color COLOR     the lines' colour, #rrggbb or an SVG colour name\n"
    "  --major-color COLOR  the major lines' colour (default --color)\n"
    "  --labels          number the lines, making room for them if the margin is\n"
    "                    too small\n"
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

enum class Format { Png, Svg, Pdf, Trace, Geometry };

// Labels 7 points high.
const double kMm = 25.4 / 72;
paper::LabelStyle labelStyle() {
    return paper::labelStyle(7 * kMm);
}

// A sheet's size in points, to the hundredth of a point.
QSizeF pointsOf(const paper::SheetSize &mm) {
    auto points = [](double millimetres) {
        return std::round(millimetres * 72 / 25.4 * 100) / 100;
    };
    return {points(mm.width), points(mm.height)};
}

} // namespace

[[noreturn]] void fail(const std::string &message) {
    std::fprintf(stderr, "rulivane-render: %s\n", message.c_str());
    std::exit(2);
}

namespace {

std::optional<long> parseInt(std::string_view text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    std::string copy(text);
    char *end = nullptr;
    errno = 0;
    long value = std::strtol(copy.c_str(), &end, 10);
    if (errno || *end || !(std::isdigit(static_cast<unsigned char>(copy[0])) || copy[0] == '-'))
        return std::nullopt;
    return value;
}

// The flag that pairs with a flag as the dialogs' radio buttons pair them:
// setting one sets the other to the opposite.
int16_t *twinOf(const int16_t *flag) {
    int16_t *const pairs[][2] = {
        {&LinLog, &Polar}, {&Xlin, &Xlog}, {&Ylin, &Ylog}, {&Rlin, &Rlog}, {&Mlin, &Mlog}};
    for (auto &pair : pairs)
        if (flag == pair[0] || flag == pair[1]) return flag == pair[0] ? pair[1] : pair[0];
    return nullptr;
}

void applySet(std::string_view assignment) {
    auto dot = assignment.find('.');
    auto eq = assignment.find('=');
    if (dot == std::string_view::npos || eq == std::string_view::npos || eq < dot)
        fail("--set wants SECTION.KEY=VALUE, not '" + std::string(assignment) + "'");
    std::string section(assignment.substr(0, dot)), key(assignment.substr(dot + 1, eq - dot - 1));
    std::string_view text = assignment.substr(eq + 1);
    std::string keys;
    for (const SETTING &s : Settings) {
        keys += std::string(keys.empty() ? "" : " ") + s.Section + "." + s.Key;
        if (strcasecmp(s.Section, section.c_str()) || strcasecmp(s.Key, key.c_str())) continue;
        auto value = parseInt(text);
        if (!value || *value < -32768 || *value > 65535)
            fail("--set " + section + "." + key + ": '" + std::string(text) +
                 "' is not a number from -32768 to 65535");
        if (s.Flag) {
            *s.Flag = static_cast<int16_t>(*value);
            if (int16_t *twin = twinOf(s.Flag)) *twin = *s.Flag == 0;
        } else {
            *s.Count = static_cast<WORD>(*value);
        }
        return;
    }
    fail("--set: no setting " + section + "." + key + " (the settings are " + keys +
         "; or use a kind word: rulivane-render linlog --help)");
}

std::optional<Format> formatNamed(std::string_view name) {
    if (!strcasecmp(std::string(name).c_str(), "png")) return Format::Png;
    if (!strcasecmp(std::string(name).c_str(), "svg")) return Format::Svg;
    if (!strcasecmp(std::string(name).c_str(), "pdf")) return Format::Pdf;
    if (!strcasecmp(std::string(name).c_str(), "trace")) return Format::Trace;
    if (!strcasecmp(std::string(name).c_str(), "geometry")) return Format::Geometry;
    return std::nullopt;
}

} // namespace

void say(const std::string &text) {
    std::fflush(stdout);
    const auto result = win16::profile::writeToDescriptor(STDOUT_FILENO, text);
    if (!result) fail("cannot write to standard output: " + result.reason());
}

// Writes the whole output or nothing (see whole_file.h); a device, a pipe
// or a descriptor of ours named as the output is written directly.
void writeOutput(const std::string &path, const std::string &bytes) {
    if (path == "-") return say(bytes);
    std::fflush(stdout);
    auto result = win16::profile::writeWholeFile(path, bytes, {.writeToDevices = true});
    if (!result) fail("cannot write " + path + ": " + result.reason());
}

namespace {

// How the renderer's own options draw the program's pens.
struct Style {
    bool given = false;                 // any option of the paper to scale
    std::optional<double> minor, major; // widths in points
    COLORREF minorColor = 0, majorColor = 0;
    bool labels = false;
};

// A context that draws DrawGraph's strokes on `target` with the program's
// minor (1-unit) and major (2-unit) pens in the style's widths, rounded to
// whole units of `unit` points and at least one.
HDC restyledContext(DeviceContext &target, const Style &style, double unit) {
    auto units = [&](std::optional<double> width, int otherwise) {
        return width ? std::max(1, static_cast<int>(std::lround(*width / unit))) : otherwise;
    };
    auto dc = std::make_unique<RestyledDc>(target);
    dc->restylePen(1, units(style.minor, 1), style.minorColor);
    dc->restylePen(2, units(style.major, 2), style.majorColor);
    return addDeviceContext(std::move(dc));
}

// The sheet in the style's widths and colours, ruled straight into a
// picture of white and the lines' colours only: one bit a pixel for one
// colour, a palette of 8 bits for two. A pen wider than the cells it rules
// is refused first: it would ink the whole paper, in a time that grows
// with its width times the lines.
QImage styledImage(int width, int height, int dpi, const Style &style, const Sheet &sheet) {
    const int dx = static_cast<int>(std::lround(sheet.left / sheet.unit));
    const int dy = static_cast<int>(std::lround(sheet.top / sheet.unit));
    auto draw = [&](DeviceContext *target) {
        PlacedDc placed(target, dx, dy, width, height, dpi);
        HDC hdc = restyledContext(placed, style, sheet.unit);
        DrawGraph(hdc, static_cast<int16_t>(sheet.width), static_cast<int16_t>(sheet.height));
        DeleteDC(hdc);
        return placed.tooWide(static_cast<double>(sheet.width) * sheet.height);
    };
    if (auto wide = draw(nullptr)) {
        char cell[64];
        if (wide->cell < 1)
            std::snprintf(cell, sizeof cell, "less than a pixel");
        else
            std::snprintf(cell, sizeof cell, "%.0f pixels", std::floor(wide->cell));
        fail("--line-width: lines " + std::to_string(wide->width) +
             " pixels wide are wider than the cells they rule (" + cell +
             "): give thinner lines, larger cells or fewer divisions");
    }

    auto rgb = [](COLORREF c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    QList<QRgb> palette{qRgb(255, 255, 255)};
    for (QRgb c : {rgb(style.minorColor), rgb(style.majorColor)})
        if (!palette.contains(c)) palette.append(c);
    QImage image(width, height,
                 palette.size() == 2 ? QImage::Format_Mono : QImage::Format_Indexed8);
    if (image.isNull()) fail("the image is too large to hold in memory");
    // Black lines take the table of the black-and-white picture.
    if (palette == QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 0, 0)})
        palette = ImageBits::monoColorTable();
    image.setColorTable(palette);
    image.fill(static_cast<uint>(palette.indexOf(qRgb(255, 255, 255))));
    {
        PainterDc ruled(*ImageBits::of(image, image.rect()), dpi);
        ruled.ruleAlongside();
        draw(&ruled);
    } // ruled whole when it ends
    return image;
}

std::string renderPng(int width, int height, int dpi, const Style &style, const Sheet &sheet,
                      const std::vector<paper::Label> &words) {
    QImage mono;
    if (!style.given) {
        // Black and white needs one bit a pixel; a large sheet is ruled a
        // band at a time.
        mono = render::monoImage(width, height, dpi, [&](HDC hdc) {
            DrawGraph(hdc, static_cast<int16_t>(sheet.width), static_cast<int16_t>(sheet.height));
        });
        if (mono.isNull()) fail("the image is too large to hold in memory");
    } else {
        mono = styledImage(width, height, dpi, style, sheet);
        if (!words.empty()) {
            // The labels in the major lines' colour, one of the picture's.
            const paper::Rgb ink = rgbOf(style.majorColor);
            render::paintWords(mono, dpi, words, qRgb(ink.r, ink.g, ink.b), labelStyle());
        }
    }
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    mono.setDotsPerMeterX(dotsPerMetre);
    mono.setDotsPerMeterY(dotsPerMetre);
    std::string png;
    if (!render::appendPng(mono, png)) fail("cannot encode the PNG image");
    return png;
}

} // namespace

// The options of the renderer without a kind, read with QCommandLineParser
// and handled in the order given, so that the first bad one is named.
int renderWithoutKind(const QStringList &arguments) {
    std::optional<std::string> ini, output, paperName;
    std::vector<std::string> sets;
    std::optional<Format> format;
    int width = -1, height = -1, dpi = 300;
    std::optional<paper::SheetSize> paper;
    bool landscape = false;
    SheetLengths lengths;
    Style style;
    std::optional<COLORREF> color, majorColor;
    const std::vector<paper::Option> printing = Delivery::options();
    paper::Values printingValues(printing);
    // A length greater than zero with its unit.
    auto length = [](std::string_view option, std::string_view text) {
        auto points = parseLength(text);
        if (!points || *points <= 0)
            fail(std::string(option) + " wants a length greater than 0 with a unit (mm, cm, in, " +
                 "pt), not '" + std::string(text) + "'");
        if (!paper::lengthInRange(*points * kMm))
            fail(std::string(option) + " wants " + paper::kLengthRange + ", not '" +
                 std::string(text) + "'");
        return *points;
    };
    auto colorValue = [](std::string_view option, std::string_view text) {
        auto c = parseColor(text);
        if (!c)
            fail(std::string(option) + " wants #rrggbb or an SVG colour name, not '" +
                 std::string(text) + "'");
        return *c;
    };

    QCommandLineParser parser;
    using Option = QCommandLineOption;
    QList<QCommandLineOption> options{
        Option(QStringList{"h", "help"}),
        Option("version"),
        Option("ini", "", "FILE"),
        Option("set", "", "S.K=V"),
        Option("size", "", "WxH"),
        Option("paper", "", "NAME"),
        Option("dpi", "", "N"),
        Option("landscape"),
        Option("format", "", "F"),
        Option("cell", "", "LENGTH"),
        Option("cycle", "", "LENGTH"),
        Option("margin", "", "LENGTH"),
        Option("line-width", "", "MINOR[,MAJOR]"),
        Option("color", "", "COLOR"),
        Option("major-color", "", "COLOR"),
        Option("labels"),
        Option(QStringList{"o", "output"}, "", "FILE"),
    };
    for (const paper::Option &o : printing)
        options.append(o.valueName.empty() ? Option(QString::fromStdString(o.name))
                                           : Option(QString::fromStdString(o.name), "",
                                                    QString::fromStdString(o.valueName)));
    parser.addOptions(options);
    if (!parser.parse(arguments)) {
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().first();
            fail("unknown option '" + std::string(name.size() == 1 ? "-" : "--") +
                 name.toStdString() + "' (see --help)");
        }
        fail(parser.errorText().toStdString());
    }
    if (!parser.positionalArguments().isEmpty())
        fail("unknown option '" + parser.positionalArguments().first().toStdString() +
             "' (see --help)");

    // Each option as it came, with the value it came with.
    std::map<QString, qsizetype> taken;
    for (const QString &typed : parser.optionNames()) {
        QString name = typed;
        for (const QCommandLineOption &o : options)
            if (o.names().contains(typed)) name = o.names().last();
        const std::string arg = (name.size() == 1 ? "-" : "--") + name.toStdString();
        std::string text;
        if (!parser.values(name).isEmpty())
            text = parser.values(name).value(taken[name]++).toStdString();
        auto value = [&]() -> std::string_view { return text; };
        if (name == "help") {
            std::string usage = kUsage;
            for (const paper::Kind &k : allKinds()) {
                const std::string padded =
                    k.name +
                    std::string(std::max<int>(0, 11 - static_cast<int>(k.name.size())), ' ');
                usage += "  " + padded + " " + k.summary + "\n              e.g. rulivane-render " +
                         k.name + " " + k.example + " -o " + k.name + ".pdf\n";
            }
            say(usage);
            return 0;
        } else if (name == "version") {
            say(std::string("rulivane-render ") + RULIVANE_VERSION + "\n");
            return 0;
        } else if (name == "ini") {
            ini = std::string(value());
        } else if (name == "set") {
            sets.emplace_back(value());
        } else if (name == "size") {
            std::string_view size = value();
            auto x = size.find_first_of("xX");
            auto w = x == std::string_view::npos ? std::nullopt : parseInt(size.substr(0, x));
            auto h = x == std::string_view::npos ? std::nullopt : parseInt(size.substr(x + 1));
            if (!w || !h || *w < 0 || *h < 0 || *w > 32767 || *h > 32767)
                fail("--size wants WxH, each from 0 to 32767, not '" + std::string(size) + "'");
            width = static_cast<int>(*w);
            height = static_cast<int>(*h);
        } else if (name == "paper") {
            paper = paper::sheetSize(value());
            if (!paper) fail("--paper: unknown paper '" + text + "' (" + paper::kSheetNames + ")");
            paperName = text;
        } else if (name == "dpi") {
            std::string_view text = value();
            auto n = parseInt(text);
            if (!n || *n < 1 || *n > 4800)
                fail("--dpi wants a number from 1 to 4800, not '" + std::string(text) + "'");
            dpi = static_cast<int>(*n);
        } else if (name == "landscape") {
            landscape = true;
        } else if (name == "format") {
            std::string_view name = value();
            format = formatNamed(name);
            if (!format)
                fail("--format: unknown format '" + std::string(name) +
                     "' (png, svg, pdf, geometry, trace)");
        } else if (name == "cell") {
            lengths.cell = length(arg, value());
        } else if (name == "cycle") {
            lengths.cycle = length(arg, value());
        } else if (name == "margin") {
            lengths.margin = length(arg, value());
        } else if (name == "line-width") {
            std::string_view text = value();
            auto comma = text.find(',');
            style.minor = length(arg, text.substr(0, comma));
            style.major = comma == std::string_view::npos ? 2 * *style.minor
                                                          : length(arg, text.substr(comma + 1));
        } else if (name == "color") {
            color = colorValue(arg, value());
        } else if (name == "major-color") {
            majorColor = colorValue(arg, value());
        } else if (name == "labels") {
            style.labels = true;
        } else if (name == "output") {
            output = std::string(value());
        } else if (printingValues.has(name.toStdString())) {
            try {
                printingValues.set(name.toStdString(), text);
            } catch (const paper::Error &e) {
                fail(e.what());
            }
        }
    }

    Delivery delivery(printingValues);
    auto formatText = [&] { // in the order of Format
        const char *names[] = {"png", "svg", "pdf", "trace", "geometry"};
        return format ? std::string(names[static_cast<int>(*format)]) : std::string();
    };
    delivery.check(output.has_value(), formatText());
    if (!output && !delivery.printing()) fail("no output: give -o FILE or -o -");
    if (paper && width >= 0) fail("give either --size or --paper, not both");
    if (delivery.any() && width >= 0)
        fail("--printer, --tile and --calibrated-for go with --paper, not --size");
    if (!paper && width < 0 && !delivery.printing())
        fail("no size: give --size WxH or --paper NAME");
    if (!paper && landscape && !delivery.printing()) fail("--landscape goes with --paper");
    if (delivery.printing()) format = Format::Pdf;
    if (!format) {
        auto dot = output->rfind('.');
        if (*output == "-" || dot == std::string::npos)
            fail("cannot tell the format of '" + *output + "': give --format");
        format = formatNamed(std::string_view(*output).substr(dot + 1));
        if (!format) fail("cannot tell the format of '" + *output + "': give --format");
        delivery.check(true, formatText());
    }
    if (delivery.any()) {
        paper = delivery.open(paperName, landscape);
        landscape = false;
    }
    style.minorColor = color.value_or(0);
    style.majorColor = majorColor.value_or(style.minorColor);
    style.given = lengths.cell || lengths.cycle || lengths.margin || style.minor || color ||
                  majorColor || style.labels;
    if (style.labels && *format == Format::Trace)
        fail("--labels goes with --format png, svg, pdf or geometry");
    if ((style.minor || color || majorColor) && *format == Format::Trace)
        fail("--line-width, --color and --major-color go with --format png, svg or pdf");

    double pageWidth, pageHeight; // points
    if (paper) {
        const QSizeF sheet = pointsOf(*paper);
        if (sheet.width() <= 0 || sheet.height() <= 0)
            fail("--paper: the sheet is smaller than a hundredth of a point");
        pageWidth = landscape ? sheet.height() : sheet.width();
        pageHeight = landscape ? sheet.width() : sheet.height();
        width = static_cast<int>(std::lround(pageWidth * dpi / 72.0));
        height = static_cast<int>(std::lround(pageHeight * dpi / 72.0));
        if (width > 32767 || height > 32767)
            fail("--dpi " + std::to_string(dpi) + " makes the sheet larger than 32767 pixels");
    } else {
        pageWidth = width * 72.0 / dpi;
        pageHeight = height * 72.0 / dpi;
    }
    if (*format == Format::Png && (width == 0 || height == 0))
        fail("a PNG image needs a size of at least 1x1");
    if (*format == Format::Png && static_cast<double>(width) * height > 400e6)
        fail("the PNG image would have more than 400 million pixels");
    if ((*format == Format::Pdf || *format == Format::Svg || *format == Format::Geometry) &&
        (width == 0 || height == 0))
        fail("a page needs a size of at least 1x1");

    // The settings: built-in defaults, then the settings file, then --set.
    SetBuiltinDefaults();
    if (ini) {
        if (ini->size() >= sizeof szIniFile) fail("--ini: the path is too long");
        // The file must be there to be read: a name mistyped is no request
        // for the defaults. It is read once, here, and GetDefaults takes
        // its keys from that reading.
        using win16::profile::FileBytes;
        const FileBytes &file = win16::profile::readOnce(ini->c_str()).file;
        switch (file.state) {
        case FileBytes::State::Read:
            break;
        case FileBytes::State::Missing:
            fail("--ini: cannot read " + *ini + ": " + std::strerror(ENOENT));
        case FileBytes::State::TooLarge:
            fail("--ini: " + *ini + " holds more than " +
                 std::to_string(win16::profile::kMaxFileBytes >> 20) + " MB");
        case FileBytes::State::Failed:
            if (file.error == EISDIR) fail("--ini: " + *ini + " is a directory");
            if (file.error == EINVAL) fail("--ini: " + *ini + " is not a regular file");
            fail("--ini: cannot read " + *ini + ": " + std::strerror(file.error));
        }
        std::strcpy(szIniFile, ini->c_str());
        GetDefaults();
    }
    for (const std::string &s : sets)
        applySet(s);

    // The area DrawGraph rules and where it lies: the whole surface, or on
    // paper to scale the counts fitted to the lengths.
    const bool vector =
        *format == Format::Pdf || *format == Format::Svg || *format == Format::Geometry;
    // The labels, and the margin widened for them where they need it.
    render::Words words;
    words.labels = style.labels;
    words.style = labelStyle();
    std::vector<paper::Label> placed;
    auto layOutArea = [&] {
        Sheet sheet;
        sheet.width = width;
        sheet.height = height;
        sheet.unit = 72.0 / dpi;
        placed.clear();
        if (style.given) {
            auto lay = [&](const SheetLengths &l) {
                Sheet s = sheet;
                if (vector) s = vectorUnit(l, pageWidth, pageHeight);
                if (s.error.empty())
                    s = vector ? layOut(l, s, pageWidth, pageHeight, false)
                               : layOut(l, s, width * s.unit, height * s.unit, true);
                return s;
            };
            sheet =
                style.labels
                    ? render::layOutWithWords(lengths, lengths.cell || lengths.cycle ? 10 / kMm : 0,
                                              lay, pageWidth * kMm, pageHeight * kMm, words, placed)
                    : lay(lengths);
            if (!sheet.error.empty()) fail(sheet.error);
        }
        return sheet;
    };
    // The pens as the PDF draws them, in mm; one and two dots at --dpi
    // without --line-width.
    paper::Pen minor, major;
    minor.width = style.minor.value_or(72.0 / dpi) * kMm;
    major.width = style.major.value_or(144.0 / dpi) * kMm;
    minor.color = rgbOf(style.minorColor);
    major.color = rgbOf(style.majorColor);
    major.level = paper::Level::Major;
    // The paper through the engine: what the listing lists, with its labels.
    auto engineSheet = [&](const Sheet &sheet) {
        paper::Sheet page{pageWidth * kMm, pageHeight * kMm, {}, {}};
        render::drawInto(page, sheet.width, sheet.height, dpi, render::placementOf(sheet), minor,
                         major);
        render::addWords(page, placed, major, words);
        return page;
    };

    if (delivery.any()) {
        // Laid out again should the printer want a wider margin.
        const double asked = marginOf(lengths) * kMm;
        try {
            paper::Sheet page = delivery.fitted(asked, [&](double margin) {
                if (margin != asked) {
                    lengths.margin = margin / kMm;
                    style.given = true;
                }
                return engineSheet(layOutArea());
            });
            delivery.deliver(delivery.pages(std::move(page), 1),
                             LinLog ? "lin-log paper" : "polar paper", formatText(),
                             output.value_or(""));
        } catch (const paper::Error &e) {
            fail(e.what());
        }
        return 0;
    }
    const Sheet sheet = layOutArea();
    std::string bytes;
    try {
        // Lines no wider than their spacing, as every kind has them (a
        // PNG's pens are held to its cells in pixels, styledImage).
        if (style.minor && vector) paper::checkLineWidths(engineSheet(sheet));
        switch (*format) {
        case Format::Trace: {
            HDC hdc = addDeviceContext(std::make_unique<TraceDc>(bytes, width, height));
            DrawGraph(hdc, static_cast<int16_t>(sheet.width), static_cast<int16_t>(sheet.height));
            DeleteDC(hdc);
            break;
        }
        case Format::Pdf:
        case Format::Svg: {
            if (style.labels) {
                // Text that can be found and copied, as the engine writes it.
                const paper::Sheet page = engineSheet(sheet);
                bytes = *format == Format::Pdf ? paper::pdf({page}) : paper::svg(page);
                break;
            }
            using render::VectorFileDc;
            auto dc = std::make_unique<VectorFileDc>(
                *format == Format::Pdf ? VectorFileDc::Format::Pdf : VectorFileDc::Format::Svg,
                width, height, pageWidth, pageHeight);
            VectorFileDc *file = dc.get();
            const HDC fileDc = addDeviceContext(std::move(dc));
            HDC hdc = fileDc;
            if (style.given) {
                // Without --line-width the pens keep their one and two dots at --dpi.
                if (!style.minor) style.minor = 72.0 / dpi, style.major = 144.0 / dpi;
                file->place(sheet.unit, sheet.left, sheet.top);
                hdc = restyledContext(*file, style, sheet.unit);
            }
            DrawGraph(hdc, static_cast<int16_t>(sheet.width), static_cast<int16_t>(sheet.height));
            bytes = file->finish();
            if (hdc != fileDc) DeleteDC(hdc);
            DeleteDC(fileDc);
            break;
        }
        case Format::Png:
            bytes = renderPng(width, height, dpi, style, sheet, placed);
            break;
        case Format::Geometry:
            bytes = paper::listing({engineSheet(sheet)});
            break;
        }
    } catch (const paper::Error &e) {
        fail(e.what());
    }
    writeOutput(*output, bytes);
    return 0;
}

namespace {

// The command the arguments name; its exit status.
int run(QStringList arguments) {
    if (arguments.size() > 1 && arguments[1] == "calibrate") return calibrate(arguments);
    // --printer alone, before another option or at the end: the default queue.
    for (qsizetype a = 1; a < arguments.size(); ++a)
        if (arguments[a] == "--printer" &&
            (a + 1 == arguments.size() || arguments[a + 1].startsWith('-')))
            arguments[a] = "--printer=";
    if (arguments.size() > 1 && !arguments[1].startsWith('-')) return renderKind(arguments);
    return renderWithoutKind(arguments);
}

} // namespace

int main(int argc, char **argv) {
    // A closed output pipe and a file beyond ulimit -f are failed writes,
    // not the end of the process; a closed standard output fails to write.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    win16::profile::holdStandardDescriptors();
    QStringList arguments;
    for (int a = 0; a < argc; ++a)
        arguments << QString::fromLocal8Bit(argv[a]);
    const int status = run(arguments);
    // Anything written to standard output besides say() reaches it too.
    if (std::fflush(stdout) != 0)
        fail(std::string("cannot write to standard output: ") + std::strerror(errno));
    return status;
}
