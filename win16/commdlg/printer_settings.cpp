#include "win16/commdlg/printer_settings.h"

#include "win16/handle_table.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace win16::commdlg {
namespace {

// What pd.hDevNames holds.
struct DeviceNames {
    bool isDefault = true;
    QString printer;
};

// What pd.hDevMode holds: the settings of the printer it names.
struct DeviceMode {
    QString printer;
    PrinterSettings settings;
};

HandleTable<DeviceNames> &deviceNames() {
    static HandleTable<DeviceNames> table(0x7000);
    return table;
}
HandleTable<DeviceMode> &deviceModes() {
    static HandleTable<DeviceMode> table(0x7800);
    return table;
}

constexpr int kLargestCoordinate = 32767;

QSize areaAt(const QPageLayout &layout, int dotsPerInch) {
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    return QSize(static_cast<int>(std::floor(paint.width() * dotsPerInch / 72.0)),
                 static_cast<int>(std::floor(paint.height() * dotsPerInch / 72.0)));
}

} // namespace

std::shared_ptr<Printer> printerOf(const PrinterSettings &settings, const PrinterList &list) {
    if (!settings.useDefault)
        if (auto printer = list.find(settings.printer)) return printer;
    return list.defaultPrinter;
}

PrinterSettings fitTo(PrinterSettings settings, const Printer &printer) {
    if (settings.printer != printer.name()) settings.choices.clear();
    settings.printer = printer.name();
    const QList<QPageSize> sizes = printer.pageSizes();
    const QPageSize *size = nullptr;
    if (settings.pageSize.isValid())
        for (const QPageSize &s : sizes)
            if (s.isEquivalentTo(settings.pageSize)) size = &s;
    settings.pageSize = size ? *size : printer.defaultPageSize();

    const QList<PaperSource> sources = printer.sources();
    const bool sourceKnown = std::any_of(sources.begin(), sources.end(), [&](const PaperSource &s) {
        return s.key == settings.source;
    });
    if (!sourceKnown) settings.source = printer.defaultSource();

    if (!printer.resolutions().contains(settings.dotsPerInch))
        settings.dotsPerInch = printer.defaultResolution();
    if (settings.copies < 1) settings.copies = 1;
    if (settings.orientation != QPageLayout::Landscape)
        settings.orientation = QPageLayout::Portrait;
    return settings;
}

PrinterSettings loadSettings(const PRINTDLG &pd) {
    PrinterSettings settings;
    if (const DeviceNames *names = deviceNames().get(pd.hDevNames)) {
        settings.useDefault = names->isDefault;
        settings.printer = names->printer;
    }
    if (const DeviceMode *mode = deviceModes().get(pd.hDevMode)) {
        PrinterSettings kept = mode->settings;
        kept.useDefault = settings.useDefault;
        if (settings.useDefault || mode->printer == settings.printer) {
            kept.printer = settings.printer;
            settings = kept;
        } else {
            settings.orientation = kept.orientation;
        }
    }
    return settings;
}

void storeSettings(PRINTDLG &pd, const PrinterSettings &settings) {
    DeviceNames names{settings.useDefault, settings.printer};
    if (DeviceNames *kept = deviceNames().get(pd.hDevNames))
        *kept = names;
    else
        pd.hDevNames = deviceNames().add(std::make_unique<DeviceNames>(names));
    DeviceMode mode{settings.printer, settings};
    if (DeviceMode *kept = deviceModes().get(pd.hDevMode))
        *kept = mode;
    else
        pd.hDevMode = deviceModes().add(std::make_unique<DeviceMode>(mode));
}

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
    page.dotsPerInch = fitted.dotsPerInch > 0 ? fitted.dotsPerInch : 300;
    QSize area = areaAt(page.layout, page.dotsPerInch);
    for (int step = 2; area.width() > kLargestCoordinate || area.height() > kLargestCoordinate;
         ++step) {
        page.dotsPerInch = std::max(1, fitted.dotsPerInch / step);
        area = areaAt(page.layout, page.dotsPerInch);
    }
    page.area = area;
    const QSizeF mm = page.layout.fullRect(QPageLayout::Millimeter).size();
    page.sheetMillimetres = QSize(qRound(mm.width()), qRound(mm.height()));
    return page;
}

} // namespace win16::commdlg
