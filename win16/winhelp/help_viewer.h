// The help engine's viewer: a top-level window that shows one topic of a
// help file at a time, with links between topics, Back and Forward through
// the topics seen, and the Contents topic one click away. Shown non-modally
// beside the program; text size follows the desktop font and can be made
// larger or smaller.
#pragma once

#define WIN16_GATE winhelp
#include "win16/module_gate.h"

#include "win16/winhelp/help_file.h"

#include <QWidget>

class QTextBrowser;
class QToolButton;
class QUrl;

namespace win16::winhelp {

class HelpViewer : public QWidget {
    Q_OBJECT

  public:
    explicit HelpViewer(HelpFile file, const QString &path, QWidget *parent = nullptr);

    // Replaces the file shown. The history is kept for the same path and
    // forgotten for another one.
    void setFile(HelpFile file, const QString &path);
    const HelpFile &file() const { return file_; }
    const QString &path() const { return path_; }

    // Shows the topic and records it in the history. False when the file has
    // no topic of that id.
    bool showTopic(const QString &id);
    QString currentTopicId() const;
    QTextBrowser *browser() const { return browser_; }

  public slots:
    void back();
    void forward();
    void showContents();
    void zoomIn();
    void zoomOut();
    void zoomReset();

  private:
    void followLink(const QUrl &url);
    void display(const HelpTopic &topic);
    void updateButtons();

    HelpFile file_;
    QString path_;
    QStringList history_;
    qsizetype position_ = -1;
    int zoom_ = 0;
    QTextBrowser *browser_;
    QToolButton *contents_;
    QToolButton *back_;
    QToolButton *forward_;
};

} // namespace win16::winhelp
