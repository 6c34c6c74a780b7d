// The pane of the help viewer that shows one topic. Everything a topic
// names is served here and nowhere else: pictures only from regular files
// inside the help file's own folder, each read and decoded within a bound,
// and within a bound for the topic as a whole; any other picture is shown
// as a missing one, and a style sheet a topic names is taken as empty. Qt
// is never left to open a path by itself.
#pragma once

#define WIN16_GATE winhelp
#include "win16/module_gate.h"

#include <QImage>
#include <QString>
#include <QTextBrowser>
#include <QtGlobal>

namespace win16::winhelp {

// The most one picture may hold when decoded, and all of a topic's.
inline constexpr qint64 kMaxPicturePixels = qint64(4096) * 4096;
inline constexpr qint64 kMaxTopicPicturePixels = 2 * kMaxPicturePixels;

class HelpBrowser final : public QTextBrowser {
  public:
    explicit HelpBrowser(QWidget *parent);

    // The folder of the help file: the only place pictures come from.
    void setFolder(const QString &folder);
    // Shows a topic's HTML; its pictures count against a bound of their own.
    void showHtml(const QString &html);

    QVariant loadResource(int type, const QUrl &name) override;

    // What a picture that cannot be shown looks like.
    static QImage missingPicture();

  private:
    // The picture a topic names, or the missing picture.
    QImage picture(const QUrl &name);

    QString folder_;    // canonical, without a final '/'
    qint64 pixels_ = 0; // decoded for the topic shown
};

} // namespace win16::winhelp
