// rulivane-render: the program's DrawGraph outside the window, into a PNG,
// SVG or PDF file or a trace of its drawing calls.
#include "src/draw.h"
#include "src/global.h"
#include "src/subs.h"
#include "tools/rulivane-render/labels.h"
#include "tools/rulivane-render/sheet.h"
#include "tools/rulivane-render/values.h"
#include "win16/gdi/mono_image.h"
#include "win16/gdi/painter_dc.h"
#include "win16/gdi/png_bytes.h"
#include "win16/gdi/trace_dc.h"
#include "win16/gdi/vector_file_dc.h"
#include "win16/kernel/whole_file.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QSizeF>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace win16::gdi;

namespace {

const char kUsage[] =
    "usage: rulivane-render [--ini FILE] [--set SECTION.KEY=VALUE]...\n"
    "                       (--size WxH | --paper NAME [--dpi N] [--landscape])\n"
    "                       [--cell LENGTH] [--cycle LENGTH] [--margin LENGTH]\n"
    "                       [--line-width MINOR[,MAJOR]] [--color COLOR]\n"
    "                       [--major-color COLOR] [--labels]\n"
    "                       [--format png|svg|pdf|trace] -o FILE|-\n"
    "\n"
    "Rules the graph paper of the given settings, as the Rulivane window shows\n"
    "it, into a file.\n"
    "\n"
    "  --ini FILE        read the settings from a Rulivane settings file\n"
    "  --set S.K=V       set one key afterwards, e.g. --set LINLOG.XMAJOR=12,\n"
    "                    --set TYPE.LINLOG=0 (polar paper), --set POLAR.RLIN=0\n"
    "  --size WxH        the area in device pixels\n"
    "  --paper NAME      a whole sheet: A3, A4, A5, B4, B5, Letter, Legal, Tabloid\n"
    "  --dpi N           resolution for --paper and for PDF/SVG pages (default 300)\n"
    "  --landscape       turn the sheet\n"
    "  --format F        png, svg, pdf or trace (default: from the -o extension)\n"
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
    "  --labels          number the lines (PDF and SVG)\n"
    "  --help, --version\n"
    "\n"
    "Examples:\n"
    "  5 mm engineering paper on A4:\n"
    "    rulivane-render --paper A4 --cell 5mm -o engineering.pdf\n"
    "  quarter-inch quad paper on Letter in light blue:\n"
    "    rulivane-render --paper Letter --cell 0.25in --set LINLOG.XMINOR=4 \\\n"
    "      --set LINLOG.YMINOR=4 --color lightskyblue --major-color '#4f8fdf' -o quad.pdf\n"
    "  semi-log paper with 90 mm decades and labels:\n"
    "    rulivane-render --paper A4 --landscape --set LINLOG.XLIN=0 --cycle 90mm \\\n"
    "      --cell 5mm --labels -o semilog.pdf\n";

enum class Format { Png, Svg, Pdf, Trace };

// Labels: their size, and their distance from the lines they name (points).
const double kLabelPoints = 7, kLabelGap = 72 / 25.4 * 1.5;

// The sheets --paper names; their sizes are the standard ones Qt knows.
struct Paper {
    const char *name;
    QPageSize::PageSizeId id;
};
const Paper kPapers[] = {
    {"A3", QPageSize::A3},       {"A4", QPageSize::A4},           {"A5", QPageSize::A5},
    {"B4", QPageSize::B4},       {"B5", QPageSize::B5},           {"Letter", QPageSize::Letter},
    {"Legal", QPageSize::Legal}, {"Tabloid", QPageSize::Tabloid},
};

// A sheet's size in points, to the hundredth of a point.
QSizeF pointsOf(const Paper &paper) {
    const QSizeF mm = QPageSize(paper.id).size(QPageSize::Millimeter);
    auto points = [](double millimetres) {
        return std::round(millimetres * 72 / 25.4 * 100) / 100;
    };
    return {points(mm.width()), points(mm.height())};
}

[[noreturn]] void fail(const std::string &message) {
    std::fprintf(stderr, "rulivane-render: %s\n", message.c_str());
    std::exit(2);
}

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

void applySet(std::string_view assignment) {
    auto dot = assignment.find('.');
    auto eq = assignment.find('=');
    if (dot == std::string_view::npos || eq == std::string_view::npos || eq < dot)
        fail("--set wants SECTION.KEY=VALUE, not '" + std::string(assignment) + "'");
    std::string section(assignment.substr(0, dot)), key(assignment.substr(dot + 1, eq - dot - 1));
    std::string_view text = assignment.substr(eq + 1);
    for (const SETTING &s : Settings) {
        if (strcasecmp(s.Section, section.c_str()) || strcasecmp(s.Key, key.c_str())) continue;
        auto value = parseInt(text);
        if (!value || *value < -32768 || *value > 65535)
            fail("--set " + section + "." + key + ": '" + std::string(text) +
                 "' is not a number from -32768 to 65535");
        if (s.Flag)
            *s.Flag = static_cast<int16_t>(*value);
        else
            *s.Count = static_cast<WORD>(*value);
        return;
    }
    fail("--set: no setting " + section + "." + key);
}

std::optional<Format> formatNamed(std::string_view name) {
    if (!strcasecmp(std::string(name).c_str(), "png")) return Format::Png;
    if (!strcasecmp(std::string(name).c_str(), "svg")) return Format::Svg;
    if (!strcasecmp(std::string(name).c_str(), "pdf")) return Format::Pdf;
    if (!strcasecmp(std::string(name).c_str(), "trace")) return Format::Trace;
    return std::nullopt;
}

// Writes the whole output or nothing (see whole_file.h); a device or a
// pipe named as the output is written directly.
void writeOutput(const std::string &path, const std::string &bytes) {
    if (path == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
            std::fflush(stdout) != 0)
            fail("cannot write to standard output");
        return;
    }
    auto result = win16::kernel::writeWholeFile(path, bytes, {.writeToDevices = true});
    if (!result) fail("cannot write " + path + ": " + result.reason());
}

