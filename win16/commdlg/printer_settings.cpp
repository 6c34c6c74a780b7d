/*
 * Moves print settings between the dialog record's two handles and PrinterSettings, and works out
 * the page a job prints on. The printer's name and whether it is the default live in a DEVNAMES
 * block, while the settings themselves live in a DeviceMode record kept in this module's handle
 * table. loadSettings reads both handles and storeSettings writes both back, reusing the handles
 * where it can. fitTo trims settings to what one printer offers, and pageGeometry turns settings
 * fitted that way into a layout, a resolution and sizes in device units.
 */
#include "win16/commdlg/printer_settings.h"

#include "win16/handle_table.h"
#include "win16/winbase.h"

#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace win16::commdlg {
namespace {

// What pd.hDevMode holds: the settings of the printer it names.
struct DeviceMode {
    // The printer these settings were made for, which loadSettings compares with the name in
    // DEVNAMES.
    QString printer;
    PrinterSettings settings;
};

// pd.hDevNames: a DEVNAMES record and its texts in one global block, as
// large as the longest names take, so that a choice made again is kept in
// the same block.
constexpr DWORD kDevNamesBytes = 512;
constexpr const char *kDriver = "CUPS";

// Reads only the device name and the default flag, and ignores the driver and output texts. On
// false, isDefault and printer are left as they were.
bool readDevNames(HGLOBAL handle, bool &isDefault, QString &printer) {
    const DWORD size = handle ? GlobalSize(handle) : 0;
    if (size < sizeof(DEVNAMES)) return false;
    const auto *bytes = static_cast<const char *>(GlobalLock(handle));
    if (!bytes) return false;
    const auto *names = reinterpret_cast<const DEVNAMES *>(bytes);
    // The name counts only if its offset lies past the header and inside the block, and a NUL
    // follows before the block ends, so reading it never runs past the block.
    const bool whole = names->wDeviceOffset >= sizeof(DEVNAMES) && names->wDeviceOffset < size &&
                       memchr(bytes + names->wDeviceOffset, '\0', size - names->wDeviceOffset);
    if (whole) {
        isDefault = (names->wDefault & DN_DEFAULTPRN) != 0;
        printer = QString::fromUtf8(bytes + names->wDeviceOffset);
    }
    GlobalUnlock(handle);
    return whole;
}

// With the name cut to 255 bytes, the texts "CUPS", the name and at most "FILE:" take no more than
// 5 + 256 + 6 bytes after the header, so they always fit kDevNamesBytes.
void writeDevNames(PRINTDLG &pd, bool isDefault, const Printer &printer) {
    const QByteArray device = printer.name().toUtf8().left(255);
    const QByteArray port = printer.asksForFileName() ? "FILE:" : "";
    if (!pd.hDevNames || GlobalSize(pd.hDevNames) < kDevNamesBytes)
        pd.hDevNames = GlobalAlloc(GHND, kDevNamesBytes);
    auto *bytes = static_cast<char *>(GlobalLock(pd.hDevNames));
    if (!bytes) return;
    // put copies no terminator, so zeroing the whole block first is what leaves a NUL after each
    // text.
    memset(bytes, 0, kDevNamesBytes);
    auto *names = reinterpret_cast<DEVNAMES *>(bytes);
    WORD at = sizeof(DEVNAMES);
    // Each text starts at the cursor, and the cursor then moves past it plus one zero byte. With
    // "CUPS" at offset h, for example, the device name starts at h + 5.
    auto put = [&](const char *text, std::size_t length) {
        const WORD start = at;
        memcpy(bytes + at, text, length);
        at = static_cast<WORD>(at + length + 1);
        return start;
    };
    names->wDriverOffset = put(kDriver, strlen(kDriver));
    names->wDeviceOffset = put(device.constData(), static_cast<std::size_t>(device.size()));
    names->wOutputOffset = put(port.constData(), static_cast<std::size_t>(port.size()));
    names->wDefault = isDefault ? DN_DEFAULTPRN : 0;
    GlobalUnlock(pd.hDevNames);
}
HandleTable<DeviceMode> &deviceModes() {
    // The handles this table gives out are the values pd.hDevMode holds.
    static HandleTable<DeviceMode> table(0x7800);
    return table;
}

constexpr int kLargestCoordinate = 32767;

// Turns the paint rectangle from points into dots, rounding down. For example, 540 points at 300
// dpi is 540 × 300 / 72 = 2250 dots.
QSize areaAt(const QPageLayout &layout, int dotsPerInch) {
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    return QSize(static_cast<int>(std::floor(paint.width() * dotsPerInch / 72.0)),
                 static_cast<int>(std::floor(paint.height() * dotsPerInch / 72.0)));
}

} // namespace

// The name is used only when useDefault is false. A name that is no longer in the list falls back
// to the default printer.
std::shared_ptr<Printer> printerOf(const PrinterSettings &settings, const PrinterList &list) {
    if (!settings.useDefault)
        if (auto printer = list.find(settings.printer)) return printer;
    return list.defaultPrinter;
}

