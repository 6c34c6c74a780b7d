#include "win16/bwcc/accessibility.h"

#include "win16/bwcc/bitmap_picture.h"
#include "win16/bwcc/shade.h"
#include "win16/user/accessibility.h"

#include <QAccessibleWidget>

#include <cstdlib>

namespace win16::bwcc {
namespace {

// The title of a panel drawn without a caption of its own: a text centred
// on the panel near its top edge (its top within a line and a half).
QString titleOnTopOf(const Shade &shade) {
    const QWidget *dialog = shade.parentWidget();
    if (!dialog) return {};
    const QRect panel = shade.geometry();
    const QFontMetrics fm = shade.fontMetrics();
    const QRect top(panel.left(), panel.top(), panel.width(), fm.height() * 3 / 2);
    const int offCentre = panel.width() / 10 + 2 * fm.averageCharWidth();
    for (QObject *o : dialog->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w == &shade || w->isHidden() || !panel.contains(w->geometry()) ||
            !top.contains(w->geometry().topLeft()) ||
            std::abs(w->geometry().center().x() - panel.center().x()) > offCentre)
            continue;
        QAccessibleInterface *other = QAccessible::queryAccessibleInterface(w);
        if (other && other->role() == QAccessible::StaticText)
            return other->text(QAccessible::Name);
    }
    return {};
}

// A panel is a grouping of the controls on it; a line is a separator.
class ShadeAccessible : public user::Grouping<QAccessibleWidget> {
  public:
    explicit ShadeAccessible(Shade *shade)
        : Grouping(shade,
                   shade->kind() == Shade::RecessedPanel || shade->kind() == Shade::RaisedPanel
                       ? QAccessible::Grouping
                       : QAccessible::Separator) {}

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty() ||
            role() != QAccessible::Grouping)
            return Grouping::text(t);
        auto *shade = static_cast<Shade *>(widget());
        return shade->caption().isEmpty() ? titleOnTopOf(*shade) : shade->caption();
    }
};

QAccessibleInterface *accessibleOf(const QString &, QObject *object) {
    if (auto *shade = qobject_cast<Shade *>(object)) return new ShadeAccessible(shade);
    if (auto *picture = qobject_cast<BitmapPicture *>(object))
        return new user::InGroup<QAccessibleWidget>(picture, QAccessible::Graphic);
    return nullptr;
}

} // namespace

void installAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(accessibleOf);
}

} // namespace win16::bwcc
