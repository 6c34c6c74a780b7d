/*
 * Gives Qt's accessibility layer its view of the help viewer. The factory accessibleOf answers a
 * HelpViewer with a plain window interface and a HelpBrowser with a TopicAccessible, which serves
 * the topic's text through QAccessibleTextInterface in the document's own positions. Each time a
 * reader asks for children, linksOf finds the topic's links afresh; TopicAccessible keeps one
 * registered LinkAccessible per link span and rebuilds the list only when the spans change. Each
 * LinkAccessible holds a reference to its topic and answers its name, rectangle and action through
 * the topic and the browser.
 */
#include "win16/winhelp/help_accessibility.h"

#include "win16/winhelp/help_browser.h"
#include "win16/winhelp/help_viewer.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace win16::winhelp {
namespace {

// A link of the topic: where it runs in the document and where it leads.
struct LinkSpan {
    // Document positions: start is the link's first character, end one past its last.
    int start = 0, end = 0;
    QString href;
    // Compared field by field, so that links() can tell whether the topic's links changed.
    bool operator==(const LinkSpan &) const = default;
};

// Walks every fragment of every block in document order and skips fragments that are not anchors
// or have an empty href. A fragment that starts where the previous link ends and has the same href
// extends it: a link whose first word is bold gives fragments [10,14) and [14,20), kept as one
// span [10,20).
std::vector<LinkSpan> linksOf(const QTextDocument &document) {
    std::vector<LinkSpan> links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!fragment.isValid() || !format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            const int start = fragment.position(), end = start + fragment.length();
            // A link in several formats is one link.
            if (!links.empty() && links.back().end == start &&
                links.back().href == format.anchorHref())
                links.back().end = end;
            else
                links.push_back({start, end, format.anchorHref()});
        }
    }
    return links;
}

// Declared ahead because LinkAccessible holds a reference to it, and its methods that use the
// topic are defined after TopicAccessible.
class TopicAccessible;

// One link of the topic: a child of the topic's document that a reader
// names by its text and follows with its action.
class LinkAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    // The topic must outlive the link; the topic deletes its links in forgetLinks, which its
    // destructor calls.
    LinkAccessible(const TopicAccessible &topic, LinkSpan span) : topic_(topic), span_(span) {}
    const LinkSpan &span() const { return span_; }

    bool isValid() const override;
    // No QObject stands behind a link; it lives in the topic's list and in Qt's registry of
    // interfaces.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    // A link is a leaf: it has no children, so every child query answers none.
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Link; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.linked = true;
        s.focusable = true;
        return s;
    }
    // Only the action interface is offered, which is how a reader finds the press action.
    void *interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    // Press is the one action; doAction acts on it.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

  private:
    // The owning topic; it stays valid until the topic deletes this link.
    const TopicAccessible &topic_;
    // The span as it was when the link was made; links() compares it with the spans found now.
    LinkSpan span_;
};