// How the renderer's own options draw the program's pens.
struct Style {
    bool given = false;                 // any option of the paper to scale
    std::optional<double> minor, major; // widths in points
    COLORREF minorColor = 0, majorColor = 0;
    bool labels = false;
};

// The program's minor (1-unit) and major (2-unit) pens drawn in the style's
// widths, rounded to whole units of `unit` points and at least one.
void restyle(DeviceContext &dc, const Style &style, double unit) {
    auto units = [&](std::optional<double> width, int otherwise) {
        return width ? std::max(1, static_cast<int>(std::lround(*width / unit))) : otherwise;
    };
    dc.restylePen(1, units(style.minor, 1), style.minorColor);
    dc.restylePen(2, units(style.major, 2), style.majorColor);
}

// The sheet in the style's widths and colours: ruled on a colour picture,
// then kept in white and the lines' colours only: black and white in one
// bit a pixel, other colours in a palette of just them.
QImage styledImage(int width, int height, int dpi, const Style &style, const Sheet &sheet) {
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) fail("the image is too large to hold in memory");
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.translate(std::lround(sheet.left / sheet.unit),
                          std::lround(sheet.top / sheet.unit));
        auto dc = std::make_unique<PainterDc>(painter, QSize(width, height),
                                              PainterDc::Surface::Raster, dpi);
        restyle(*dc, style, sheet.unit);
        HDC hdc = addDeviceContext(std::move(dc));
        DrawGraph(hdc, static_cast<int16_t>(sheet.width), static_cast<int16_t>(sheet.height));
        DeleteDC(hdc);
    }
    auto rgb = [](COLORREF c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    QList<QRgb> palette{qRgb(255, 255, 255)};
    for (QRgb c : {rgb(style.minorColor), rgb(style.majorColor)})
        if (!palette.contains(c)) palette.append(c);
    return palette.size() == 2 && palette[1] == qRgb(0, 0, 0)
               ? image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)
               : image.convertToFormat(palette.size() == 2 ? QImage::Format_Mono
                                                           : QImage::Format_Indexed8,
                                       palette, Qt::ThresholdDither);
}

std::string renderPng(int width, int height, int dpi, const Style &style, const Sheet &sheet) {
    QImage mono;
    if (!style.given) {
        // Black and white needs one bit a pixel; a large sheet is ruled a
        // band at a time.
        mono = monoImage(width, height, dpi, [&](HDC hdc) {
            DrawGraph(hdc, static_cast<int16_t>(sheet.width), static_cast<int16_t>(sheet.height));
        });
        if (mono.isNull()) fail("the image is too large to hold in memory");
    } else {
        mono = styledImage(width, height, dpi, style, sheet);
    }
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    mono.setDotsPerMeterX(dotsPerMetre);
    mono.setDotsPerMeterY(dotsPerMetre);
    std::string png;
    if (!appendPng(mono, png)) fail("cannot encode the PNG image");
    return png;
}

} // namespace

