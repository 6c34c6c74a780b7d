// Where a PDF's lines fall, as poppler prints the page through cairo (which
// does not move thin lines onto whole pixels): the page as a grey picture,
// and the centres of the lines a row or a column of it crosses, in mm from
// the page's left or top edge, to a small part of a pixel.
#pragma once

#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdlib>
#include <string>
#include <vector>

namespace pdflines {

// Page `page` (from 1) of a PDF file at `dpi`; a null image when poppler
// cannot read it.
inline QImage picture(const std::string &pdfFile, int page, int dpi) {
    QTemporaryDir dir;
    const std::string out = dir.path().toStdString() + "/page";
    const std::string command = "pdftocairo -gray -png -singlefile -f " + std::to_string(page) +
                                " -l " + std::to_string(page) + " -r " + std::to_string(dpi) +
                                " '" + pdfFile + "' " + out + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    // A page at a fine resolution is larger than Qt reads by default.
    QImageReader::setAllocationLimit(1024);
    return QImage(QString::fromStdString(out + ".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The centres of the ink runs along row `index` (across) or column `index`
// (down), in mm: each run weighed by how dark its pixels are.
inline std::vector<double> centres(const QImage &image, bool across, int index, int dpi) {
    const int n = across ? image.width() : image.height();
    auto ink = [&](int i) {
        const int x = across ? i : index, y = across ? index : i;
        return 255.0 - image.constScanLine(y)[x];
    };
    std::vector<double> out;
    for (int i = 0; i < n;) {
        if (ink(i) < 40) {
            ++i;
            continue;
        }
        int from = i;
        while (from > 0 && ink(from - 1) > 5)
            --from;
        int to = i;
        while (to < n && ink(to) > 5)
            ++to;
        double sum = 0, weighed = 0;
        for (int k = from; k < to; ++k) {
            sum += ink(k);
            weighed += ink(k) * (k + 0.5);
        }
        out.push_back(weighed / sum * 25.4 / dpi);
        i = to;
    }
    return out;
}

// The distances between neighbouring centres.
inline std::vector<double> gaps(const std::vector<double> &centres) {
    std::vector<double> out;
    for (std::size_t i = 1; i < centres.size(); ++i)
        out.push_back(centres[i] - centres[i - 1]);
    return out;
}

// The gaps between a grid's lines across (or down) the page, along the row
// (or column) near the page's middle that crosses the most of them: one
// that runs along a line shows it as one long run.
inline std::vector<double> gridGaps(const QImage &image, bool across, int dpi) {
    const int middle = (across ? image.height() : image.width()) / 2;
    std::vector<double> best;
    for (int k = 0; k < 12; ++k) {
        const auto found =
            centres(image, across, middle + static_cast<int>(k * 0.45 / 25.4 * dpi), dpi);
        if (found.size() > best.size()) best = found;
    }
    return gaps(best);
}

} // namespace pdflines
