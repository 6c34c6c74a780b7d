#include "win16/winhelp/help_browser.h"

#include "win16/winhelp/help_read.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>

namespace win16::winhelp {

HelpBrowser::HelpBrowser(QWidget *parent) : QTextBrowser(parent) {}

void HelpBrowser::setFolder(const QString &folder) {
    folder_ = QFileInfo(folder).canonicalFilePath();
}

void HelpBrowser::showHtml(const QString &html) {
    pixels_ = 0;
    setHtml(html);
}

QVariant HelpBrowser::loadResource(int type, const QUrl &name) {
    // Whatever is asked for, the answer is never empty: an empty one would
    // have the document look for the file itself.
    if (type == QTextDocument::ImageResource) return picture(name);
    return QString();
}

QImage HelpBrowser::picture(const QUrl &name) {
    if (folder_.isEmpty()) return missingPicture();
    QString path;
    if (name.isLocalFile())
        path = name.toLocalFile();
    else if (name.scheme().isEmpty() && !name.path().isEmpty())
        path = QDir(folder_).filePath(name.path());
    else
        return missingPicture();
    // Inside the folder once every link and ".." is resolved, and a regular
    // file: nothing else is opened.
    const QFileInfo real(QFileInfo(path).canonicalFilePath());
    if (!real.filePath().startsWith(folder_ + QLatin1Char('/')) || !real.isFile())
        return missingPicture();
    HelpPart file = readHelpPart(real.filePath(), kMaxHelpPartBytes);
    if (!file.bytes) return missingPicture();
    QBuffer buffer(&*file.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Pictures of the common raster formats, whose size is known before
    // they are decoded.
    static const QList<QByteArray> kFormats = {"png", "jpeg", "gif", "bmp"};
    if (!kFormats.contains(reader.format())) return missingPicture();
    const QSize size = reader.size();
    const qint64 pixels = qint64(size.width()) * size.height();
    if (size.isEmpty() || pixels > kMaxPicturePixels || pixels_ + pixels > kMaxTopicPicturePixels)
        return missingPicture();
    QImage image = reader.read();
    if (image.isNull() || image.size() != size) return missingPicture();
    pixels_ += pixels;
    return image;
}

QImage HelpBrowser::missingPicture() {
    static const QImage picture = [] {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(0, 0, 15, 15);
        painter.setPen(QColor(192, 0, 0));
        painter.drawLine(4, 4, 11, 11);
        painter.drawLine(11, 4, 4, 11);
        return image;
    }();
    return picture;
}

} // namespace win16::winhelp