PrinterSettings fitTo(PrinterSettings settings, const Printer &printer) {
    // Choice keys are meaningful only to the printer they were made for, so they are dropped when
    // the printer changes.
    if (settings.printer != printer.name()) settings.choices.clear();
    settings.printer = printer.name();
    const QList<QPageSize> sizes = printer.pageSizes();
    const QPageSize *size = nullptr;
    // The size kept is the printer's own equivalent QPageSize. An invalid size, or one the printer
    // lacks, becomes the printer's default size.
    if (settings.pageSize.isValid())
        for (const QPageSize &s : sizes)
            if (s.isEquivalentTo(settings.pageSize)) size = &s;
    settings.pageSize = size ? *size : printer.defaultPageSize();

    const QList<PaperSource> sources = printer.sources();
    const bool sourceKnown = std::any_of(sources.begin(), sources.end(), [&](const PaperSource &s) {
        return s.key == settings.source;
    });
    // An empty source, or one the printer does not list, is replaced by the printer's default
    // source. That includes a printer that lists no sources at all.
    if (!sourceKnown) settings.source = printer.defaultSource();

    // Any resolution the printer does not list is replaced by its default, and that includes the 0
    // that stands for "the default".
    if (!printer.resolutions().contains(settings.dotsPerInch))
        settings.dotsPerInch = printer.defaultResolution();
    if (settings.copies < 1) settings.copies = 1;
    // Only Portrait and Landscape survive; any other orientation is turned into Portrait.
    if (settings.orientation != QPageLayout::Landscape)
        settings.orientation = QPageLayout::Portrait;
    return settings;
}

PrinterSettings loadSettings(const PRINTDLG &pd) {
    PrinterSettings settings;
    bool isDefault = true;
    QString printer;
    // If the block is missing or unreadable, the settings keep useDefault = true and an empty
    // name.
    if (readDevNames(pd.hDevNames, isDefault, printer)) {
        settings.useDefault = isDefault;
        settings.printer = printer;
    }
    if (const DeviceMode *mode = deviceModes().get(pd.hDevMode)) {
        PrinterSettings kept = mode->settings;
        kept.useDefault = settings.useDefault;
        // The whole stored record is adopted when it belongs to the same printer, or when the
        // default printer is wanted, and the name and flag still come from DEVNAMES. A record made
        // for another printer contributes only its orientation.
        if (settings.useDefault || mode->printer == settings.printer) {
            kept.printer = settings.printer;
            settings = kept;
        } else {
            settings.orientation = kept.orientation;
        }
    }
    return settings;
}

// DEVNAMES gets the actual printer's name even when the default is wanted. An existing DeviceMode
// is overwritten in place, so pd.hDevMode keeps its value.
void storeSettings(PRINTDLG &pd, const PrinterSettings &settings, const Printer &printer) {
    writeDevNames(pd, settings.useDefault, printer);
    DeviceMode mode{settings.printer, settings};
    if (DeviceMode *kept = deviceModes().get(pd.hDevMode))
        *kept = mode;
    else
        pd.hDevMode = deviceModes().add(std::make_unique<DeviceMode>(mode));
}

// For example, upright margins of left 10, top 20, right 30 and bottom 40 become, in landscape,
// left 40, top 10, right 20 and bottom 30.
QMarginsF turnMargins(const QMarginsF &m, QPageLayout::Orientation orientation) {
    if (orientation != QPageLayout::Landscape) return m;
    // The page's top lies along the sheet's left edge, its left along the
    // sheet's bottom.
    return QMarginsF(m.bottom(), m.left(), m.top(), m.right());
}

PageGeometry pageGeometry(const Printer &printer, const PrinterSettings &fitted) {
    PageGeometry page;
    const QMarginsF margins =
        turnMargins(printer.printableMargins(fitted.pageSize), fitted.orientation);
    page.layout =
        QPageLayout(fitted.pageSize, fitted.orientation, margins, QPageLayout::Point, QMarginsF());
    // A resolution of 0 or less falls back to 300 dpi.
    page.dotsPerInch = fitted.dotsPerInch > 0 ? fitted.dotsPerInch : 300;
    QSize area = areaAt(page.layout, page.dotsPerInch);
    // Divides the fitted resolution by 2, then 3 and so on, never going below 1, until both sides
    // of the area fit in 32767. For example, a 120-inch area at 300 dpi is 36000 dots, and at 150
    // dpi it is 18000.
    for (int step = 2; area.width() > kLargestCoordinate || area.height() > kLargestCoordinate;
         ++step) {
        page.dotsPerInch = std::max(1, fitted.dotsPerInch / step);
        area = areaAt(page.layout, page.dotsPerInch);
    }
    page.area = area;
    // The sheet in millimetres: in points it is rounded to whole ones (an A4
    // sheet 595 points wide is 209.9 mm).
    const QRectF full = page.layout.fullRect(QPageLayout::Millimeter);
    const QRectF paint = page.layout.paintRect(QPageLayout::Millimeter);
    const double dots = page.dotsPerInch / 25.4;
    // The sizes are rounded to the nearest dot. For example, 210 mm at 300 dpi is 210 × 11.811 ≈
    // 2480 dots.
    page.physical = QSize(qRound(full.width() * dots), qRound(full.height() * dots));
    page.offset = QPoint(qRound(paint.left() * dots), qRound(paint.top() * dots));
    const QSizeF mm = page.layout.fullRect(QPageLayout::Millimeter).size();
    page.sheetMillimetres = QSize(qRound(mm.width()), qRound(mm.height()));
    return page;
}

} // namespace win16::commdlg
