/*
 * Drives the program in-process for a test. The constructor prepares the Qt application, the BWCC
 * library and a settings directory under a temporary XDG_CONFIG_HOME, resets the window layer,
 * removes old settings and turns the journal on before it makes the step queue. Steps queued with
 * then and waitFor run while run() is inside WINMAIN, and the static helpers let those steps read
 * the main window, its menu, its painted client area and the journal. renderPaper instead runs the
 * separate rulivane-render program on a settings file and reads back the PNG it writes.
 */
#include "program_run.h"

#include "support/test_application.h"

#include "src/global.h"
#include "src/subs.h"
#include "support/journal_log.h"
#include "win16/bwcc/bwcc.h"
#include "win16/kernel/instance.h"
#include "win16/user/menu.h"
#include "support/window_testing.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

namespace {
// One settings directory for the test program: the program's path to its
// settings file is fixed once it has asked for it.
QTemporaryDir &configHome() {
    // Static, so every ProgramRun in the test program shares one directory. It is removed only
    // when the process exits.
    static QTemporaryDir dir;
    return dir;
}
} // namespace

ProgramRun::ProgramRun() {
    testApplication();
    win16::bwcc::installLibrary(); // as the process entry does
    // This must be set before InitIniFile first works out the settings path, because that path
    // then stays fixed for the whole process.
    qputenv("XDG_CONFIG_HOME", configHome().path().toLocal8Bit());
    win16::user::resetForTests();
    InitIniFile();
    removeSettings();
    win16::journal::enable(true);
    win16::journal::clear();
    steps_ = std::make_unique<ui::Steps>();
}

// The steps are dropped before the window layer is reset. The journal is stopped and emptied so
// that the next run starts with no lines from this one.
ProgramRun::~ProgramRun() {
    steps_.reset();
    win16::user::resetForTests();
    win16::journal::enable(false);
    win16::journal::clear();
}

// InitIniFile is called first so that szIniFile is filled even when this static helper runs before
// WINMAIN has.
std::string ProgramRun::settingsPath() {
    InitIniFile();
    return szIniFile;
}

void ProgramRun::writeSettings(std::string_view text) {
    // The parent folder is made first because it may not exist yet in a fresh XDG_CONFIG_HOME, and
    // the stream would then fail to open. ASSERT_TRUE fails the test and returns from this
    // function.
    QDir().mkpath(QFileInfo(QString::fromStdString(settingsPath())).path());
    std::ofstream out(settingsPath(), std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << "cannot write " << settingsPath();
}

void ProgramRun::removeSettings() {
    QFile::remove(QString::fromStdString(settingsPath()));
}

// Returns nullopt when the file cannot be opened, as after removeSettings; otherwise the whole
// file, byte for byte.
std::optional<std::string> ProgramRun::settings() const {
    std::ifstream in(settingsPath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ProgramRun &ProgramRun::then(std::function<void()> step) {
    steps_->then(std::move(step));
    return *this;
}

ProgramRun &ProgramRun::waitFor(std::function<bool()> condition, std::string what) {
    steps_->waitFor(std::move(condition), std::move(what));
    return *this;
}

void ProgramRun::answerBoxesWith(int16_t id) {
    // The hook stays set for the whole run: each message box, as it is shown, gets a click on its
    // control with this id.
    win16::user::setMessageBoxHook([id](HWND box) { ui::click(GetDlgItem(box, id)); });
}

// WINMAIN gets an empty, writable command line. If a step has not yet run, the program ended
// early; the test fails, but the exit code is still returned.
int16_t ProgramRun::run(HINSTANCE hPrevInstance, int16_t nCmdShow) {
    char commandLine[] = "";
    int16_t result = WINMAIN(win16::kernel::instanceHandle(), hPrevInstance, commandLine, nCmdShow);
    EXPECT_TRUE(steps_->finished()) << "the program ended before every step had run";
    return result;
}

HWND ProgramRun::window() {
    return hwnd;
}

// The command is posted rather than sent, so the program's own message loop handles it after the
// current step returns.
void ProgramRun::command(WPARAM id) {
    PostMessage(hwnd, WM_COMMAND, id, 0);
}

// A missing item fails the test and counts as unchecked. An item that is not checkable reads as
// unchecked.
bool ProgramRun::checked(UINT id) {
    win16::user::Menu *menu = win16::user::findMenuObject(GetMenu(hwnd));
    QAction *action = menu ? menu->action(id) : nullptr;
    EXPECT_NE(action, nullptr) << "no menu item " << id;
    // What the user sees, and what the menu keeps, must agree.
    bool shown = action && action->isCheckable() && action->isChecked();
    EXPECT_EQ(shown, menu && menu->isChecked(id));
    return shown;
}

QWidget *ProgramRun::client() {
    return win16::user::clientWidgetOf(hwnd);
}

QImage ProgramRun::clientPixels() {
    return ui::grab(client());
}

std::vector<std::string> ProgramRun::journal() {
    return win16::journal::entries();
}

// compare(0, prefix.size(), prefix) keeps the lines that begin with the prefix. An empty prefix
// keeps every line.
std::vector<std::string> ProgramRun::journal(std::string_view prefix) {
    std::vector<std::string> lines;
    for (const std::string &line : win16::journal::entries())
        if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
    return lines;
}

// The settings file is passed only when it exists; otherwise the renderer runs without --ini. The
// size goes as "WxH", for example "640x480". A timeout or a nonzero exit fails the test, but the
// image is still read, and it is null when no PNG was written.
QImage renderPaper(const std::string &settingsFile, int width, int height) {
    QTemporaryDir out;
    QString png = out.filePath("paper.png");
    QStringList args;
    if (!settingsFile.empty() && QFile::exists(QString::fromStdString(settingsFile)))
        args << "--ini" << QString::fromStdString(settingsFile);
    args << "--size" << QString("%1x%2").arg(width).arg(height) << "--format"
         << "png"
         << "-o" << png;
    QProcess render;
    render.start(QStringLiteral(RULIVANE_BINARY_DIR "/rulivane-render"), args);
    EXPECT_TRUE(render.waitForFinished(60000));
    EXPECT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    return QImage(png).convertToFormat(QImage::Format_RGB32);
}
