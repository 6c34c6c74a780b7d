/*
 * Supplies the PDF file printer's fixed list of nine sheet sizes, a default sheet picked from the
 * system locale's measurement system, and equal 18-point margins on every sheet.
 */
#include "win16/commdlg/pdf_file_printer.h"

#include <QLocale>

namespace win16::commdlg {

QList<QPageSize> PdfFilePrinter::pageSizes() const {
    QList<QPageSize> sizes;
    for (QPageSize::PageSizeId id :
         {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B4, QPageSize::B5,
          QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid, QPageSize::Executive})
        sizes.append(QPageSize(id));
    return sizes;
}

QPageSize PdfFilePrinter::defaultPageSize() const {
    // Only the US imperial system gives Letter; every other system gives A4.
    const bool imperial = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return QPageSize(imperial ? QPageSize::Letter : QPageSize::A4);
}

QMarginsF PdfFilePrinter::printableMargins(const QPageSize &) const {
    // 18 points is a quarter inch, whatever the page size.
    return QMarginsF(18, 18, 18, 18);
}

} // namespace win16::commdlg
