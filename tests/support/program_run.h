// Runs the program in-process, from WINMAIN to its exit code, on the
// offscreen platform with its own settings directory and the journal on.
// Steps (see ui_driver.h) act while it runs: post a command, answer a box,
// read the check marks, the settings and the painted window.
#pragma once

#include "support/ui_driver.h"

#include "win16/windows.h"

#include <QImage>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ProgramRun {
  public:
    ProgramRun();
    ~ProgramRun();
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    // The settings file the program reads and writes.
    static std::string settingsPath();
    void writeSettings(std::string_view text);
    void removeSettings();
    std::optional<std::string> settings() const;

    ui::Steps &steps() { return *steps_; }
    ProgramRun &then(std::function<void()> step);
    ProgramRun &waitFor(std::function<bool()> condition, std::string what);
    // Answers every message box with the button of that id as it appears.
    void answerBoxesWith(int16_t id);

    // Calls WINMAIN; returns its result.
    int16_t run(HINSTANCE hPrevInstance = 0, int16_t nCmdShow = SW_SHOWNORMAL);

    // For steps: the main window and its state.
    static HWND window();
    static void command(WPARAM id);
    static bool checked(UINT id);
    static QWidget *client();
    static QImage clientPixels();
    static std::vector<std::string> journal();
    // Journal lines that start with prefix, in order.
    static std::vector<std::string> journal(std::string_view prefix);

  private:
    std::unique_ptr<ui::Steps> steps_; // made after the reset, which drops hooks
};

// What rulivane-render makes of a settings file at a size, as an image.
QImage renderPaper(const std::string &settingsFile, int width, int height);
