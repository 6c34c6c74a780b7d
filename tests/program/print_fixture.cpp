// The printing tests' main window, what they read of the dialogs and of
// the page printed (print_fixture.h).
#include "program/print_fixture.h"

#include "src/draw.h"
#include "src/global.h"
#include "src/subs.h"
#include "win16/commdlg/file_prompt.h"
#include "win16/gdi/painter_dc.h"
#include "win16/user/control.h"
#include "win16/user/dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

namespace printing {

// ------------------------------------------------------------------ the main window

HWND dialogCaptioned(const QString &caption, bool open) {
    // Walks every window and keeps the last dialog that matches; a dialog being destroyed never
    // counts, and with open set it must also not have ended and must have a visible widget.
    HWND found = 0;
    win16::user::forEachWindow([&](win16::user::Window &w) {
        auto *d = dynamic_cast<win16::user::Dialog *>(&w);
        if (d && !d->destroying() && d->widget()->windowTitle() == caption &&
            (!open || (!d->ended() && d->widget()->isVisible())))
            found = d->handle();
    });
    return found;
}

std::vector<WPARAM> enables;
int delivered = 0;
std::chrono::steady_clock::time_point lastDelivered;
int paints = 0;
std::vector<UINT> inputMessages;

LRESULT MainProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_USER:
        ++delivered;
        lastDelivered = std::chrono::steady_clock::now();
        return 0;
    case WM_ENABLE:
        // A Print or Print Setup dialog still in the window list, even one that has ended, means
        // the change comes from that modal dialog, so it is not recorded; open is false for that
        // reason.
        if (!dialogCaptioned("Print", false) && !dialogCaptioned("Print Setup", false))
            enables.push_back(wParam);
        return 0;
    case WM_PAINT:
        ++paints;
        Paint(h);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
        inputMessages.push_back(message);
        return DefWindowProc(h, message, wParam, lParam);
    default:
        return DefWindowProc(h, message, wParam, lParam);
    }
}

// ------------------------------------------------------------------ what the user sees

QWidget *widgetOf(HWND hDlg, int id) {
    return win16::user::widgetOf(GetDlgItem(hDlg, id));
}
QString textOf(HWND hDlg, int id) {
    auto *c = win16::user::findWindowAs<win16::user::Control>(GetDlgItem(hDlg, id));
    // A missing control gives a placeholder naming its id rather than an empty string, so a failed
    // comparison says which control was absent.
    return c ? c->text() : QStringLiteral("<no control %1>").arg(id);
}
QStringList entriesOf(HWND hDlg, int id) {
    QStringList out;
    if (auto *combo = qobject_cast<QComboBox *>(widgetOf(hDlg, id)))
        for (int i = 0; i < combo->count(); ++i)
            out.append(combo->itemText(i));
    return out;
}
bool enabled(HWND hDlg, int id) {
    return widgetOf(hDlg, id)->isEnabled();
}
bool visible(HWND hDlg, int id) {
    // isVisibleTo asks about the dialog's widget rather than the screen, so a control counts as
    // visible if it would show once the dialog is shown.
    return widgetOf(hDlg, id)->isVisibleTo(win16::user::widgetOf(hDlg));
}
bool checked(HWND hDlg, int id) {
    return IsDlgButtonChecked(hDlg, id) != 0;
}

void choose(HWND hDlg, int id, const QString &entry) {
    auto *combo = qobject_cast<QComboBox *>(widgetOf(hDlg, id));
    ASSERT_NE(combo, nullptr);
    const int i = combo->findText(entry);
    ASSERT_GE(i, 0) << entry.toStdString() << " is not offered";
    combo->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, which Qt emits only for a user's pick, so the
    // signal is emitted by hand and the dialog's handlers run as they would for a click.
    emit combo->activated(i);
}

std::function<bool()> dialogShown(QString caption, HWND *out) {
    return [caption, out] {
        HWND h = dialogCaptioned(caption);
        // While a Print Setup dialog is open the Print dialog does not count as shown, since the
        // user could not act in it yet; *out is written only when the predicate returns true.
        if (!h || (caption == "Print" && dialogCaptioned("Print Setup"))) return false;
        *out = h;
        return true;
    };
}

void answerFileDialog(const QString &path) {
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        if (!dialog || dialog->objectName() != win16::commdlg::kPdfFileDialogName ||
            !dialog->isVisible())
            continue;
        if (path.isEmpty()) {
            dialog->reject();
        } else {
            // The name typed in, then Save.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(path);
            static_cast<QDialog *>(dialog)->accept();
        }
    }
}

