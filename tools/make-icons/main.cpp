// make-icons: renders the scalable icon into the PNG sizes of the hicolor
// theme. Usage: make-icons ICON.svg OUTDIR SIZE...
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

// Exits with 2 on wrong usage, and with 1 when the SVG can't be read or a PNG can't be written. It
// stops at the first size that fails, and any sizes already written stay on disk.
int main(int argc, char **argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make-icons ICON.svg OUTDIR SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "make-icons: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int a = 3; a < argc; ++a) {
        const int size = std::atoi(argv[a]);
        // Each size gets its own square, fully transparent canvas, so the icon's empty areas stay
        // see-through in the PNG.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        // Ending the painter before saving makes sure the drawing is finished in the image.
        painter.end();
        // The per-size directory, such as OUTDIR/48x48, is not created here, so it must already
        // exist or the save fails.
        const QString path = QString("%1/%2x%2/rulivane.png").arg(argv[2]).arg(size);
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "make-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
