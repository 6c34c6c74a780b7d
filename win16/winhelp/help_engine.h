// The help engine behind WinHelp: finds the help file, keeps the one viewer
// window of the process and moves it to the topics asked for. What it cannot
// do comes back as a message for the user, naming what is missing; WinHelp
// shows it in a message box.
#pragma once

#define WIN16_GATE winhelp
#include "win16/module_gate.h"

#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

namespace win16::winhelp {

class HelpViewer;

struct HelpResult {
    bool ok = false;
    QString message; // when not ok: what is missing, for the user
};

class HelpEngine {
  public:
    static HelpEngine &instance();

    // Opens the viewer (or moves the open one) at the topic of `context`.
    HelpResult showContext(const char *file, uint32_t context);
    // Opens the viewer (or moves the open one) at the Contents topic.
    HelpResult showContents(const char *file);
    // Opens the viewer (or moves the open one) at the topic of that name
    // (HelpFile::byName).
    HelpResult showNamed(const char *file, const QString &name);
    // The help file last asked for, or the program's own (its name and
    // ".hlp") before any was.
    std::string lastFile() const;
    // Closes the viewer if it is open.
    void quit();
    // The window that asks for the next topic: its frame and screen. A
    // viewer opens beside it, at a size relative to its screen.
    void askedBy(const QRect &frame, QScreen *screen);

    // The open viewer, or nullptr.
    HelpViewer *viewer() const;

  private:
    struct Opened;
    HelpResult open(const char *file, Opened &opened);
    void present(Opened &opened, const QString &topicId);

    void place(HelpViewer &viewer) const;

    QPointer<HelpViewer> viewer_;
    std::string lastFile_;
    QRect askingFrame_;
    QPointer<QScreen> askingScreen_;
    // The size the user last gave a viewer, for the next one.
    std::shared_ptr<QSize> rememberedSize_ = std::make_shared<QSize>();
};

} // namespace win16::winhelp
