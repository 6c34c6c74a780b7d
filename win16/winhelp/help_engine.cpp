/*
 * Opens help files for the program's help requests and shows their topics in one shared viewer.
 * Each show call first goes through open, which resolves the name in the help directories, reads
 * and parses the file and checks for a QApplication. open returns a message at the first step that
 * fails. The call then looks up its topic, and present either loads the file into the existing
 * viewer or creates a viewer and places it. askedBy records the asking window's frame and screen
 * for place to use, and the size the user last gave a viewer is kept for the next one.
 */
#include "win16/winhelp/help_engine.h"

#include "win16/winhelp/help_file.h"
#include "win16/winhelp/help_location.h"
#include "win16/winhelp/help_read.h"
#include "win16/winhelp/help_viewer.h"
#include "win16/winhelp/viewer_place.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextBrowser>
#include <optional>

namespace win16::winhelp {

// Carries open's results to the later steps; file holds a value only once parsing succeeded.
struct HelpEngine::Opened {
    QString name; // as the program asked for it
    QString path;
    std::optional<HelpFile> file;
};

// One engine per process, built on first use.
HelpEngine &HelpEngine::instance() {
    static HelpEngine engine;
    return engine;
}

HelpResult HelpEngine::open(const char *file, Opened &opened) {
    opened.name = file ? QString::fromLocal8Bit(file) : QString();
    // Recorded before any check, so lastFile gives the name asked for even when opening fails.
    if (file) lastFile_ = file;
    const QString name = helpFileName(file);
    if (name.isEmpty())
        return {false, QStringLiteral("\"%1\" is not the name of a help file.").arg(opened.name)};

    const QStringList dirs = helpDirectories();
    opened.path = findHelpFile(name, dirs);
    if (opened.path.isEmpty()) {
        QStringList shown;
        for (const QString &dir : dirs)
            shown << QDir::toNativeSeparators(dir);
        return {false, QStringLiteral("Cannot find the help file %1.\nLooked in: %2")
                           .arg(name, shown.join(QStringLiteral(", ")))};
    }

    const HelpPart in = readHelpPart(opened.path);
    if (!in.bytes)
        return {false,
                QStringLiteral("Cannot read the help file %1: %2.").arg(opened.path, in.error)};
    QString reason;
    opened.file = HelpFile::parse(QString::fromUtf8(*in.bytes), &reason);
    if (!opened.file)
        return {false,
                QStringLiteral("The help file %1 cannot be used: %2.").arg(opened.path, reason)};
    // Checked last, so a missing or broken file is reported even without a desktop.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return {false, QStringLiteral("Help cannot be shown without a desktop.")};
    return {true, {}};
}

// Needs a successful open: it moves the parsed file out of opened. A viewer that already exists
// keeps its place and size; only a new one is placed.
void HelpEngine::present(Opened &opened, const QString &topicId) {
    if (viewer_) {
        viewer_->setFile(std::move(*opened.file), opened.path);
    } else {
        viewer_ = new HelpViewer(std::move(*opened.file), opened.path); // deletes itself on close
        place(*viewer_);
    }
    viewer_->showTopic(topicId);
    viewer_->show();
    viewer_->raise();
    viewer_->activateWindow();
}

HelpResult HelpEngine::showContext(const char *file, uint32_t context) {
    Opened opened;
    HelpResult result = open(file, opened);
    if (!result.ok) return result;
    const HelpTopic *topic = opened.file->byContext(context);
    if (!topic)
        return {false, QStringLiteral("The help file %1 has no topic for context number %2.")
                           .arg(QFileInfo(opened.path).fileName())
                           .arg(context)};
    // Copied before present, because topic points into the file that present moves away.
    const QString id = topic->id;
    present(opened, id);
    return result;
}

HelpResult HelpEngine::showNamed(const char *file, const QString &name) {
    Opened opened;
    HelpResult result = open(file, opened);
    if (!result.ok) return result;
    const HelpTopic *topic = opened.file->byName(name);
    if (!topic)
        return {false, QStringLiteral("The help file %1 has no topic \"%2\".")
                           .arg(QFileInfo(opened.path).fileName(), name)};
    const QString id = topic->id;
    present(opened, id);
    return result;
}

// With no file asked for yet, an application named "Paint" gives "paint.hlp".
std::string HelpEngine::lastFile() const {
    return lastFile_.empty() ? QCoreApplication::applicationName().toLower().toStdString() + ".hlp"
                             : lastFile_;
}

HelpResult HelpEngine::showContents(const char *file) {
    Opened opened;
    HelpResult result = open(file, opened);
    if (!result.ok) return result;
    const QString id = opened.file->contents().id;
    present(opened, id);
    return result;
}

namespace {
// Keeps the size the user gives the viewer, for the viewers after it.
class SizeKeeper : public QObject {
  public:
    SizeKeeper(QWidget *viewer, std::shared_ptr<QSize> size)
        : QObject(viewer), viewer_(viewer), size_(std::move(size)) {}

  protected:
    // Records only while the viewer is visible, and never consumes the event.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Resize && viewer_->isVisible()) *size_ = viewer_->size();
        return false;
    }

  private:
    QWidget *viewer_;
    std::shared_ptr<QSize> size_;
};
} // namespace

void HelpEngine::askedBy(const QRect &frame, QScreen *screen) {
    askingFrame_ = frame;
    askingScreen_ = screen;
}

// Falls back to the primary screen and does nothing when there is none. With an average character
// width of 7 and a line spacing of 16, the least size is 420 by 320, or the viewer's minimum size
// hint where that is larger. The asking frame counts only if it lies on that screen's available
// area.
void HelpEngine::place(HelpViewer &viewer) const {
    QScreen *screen = askingScreen_ ? askingScreen_.data() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // At least about 60 characters by 20 lines of the viewer's text, and
    // room for its buttons.
    const QFontMetrics fm = viewer.browser()->fontMetrics();
    const QSize least = QSize(fm.averageCharWidth() * 60, fm.lineSpacing() * 20)
                            .expandedTo(viewer.minimumSizeHint());
    viewer.setScreen(screen);
    viewer.resize(viewerSize(area, *rememberedSize_, least));
    const QRect asking = area.intersects(askingFrame_) ? askingFrame_ : QRect();
    viewer.move(viewerPlace(viewer.size(), asking, area));
    // The filter is a child of the viewer and goes with it; it shares the remembered size with the
    // engine.
    viewer.installEventFilter(new SizeKeeper(&viewer, rememberedSize_));
}

HelpViewer *HelpEngine::viewer() const {
    return viewer_.data();
}

// Clears the pointer before hiding, so the engine no longer reaches a viewer that is about to be
// deleted.
void HelpEngine::quit() {
    if (HelpViewer *viewer = viewer_.data()) {
        viewer_.clear();
        viewer->hide();
        viewer->deleteLater();
    }
}

} // namespace win16::winhelp