// The topic's pane: a document named by the topic's heading, with the
// topic's plain text and its links as children.
class TopicAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    // Made by accessibleOf for a HelpBrowser; the widget is always that browser.
    explicit TopicAccessible(HelpBrowser *browser)
        : QAccessibleWidget(browser, QAccessible::Document) {}
    // Deletes the link interfaces it registered, so that none outlives the topic it refers to.
    ~TopicAccessible() override { forgetLinks(); }

    HelpBrowser *browser() const { return static_cast<HelpBrowser *>(widget()); }

    // A title "Program Help - Printing" gives the name "Printing"; a title without " - " is the
    // name as it stands.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            // The viewer's title is "<file's title> - <topic's heading>".
            const QString title = widget()->window()->windowTitle();
            const qsizetype dash = title.indexOf(QLatin1String(" - "));
            return dash < 0 ? title : title.mid(dash + 3);
        }
        if (t == QAccessible::Value) return plainText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }
    // Goes through links(), so counting the children may rebuild them.
    int childCount() const override { return static_cast<int>(links().size()); }
    QAccessibleInterface *child(int index) const override {
        const auto &list = links();
        return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
    }
    // Matches by pointer against the current list; an interface from an earlier list gives -1.
    int indexOfChild(const QAccessibleInterface *child) const override {
        const auto &list = links();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == child) return static_cast<int>(i);
        return -1;
    }
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The text, as the reader is to say it: the layout's frame markers
    // and separators are line ends, a no-break space a space, one
    // character for one position of the document.
    QString plainText() const { return browser()->document()->toPlainText(); }

    // The browser holds at most one selection, so only index 0 can report one; any other index, or
    // no selection, gives 0 and 0.
    void selection(int index, int *start, int *end) const override {
        *start = *end = 0;
        const QTextCursor cursor = browser()->textCursor();
        if (index == 0 && cursor.hasSelection()) {
            *start = cursor.selectionStart();
            *end = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return browser()->textCursor().hasSelection() ? 1 : 0; }
    // A new selection replaces the browser's only one.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override {
        QTextCursor cursor = browser()->textCursor();
        cursor.clearSelection();
        browser()->setTextCursor(cursor);
    }
    // The index is ignored. The anchor is set at start and the cursor kept anchored to end, so a
    // start after end gives a backward selection; both are clamped first.
    void setSelection(int, int start, int end) override {
        QTextCursor cursor = browser()->textCursor();
        cursor.setPosition(clamp(start));
        cursor.setPosition(clamp(end), QTextCursor::KeepAnchor);
        browser()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return browser()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor cursor = browser()->textCursor();
        cursor.setPosition(clamp(position));
        browser()->setTextCursor(cursor);
    }
    // With a plain text of 12 characters, text(5, -1) gives characters 5 to 11; text(8, 3) raises
    // end to 8 and gives an empty string; text(20, 30) clamps both to 12, also empty.
    QString text(int start, int end) const override {
        const QString all = plainText();
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = end < 0 ? static_cast<int>(all.size())
                      : std::clamp(end, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    // Builds the whole plain text on each call; clamp goes through here too.
    int characterCount() const override { return static_cast<int>(plainText().size()); }
    // cursorRect is in viewport coordinates; readers expect screen coordinates, hence the mapping.
    QRect characterRect(int offset) const override {
        QTextCursor cursor(browser()->document());
        cursor.setPosition(clamp(offset));
        const QRect r = browser()->cursorRect(cursor);
        return QRect(browser()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    // The inverse of characterRect: the screen point goes to the viewport, then to a document
    // position.
    int offsetAtPoint(const QPoint &point) const override {
        return browser()->cursorForPosition(browser()->viewport()->mapFromGlobal(point)).position();
    }
    // Moves the caret to start, which drops any selection, and scrolls it into view; the end of
    // the substring is not used.
    void scrollToSubstring(int start, int) override {
        QTextCursor cursor(browser()->document());
        cursor.setPosition(clamp(start));
        browser()->setTextCursor(cursor);
        browser()->ensureCursorVisible();
    }
    // No text attributes are offered: the run is empty at the offset.
    QString attributes(int offset, int *start, int *end) const override {
        *start = *end = offset;
        return {};
    }

    // The links of the topic shown; each interface stays while its link does.
    const std::vector<LinkAccessible *> &links() const {
        // Any difference in count, position or href discards every link interface and registers
        // fresh ones. While the links stay the same, a reader keeps the same interfaces and their
        // ids.
        const std::vector<LinkSpan> now = linksOf(*browser()->document());
        bool same = now.size() == links_.size();
        for (std::size_t i = 0; same && i < now.size(); ++i)
            same = links_[i]->span() == now[i];
        if (!same) {
            forgetLinks();
            for (const LinkSpan &span : now) {
                auto *link = new LinkAccessible(*this, span);
                // Registered so that Qt gives it a unique id; forgetLinks deletes it through that
                // id.
                QAccessible::registerAccessibleInterface(link);
                links_.push_back(link);
            }
        }
        return links_;
    }

  private:
    // With 12 characters, clamp(-3) is 0 and clamp(40) is 12.
    int clamp(int position) const { return std::clamp(position, 0, characterCount()); }
    // const because links(), a const accessor, calls it; deletion goes through Qt's registry,
    // where each link was registered.
    void forgetLinks() const {
        for (LinkAccessible *link : links_)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(link));
        links_.clear();
    }

    // mutable so that the const accessors can rebuild it.
    mutable std::vector<LinkAccessible *> links_;
};

// A link is valid exactly as long as its topic's widget is.
bool LinkAccessible::isValid() const {
    return topic_.isValid();
}
QWindow *LinkAccessible::window() const {
    return topic_.window();
}
// Qt's interface returns a non-const pointer; the parent is always the owning topic.
QAccessibleInterface *LinkAccessible::parent() const {
    return const_cast<TopicAccessible *>(&topic_);
}
// The name is the link's text with surrounding white space trimmed; the value is where it leads.
QString LinkAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) return topic_.text(span_.start, span_.end).trimmed();
    if (t == QAccessible::Value) return span_.href;
    return {};
}
// The union of every character's screen rectangle: a link that wraps over two lines gives one box
// around both of its parts.
QRect LinkAccessible::rect() const {
    QRect r = topic_.characterRect(span_.start);
    for (int i = span_.start + 1; i < span_.end; ++i)
        r = r.united(topic_.characterRect(i));
    return r;
}
// Any name other than the press action is ignored.
void LinkAccessible::doAction(const QString &name) {
    // As a click on the link: the viewer follows it.
    if (name == pressAction()) Q_EMIT topic_.browser()->anchorClicked(QUrl(span_.href));
}

// Qt calls this for each object it needs an interface for. A HelpViewer gets a plain window
// interface and a HelpBrowser gets a TopicAccessible; for anything else it returns null, which
// leaves the object to Qt's other factories.
QAccessibleInterface *accessibleOf(const QString &, QObject *object) {
    if (auto *viewer = qobject_cast<HelpViewer *>(object))
        return new QAccessibleWidget(viewer, QAccessible::Window);
    if (auto *browser = dynamic_cast<HelpBrowser *>(object)) return new TopicAccessible(browser);
    return nullptr;
}

} // namespace

// The flag keeps the factory from being installed twice on repeated calls.
void installHelpAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(accessibleOf);
}

} // namespace win16::winhelp
