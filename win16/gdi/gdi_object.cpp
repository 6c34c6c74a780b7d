/*
 * Names pens and brushes by 16-bit handles. A fixed table of stock objects sits just above a base
 * value, indexed by stock number. Created objects live in a handle table whose handles come after
 * them. Lookup checks the stock range first, so stock handles never reach the table and can never
 * be deleted from it.
 */
#include "win16/gdi/gdi_object.h"

#include "win16/handle_table.h"

#include <array>

namespace win16::gdi {
namespace {

using Kind = GdiObject::Kind;

// Stock objects take the handles 0x1001..0x1009; created ones follow.
constexpr uint16_t kStockBase = 0x1000;
// NULL_PEN is taken as the last stock number; the entries must stay in stock-number order, because
// stockObject maps number n to entry n.
constexpr int kStockCount = NULL_PEN + 1;

const std::array<GdiObject, kStockCount> kStock = {{
    {Kind::Brush, PS_SOLID, 0, RGB(255, 255, 255), true, "whitebrush"},
    {Kind::Brush, PS_SOLID, 0, RGB(192, 192, 192), true, "ltgraybrush"},
    {Kind::Brush, PS_SOLID, 0, RGB(128, 128, 128), true, "graybrush"},
    {Kind::Brush, PS_SOLID, 0, RGB(64, 64, 64), true, "dkgraybrush"},
    {Kind::Brush, PS_SOLID, 0, RGB(0, 0, 0), true, "blackbrush"},
    {Kind::Brush, PS_NULL, 0, 0, true, "nullbrush"},
    {Kind::Pen, PS_SOLID, 1, RGB(255, 255, 255), true, "whitepen"},
    {Kind::Pen, PS_SOLID, 1, RGB(0, 0, 0), true, "minor"},
    {Kind::Pen, PS_NULL, 1, 0, true, "nullpen"},
}};

HandleTable<GdiObject> &created() {
    static HandleTable<GdiObject> table(kStockBase + 0x10);
    return table;
}

} // namespace

const GdiObject *objectFromHandle(HGDIOBJ handle) {
    if (handle > kStockBase && handle <= kStockBase + kStockCount)
        return &kStock[handle - kStockBase - 1];
    return created().get(handle);
}

HGDIOBJ createPenObject(int style, int width, COLORREF color) {
    auto pen = std::make_unique<GdiObject>();
    // Every style other than PS_NULL becomes solid, and any width below 1 becomes 1.
    pen->style = style == PS_NULL ? PS_NULL : PS_SOLID;
    pen->width = width < 1 ? 1 : width;
    pen->color = color;
    // The program creates one pen, its 2-pixel major-line pen.
    pen->traceName = "major";
    return created().add(std::move(pen));
}

HGDIOBJ createBrushObject(COLORREF color) {
    auto brush = std::make_unique<GdiObject>();
    // The kind must be set here, because a GdiObject defaults to a pen.
    brush->kind = Kind::Brush;
    brush->width = 0;
    brush->color = color;
    brush->traceName = "brush";
    return created().add(std::move(brush));
}

bool deleteGdiObject(HGDIOBJ handle) {
    return created().remove(handle) != nullptr;
}

HGDIOBJ stockObject(int n) {
    if (n < 0 || n >= kStockCount) return 0;
    // Stock number n gets the base plus 1 plus n, so no stock handle is 0.
    return static_cast<HGDIOBJ>(kStockBase + 1 + n);
}

} // namespace win16::gdi
