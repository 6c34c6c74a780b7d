// LoadIcon and LoadCursor: the program's icons from its resources, the
// platform's own icons and cursors from the style.
#include "win16/user/icons.h"

#include "win16/handle_table.h"
#include "win16/rc/resources.h"

#include <QApplication>
#include <QStyle>

#include <map>

namespace win16::user {
namespace {
// Holds the icons behind HICON handles, both those loaded by LoadIcon and those added by addIcon.
// The table is built on first use, with 0x6000 given to its constructor.
HandleTable<QIcon> &icons() {
    static HandleTable<QIcon> table(0x6000);
    return table;
}

// One handle per resource, as the platform gives the same handle for the
// same icon each time.
std::map<std::string, HICON> &loadedIcons() {
    // Keys are "#N" for a numeric id or the name itself, with "res:" in front when the icon comes
    // from the program's own resources.
    static std::map<std::string, HICON> loaded;
    return loaded;
}

constexpr uintptr_t kIdiApplication = 32512, kIdiHand = 32513, kIdiQuestion = 32514,
                    kIdiExclamation = 32515, kIdiAsterisk = 32516;

// Maps the stock icon ids to Qt style icons. Any other id, or a call made before a QApplication
// exists, gives a null icon, and LoadIcon turns that into 0.
QIcon platformIcon(uintptr_t id) {
    if (!QApplication::instance()) return {};
    QStyle *style = QApplication::style();
    switch (id) {
    case kIdiHand:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case kIdiQuestion:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case kIdiExclamation:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case kIdiAsterisk:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case kIdiApplication:
        return style->standardIcon(QStyle::SP_DesktopIcon);
    default:
        return {};
    }
}

// Cursor numbers not listed, 32512 among them, fall back to the arrow.
Qt::CursorShape cursorShape(uintptr_t id) {
    switch (id) {
    case 32513:
        return Qt::IBeamCursor;
    case 32514:
        return Qt::WaitCursor;
    case 32515:
        return Qt::CrossCursor;
    case 32516:
        return Qt::UpArrowCursor;
    case 32640:
    case 32642:
    case 32643:
    case 32644:
    case 32645:
    case 32646:
        return Qt::SizeAllCursor;
    default:
        return Qt::ArrowCursor;
    }
}
} // namespace

QIcon iconOf(HICON hicon) {
    const QIcon *icon = icons().get(hicon);
    return icon ? *icon : QIcon();
}

HICON addIcon(const QIcon &icon) {
    return icons().add(std::make_unique<QIcon>(icon));
}

QCursor cursorOf(HCURSOR hcursor) {
    // Cursor handles carry the platform's cursor number above 0x7000.
    if (hcursor > 0x7000) return QCursor(cursorShape(32512u + (hcursor - 0x7000u)));
    return QCursor(Qt::ArrowCursor);
}

} // namespace win16::user

using namespace win16::user;

HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName) {
    auto number = reinterpret_cast<uintptr_t>(lpIconName);
    // A pointer value at or below 0xFFFF is a numeric id rather than text: id 32512 gives
    // "#32512", or "res:#32512" with an instance.
    std::string key = number <= 0xFFFF ? "#" + std::to_string(number) : std::string(lpIconName);
    if (hInstance) key = "res:" + key;
    auto &loaded = loadedIcons();
    // A cached handle is reused only while the table still holds it. After DestroyIcon a new
    // handle is made, and it replaces the cache entry.
    if (auto it = loaded.find(key); it != loaded.end() && icons().get(it->second))
        return it->second;
    QIcon icon;
    if (hInstance) {
        QImage image = win16::rc::loadIcon(lpIconName);
        // Failures are not cached, so a later call tries the resource again.
        if (image.isNull()) return 0;
        icon = QIcon(QPixmap::fromImage(image));
    } else {
        icon = platformIcon(number);
        if (icon.isNull()) return 0;
    }
    HICON h = icons().add(std::make_unique<QIcon>(icon));
    loaded[key] = h;
    return h;
}

// The cache entry stays behind, but LoadIcon checks the table before reusing it.
BOOL DestroyIcon(HICON hIcon) {
    return icons().remove(hIcon) ? TRUE : FALSE;
}

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName) {
    auto number = reinterpret_cast<uintptr_t>(lpCursorName);
    // The program has no cursors of its own: only the platform's.
    if (hInstance || number < 32512 || number > 32650) return 0;
    return static_cast<HCURSOR>(0x7000 + (number - 32512));
}
