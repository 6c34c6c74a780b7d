/*
 * A window that shows one topic of a HelpFile at a time. history_ holds the ids of the topics seen
 * and position_ the current one (-1 for none). showTopic cuts the forward history and appends,
 * while back and forward move position_ and pass over ids the current file lacks. display renders
 * a topic and refreshes the title and the buttons. Links are not followed by the browser:
 * anchorClicked goes to followLink, which accepts only links to topics of the file.
 */
#include "win16/winhelp/help_viewer.h"

#include "win16/winhelp/help_accessibility.h"
#include "win16/winhelp/help_browser.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace win16::winhelp {
namespace {

// zoom_ counts the steps taken from the default size, so at most 6 steps smaller or 24 steps
// larger.
constexpr int kSmallest = -6; // zoom steps of one point each
constexpr int kLargest = 24;

QToolButton *button(QWidget *parent, const QString &text, QStyle::StandardPixmap icon,
                    const char *name) {
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

HelpViewer::HelpViewer(HelpFile file, const QString &path, QWidget *parent)
    : QWidget(parent, Qt::Window), file_(std::move(file)), path_(path) {
    installHelpAccessibility();
    setObjectName(QStringLiteral("winhelp-viewer"));
    // Closing the window, including with Escape, deletes it.
    setAttribute(Qt::WA_DeleteOnClose);

    contents_ = button(this, tr("&Contents"), QStyle::SP_DirHomeIcon, "contents");
    back_ = button(this, tr("&Back"), QStyle::SP_ArrowBack, "back");
    forward_ = button(this, tr("&Forward"), QStyle::SP_ArrowForward, "forward");
    QToolButton *smaller = button(this, tr("&Smaller"), QStyle::SP_ArrowDown, "smaller");
    QToolButton *larger = button(this, tr("&Larger"), QStyle::SP_ArrowUp, "larger");
    smaller->setToolTip(tr("Smaller text (Ctrl+-)"));
    larger->setToolTip(tr("Larger text (Ctrl++)"));

    auto *browser = new HelpBrowser(this);
    browser->setFolder(QFileInfo(path).absolutePath());
    browser_ = browser;
    browser_->setObjectName(QStringLiteral("topic"));
    // With link opening turned off, a clicked link only emits anchorClicked, so no page or outside
    // address is ever loaded.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->setFocus();

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QToolButton *b : {contents_, back_, forward_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(smaller);
    buttons->addWidget(larger);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);

    connect(contents_, &QToolButton::clicked, this, &HelpViewer::showContents);
    connect(back_, &QToolButton::clicked, this, &HelpViewer::back);
    connect(forward_, &QToolButton::clicked, this, &HelpViewer::forward);
    connect(smaller, &QToolButton::clicked, this, &HelpViewer::zoomOut);
    connect(larger, &QToolButton::clicked, this, &HelpViewer::zoomIn);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);

    const auto shortcut = [this](const QKeySequence &keys, void (HelpViewer::*slot)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence::Back, &HelpViewer::back);
    shortcut(QKeySequence::Forward, &HelpViewer::forward);
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Home), &HelpViewer::showContents);
    shortcut(QKeySequence::ZoomIn, &HelpViewer::zoomIn);
    // Ctrl+= zooms in as well as the platform's own ZoomIn keys.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), &HelpViewer::zoomIn);
    shortcut(QKeySequence::ZoomOut, &HelpViewer::zoomOut);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), &HelpViewer::zoomReset);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);

    updateButtons();
}

void HelpViewer::setFile(HelpFile file, const QString &path) {
    if (path != path_) {
        // position_ -1 means no current topic, so the next showTopic starts a new history. For the
        // same path the history stays, and back and forward skip any ids the new file lacks.
        history_.clear();
        position_ = -1;
    }
    file_ = std::move(file);
    path_ = path;
    static_cast<HelpBrowser *>(browser_)->setFolder(QFileInfo(path).absolutePath());
    updateButtons();
}

bool HelpViewer::showTopic(const QString &id) {
    const HelpTopic *topic = file_.byId(id);
    if (!topic) return false;
    // Asking for the current topic shows it again without a new entry in the history.
    if (id != currentTopicId()) {
        // Any forward history is dropped: with [a, b, c] at position 0, showing d gives [a, d] at
        // position 1.
        history_.erase(history_.begin() + (position_ + 1), history_.end());
        history_.append(id);
        position_ = history_.size() - 1;
    }
    display(*topic);
    return true;
}

QString HelpViewer::currentTopicId() const {
    return position_ >= 0 ? history_.at(position_) : QString();
}

void HelpViewer::back() {
    // A topic that the file no longer has is passed over.
    for (qsizetype p = position_ - 1; p >= 0; --p) {
        if (const HelpTopic *topic = file_.byId(history_.at(p))) {
            position_ = p;
            display(*topic);
            return;
        }
    }
}

void HelpViewer::forward() {
    for (qsizetype p = position_ + 1; p < history_.size(); ++p) {
        if (const HelpTopic *topic = file_.byId(history_.at(p))) {
            position_ = p;
            display(*topic);
            return;
        }
    }
}

void HelpViewer::showContents() {
    // parse refuses a file without topics, so contents() always has a topic here.
    showTopic(file_.contents().id);
}

void HelpViewer::zoomIn() {
    if (zoom_ >= kLargest) return;
    ++zoom_;
    browser_->zoomIn(1);
}

void HelpViewer::zoomOut() {
    if (zoom_ <= kSmallest) return;
    --zoom_;
    browser_->zoomOut(1);
}

void HelpViewer::zoomReset() {
    // QTextEdit::zoomOut with a negative range zooms in, so this undoes steps taken in either
    // direction.
    browser_->zoomOut(zoom_);
    zoom_ = 0;
}

void HelpViewer::followLink(const QUrl &url) {
    const HelpTopic *target = file_.linkTarget(url.toString());
    if (target) showTopic(target->id);
}

void HelpViewer::display(const HelpTopic &topic) {
    // The style sheet is set before the HTML, so that it applies to the new document.
    browser_->document()->setDefaultStyleSheet(file_.styleSheet());
    static_cast<HelpBrowser *>(browser_)->showHtml(
        QStringLiteral("<html><body>%1</body></html>").arg(topic.html));
    setWindowTitle(QStringLiteral("%1 - %2").arg(file_.title(), topic.heading));
    updateButtons();
}

void HelpViewer::updateButtons() {
    // Looks for a topic the file still has, scanning from `from` up to `to`, with `to` itself left
    // out.
    const auto available = [this](qsizetype from, qsizetype to, qsizetype step) {
        for (qsizetype p = from; p != to; p += step)
            if (file_.byId(history_.at(p))) return true;
        return false;
    };
    // The test of position_ > 0 keeps the scan from starting at index -2 when there is no current
    // topic.
    back_->setEnabled(position_ > 0 && available(position_ - 1, -1, -1));
    forward_->setEnabled(available(position_ + 1, history_.size(), 1));
}

} // namespace win16::winhelp
