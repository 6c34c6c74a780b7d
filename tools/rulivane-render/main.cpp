// rulivane-render: the program's DrawGraph outside the window, into a PNG,
// SVG or PDF file or a trace of its drawing calls.
#include "src/draw.h"
#include "src/global.h"
#include "src/subs.h"
#include "win16/gdi/mono_image.h"
#include "win16/gdi/trace_dc.h"
#include "win16/gdi/vector_file_dc.h"

#include <QImage>
#include <QBuffer>
#include <QSaveFile>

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
#include <unistd.h>
#include <vector>

using namespace win16::gdi;

namespace {

const char kUsage[] =
    "usage: rulivane-render [--ini FILE] [--set SECTION.KEY=VALUE]...\n"
    "                       (--size WxH | --paper NAME [--dpi N] [--landscape])\n"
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
    "  --help, --version\n";

enum class Format { Png, Svg, Pdf, Trace };

struct Paper {
    const char *name;
    double width, height; // points
};
const Paper kPapers[] = {
    {"A3", 841.89, 1190.55}, {"A4", 595.28, 841.89}, {"A5", 419.53, 595.28},
    {"B4", 708.66, 1000.63}, {"B5", 498.9, 708.66},  {"Letter", 612, 792},
    {"Legal", 612, 1008},    {"Tabloid", 792, 1224},
};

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

// Writes the whole output or nothing: a temporary file renamed into place.
void writeOutput(const std::string &path, const std::string &bytes) {
    if (path == "-") {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
            std::fflush(stdout) != 0)
            fail("cannot write to standard output");
        return;
    }
    QSaveFile file(QString::fromLocal8Bit(path.c_str()));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.commit())
        fail("cannot write " + path + ": " + file.errorString().toStdString());
}

std::string renderPng(int width, int height, int dpi) {
    // Black and white needs one bit a pixel; a large sheet is ruled a band
    // at a time.
    QImage mono = monoImage(width, height, dpi, [&](HDC hdc) {
        DrawGraph(hdc, static_cast<int16_t>(width), static_cast<int16_t>(height));
    });
    if (mono.isNull()) fail("the image is too large to hold in memory");
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    mono.setDotsPerMeterX(dotsPerMetre);
    mono.setDotsPerMeterY(dotsPerMetre);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!mono.save(&buffer, "PNG")) fail("cannot encode the PNG image");
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

int main(int argc, char **argv) {
    std::optional<std::string> ini, output;
    std::vector<std::string> sets;
    std::optional<Format> format;
    int width = -1, height = -1, dpi = 300;
    const Paper *paper = nullptr;
    bool landscape = false, dpiGiven = false;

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
            dpiGiven = true;
        } else if (arg == "--landscape") {
            landscape = true;
        } else if (arg == "--format") {
            std::string_view name = value();
            format = formatNamed(name);
            if (!format)
                fail("--format: unknown format '" + std::string(name) + "' (png, svg, pdf, trace)");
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
    (void)dpiGiven;

    double pageWidth, pageHeight; // points
    if (paper) {
        pageWidth = landscape ? paper->height : paper->width;
        pageHeight = landscape ? paper->width : paper->height;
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
        if (access(ini->c_str(), R_OK) != 0 && errno != ENOENT)
            fail("--ini: cannot read " + *ini + ": " + std::strerror(errno));
        std::strcpy(szIniFile, ini->c_str());
        GetDefaults();
    }
    for (const std::string &s : sets)
        applySet(s);

    std::string bytes;
    switch (*format) {
    case Format::Trace: {
        HDC hdc = addDeviceContext(std::make_unique<TraceDc>(bytes, width, height));
        DrawGraph(hdc, static_cast<int16_t>(width), static_cast<int16_t>(height));
        DeleteDC(hdc);
        break;
    }
    case Format::Pdf:
    case Format::Svg: {
        auto dc = std::make_unique<VectorFileDc>(*format == Format::Pdf ? VectorFileDc::Format::Pdf
                                                                        : VectorFileDc::Format::Svg,
                                                 width, height, pageWidth, pageHeight);
        VectorFileDc *file = dc.get();
        HDC hdc = addDeviceContext(std::move(dc));
        DrawGraph(hdc, static_cast<int16_t>(width), static_cast<int16_t>(height));
        bytes = file->finish();
        DeleteDC(hdc);
        break;
    }
    case Format::Png:
        bytes = renderPng(width, height, dpi);
        break;
    }
    writeOutput(*output, bytes);
    return 0;
}