bool fileDialogShown() {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == win16::commdlg::kPdfFileDialogName && w->isVisible()) return true;
    return false;
}

// ------------------------------------------------------------------ the page printed

PdfInfo pdfInfo(const QString &path) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {path});
    PdfInfo info;
    // A pdfinfo that does not finish within 20 seconds leaves every field 0; the exit code is not
    // checked, so fields missing from the output also stay 0.
    if (!p.waitForFinished(20000)) return info;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Example: "Page size: 595.276 x 841.89 pts" gives width 595.276 and height 841.89, in points.
    auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    auto size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(out);
    if (pages.hasMatch()) info.pages = pages.captured(1).toInt();
    if (size.hasMatch()) {
        info.width = size.captured(1).toDouble();
        info.height = size.captured(2).toDouble();
    }
    return info;
}

QString writeTemp(const ScratchDir &dir, const std::string &name, const QByteArray &bytes) {
    const std::string path = dir / name;
    writeBytes(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return QString::fromStdString(path);
}

QImage rasterise(const QString &pdf, int dpi) {
    QProcess p;
    const QString prefix = pdf + QStringLiteral(".page");
    // With -singlefile pdftoppm renders only the first page and writes prefix.png with no page
    // number, the name read back below; a timeout or non-zero exit gives a null image.
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
             QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
             QStringLiteral("no"), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf,
             prefix});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QImage();
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

QImage reference(int w, int h) {
    QImage image(w, h, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The device context is built over this painter and deleted while the painter is still alive,
    // so every stroke DrawGraph makes lands in the image.
    HDC hdc = win16::gdi::addDeviceContext(std::make_unique<win16::gdi::PainterDc>(
        painter, QSize(w, h), win16::gdi::PainterDc::Surface::Raster));
    DrawGraph(hdc, static_cast<int16_t>(w), static_cast<int16_t>(h));
    DeleteDC(hdc);
    return image;
}

double mismatch(const QImage &a, QPoint offset, const QImage &b) {
    // A pixel is dark when its grey level is below 128; points outside the image are never dark,
    // so where the offset carries b's frame past a's edge, a counts as light.
    auto dark = [](const QImage &img, int x, int y) {
        return x >= 0 && y >= 0 && x < img.width() && y < img.height() &&
               qGray(img.pixel(x, y)) < 128;
    };
    auto near = [&](const QImage &img, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dark(img, x + dx, y + dy)) return true;
        return false;
    };
    long darkPixels = 0, missing = 0;
    // Only positions inside b's frame are visited, so dark pixels of a outside b's frame shifted
    // by offset are never counted. Example: 100 dark pixels in b all matched, plus 100 in a with 2
    // unmatched, give 2 / 200 = 0.01.
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
            if (dark(b, x, y)) {
                ++darkPixels;
                if (!near(a, x + offset.x(), y + offset.y())) ++missing;
            }
            if (dark(a, x + offset.x(), y + offset.y())) {
                ++darkPixels;
                if (!near(b, x, y)) ++missing;
            }
        }
    // With no dark pixel in either image the result is 1.0, the worst score, so two blank images
    // never pass as a match.
    return darkPixels ? double(missing) / double(darkPixels) : 1.0;
}

std::vector<std::string> printJobs() {
    std::vector<std::string> out;
    for (const std::string &line : win16::journal::entries())
        if (line.rfind("PrintJob ", 0) == 0) out.push_back(line);
    return out;
}

QSize areaOf(const std::string &journalLine) {
    // Example: 'PrintJob Laser "Rulivane" 2330x3408 pages=1' gives QSize(2330, 3408); an aborted
    // or failed line has no such part and gives an invalid QSize().
    auto m = QRegularExpression(QStringLiteral(" (\\d+)x(\\d+) pages="))
                 .match(QString::fromStdString(journalLine));
    return m.hasMatch() ? QSize(m.captured(1).toInt(), m.captured(2).toInt()) : QSize();
}

QSize expectedArea(QSizeF sheetPoints, QMarginsF margins, int dpi) {
    // Points become dots by dpi / 72 and int() truncates: an A4 sheet of 595.28 points less two
    // 18-point margins at 300 dpi gives 559.28 * 300 / 72 = 2330.3, so 2330 dots.
    return QSize(int((sheetPoints.width() - margins.left() - margins.right()) * dpi / 72),
                 int((sheetPoints.height() - margins.top() - margins.bottom()) * dpi / 72));
}

} // namespace printing