int main(int argc, char **argv) {
    std::optional<std::string> ini, output;
    std::vector<std::string> sets;
    std::optional<Format> format;
    int width = -1, height = -1, dpi = 300;
    const Paper *paper = nullptr;
    bool landscape = false;
    SheetLengths lengths;
    Style style;
    std::optional<COLORREF> color, majorColor;
    // A length greater than zero with its unit.
    auto length = [](std::string_view option, std::string_view text) {
        auto points = parseLength(text);
        if (!points || *points <= 0)
            fail(std::string(option) + " wants a length greater than 0 with a unit (mm, cm, in, " +
                 "pt), not '" + std::string(text) + "'");
        return *points;
    };
    auto colorValue = [](std::string_view option, std::string_view text) {
        auto c = parseColor(text);
        if (!c)
            fail(std::string(option) + " wants #rrggbb or an SVG colour name, not '" +
                 std::string(text) + "'");
        return *c;
    };

    for (int a = 1; a < argc; ++a) {
        std::string_view arg = argv[a];
        auto value = [&]() -> std::string_view {
            if (a + 1 >= argc) fail(std::string(arg) + " needs a value");
            return argv[++a];
        };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--version") {
            std::printf("rulivane-render %s\n", RULIVANE_VERSION);
            return 0;
        } else if (arg == "--ini") {
            ini = std::string(value());
        } else if (arg == "--set") {
            sets.emplace_back(value());
        } else if (arg == "--size") {
            std::string_view size = value();
            auto x = size.find_first_of("xX");
            auto w = x == std::string_view::npos ? std::nullopt : parseInt(size.substr(0, x));
            auto h = x == std::string_view::npos ? std::nullopt : parseInt(size.substr(x + 1));
            if (!w || !h || *w < 0 || *h < 0 || *w > 32767 || *h > 32767)
                fail("--size wants WxH, each from 0 to 32767, not '" + std::string(size) + "'");
            width = static_cast<int>(*w);
            height = static_cast<int>(*h);
        } else if (arg == "--paper") {
            std::string name(value());
            for (const Paper &p : kPapers)
                if (!strcasecmp(p.name, name.c_str())) paper = &p;
            if (!paper)
                fail("--paper: unknown paper '" + name +
                     "' (A3, A4, A5, B4, B5, Letter, Legal, Tabloid)");
        } else if (arg == "--dpi") {
            std::string_view text = value();
            auto n = parseInt(text);
            if (!n || *n < 1 || *n > 4800)
                fail("--dpi wants a number from 1 to 4800, not '" + std::string(text) + "'");
            dpi = static_cast<int>(*n);
        } else if (arg == "--landscape") {
            landscape = true;
        } else if (arg == "--format") {
            std::string_view name = value();
            format = formatNamed(name);
            if (!format)
                fail("--format: unknown format '" + std::string(name) + "' (png, svg, pdf, trace)");
        } else if (arg == "--cell") {
            lengths.cell = length(arg, value());
        } else if (arg == "--cycle") {
            lengths.cycle = length(arg, value());
        } else if (arg == "--margin") {
            lengths.margin = length(arg, value());
        } else if (arg == "--line-width") {
            std::string_view text = value();
            auto comma = text.find(',');
            style.minor = length(arg, text.substr(0, comma));
            style.major = comma == std::string_view::npos ? 2 * *style.minor
                                                          : length(arg, text.substr(comma + 1));
        } else if (arg == "--color") {
            color = colorValue(arg, value());
        } else if (arg == "--major-color") {
            majorColor = colorValue(arg, value());
        } else if (arg == "--labels") {
            style.labels = true;
        } else if (arg == "-o" || arg == "--output") {
            output = std::string(value());
        } else {
            fail("unknown option '" + std::string(arg) + "' (see --help)");
        }
    }

    if (!output) fail("no output: give -o FILE or -o -");
    if (paper && width >= 0) fail("give either --size or --paper, not both");
    if (!paper && width < 0) fail("no size: give --size WxH or --paper NAME");
    if (!paper && landscape) fail("--landscape goes with --paper");
    if (!format) {
        auto dot = output->rfind('.');
        if (*output == "-" || dot == std::string::npos)
            fail("cannot tell the format of '" + *output + "': give --format");
        format = formatNamed(std::string_view(*output).substr(dot + 1));
        if (!format) fail("cannot tell the format of '" + *output + "': give --format");
    }
    style.minorColor = color.value_or(0);
    style.majorColor = majorColor.value_or(style.minorColor);
    style.given = lengths.cell || lengths.cycle || lengths.margin || style.minor || color ||
                  majorColor || style.labels;
    if (style.labels && (*format == Format::Png || *format == Format::Trace))
        fail("--labels goes with --format pdf or svg");
    if ((style.minor || color || majorColor) && *format == Format::Trace)
        fail("--line-width, --color and --major-color go with --format png, svg or pdf");

    double pageWidth, pageHeight; // points
    if (paper) {
        const QSizeF sheet = pointsOf(*paper);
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
    if ((*format == Format::Pdf || *format == Format::Svg) && (width == 0 || height == 0))
        fail("a page needs a size of at least 1x1");

    // The settings: built-in defaults, then the settings file, then --set.
    SetBuiltinDefaults();
    if (ini) {
        if (ini->size() >= sizeof szIniFile) fail("--ini: the path is too long");
        // The file must be there to be read: a name mistyped is no request
        // for the defaults.
        struct stat st {};
        if (stat(ini->c_str(), &st) != 0 || access(ini->c_str(), R_OK) != 0)
            fail("--ini: cannot read " + *ini + ": " + std::strerror(errno));
        if (!S_ISREG(st.st_mode))
            fail("--ini: " + *ini +
                 (S_ISDIR(st.st_mode) ? " is a directory" : " is not a regular file"));
        std::strcpy(szIniFile, ini->c_str());
        GetDefaults();
    }
    for (const std::string &s : sets)
        applySet(s);

    // The area DrawGraph rules and where it lies: the whole surface, or on
    // paper to scale the counts fitted to the lengths.
    const bool vector = *format == Format::Pdf || *format == Format::Svg;
    Sheet sheet;
    sheet.width = width;
    sheet.height = height;
    sheet.unit = 72.0 / dpi;
    if (style.given) {
        if (vector) sheet = vectorUnit(lengths, pageWidth, pageHeight);
        if (sheet.error.empty())
            sheet = vector ? layOut(lengths, sheet, pageWidth, pageHeight, false)
                           : layOut(lengths, sheet, width * sheet.unit, height * sheet.unit, true);
        if (!sheet.error.empty()) fail(sheet.error);
    }

    std::string bytes;
    switch (*format) {
    case Format::Trace: {
        HDC hdc = addDeviceContext(std::make_unique<TraceDc>(bytes, width, height));
        DrawGraph(hdc, static_cast<int16_t>(sheet.width), static_cast<int16_t>(sheet.height));
        DeleteDC(hdc);
        break;
    }
    case Format::Pdf:
    case Format::Svg: {
        auto dc = std::make_unique<VectorFileDc>(*format == Format::Pdf ? VectorFileDc::Format::Pdf
                                                                        : VectorFileDc::Format::Svg,
                                                 width, height, pageWidth, pageHeight);
        VectorFileDc *file = dc.get();
        if (style.given) {
            // Without --line-width the pens keep their one and two dots at --dpi.
            if (!style.minor) style.minor = 72.0 / dpi, style.major = 144.0 / dpi;
            restyle(*dc, style, sheet.unit);
            file->place(sheet.unit, sheet.left, sheet.top);
            file->setLabelFont(kLabelPoints, style.majorColor);
            if (style.labels)
                for (const Label &l : labels(sheet.width, sheet.height, kLabelGap / sheet.unit))
                    file->label(l.x, l.y, l.text, l.align);
        }
        HDC hdc = addDeviceContext(std::move(dc));
        DrawGraph(hdc, static_cast<int16_t>(sheet.width), static_cast<int16_t>(sheet.height));
        bytes = file->finish();
        DeleteDC(hdc);
        break;
    }
    case Format::Png:
        bytes = renderPng(width, height, dpi, style, sheet);
        break;
    }
    writeOutput(*output, bytes);
    return 0;
}
