#include "test_application.h"

#include "support/window_testing.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace {

// The application lives from the first test to the end of the run, and goes
// before the process's own exit: Qt's input devices, made when the first
// key event is, must outlive it.
class QtEnvironment : public ::testing::Environment {
  public:
    QApplication &app() {
        if (!app_) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            app_ = std::make_unique<QApplication>(argc_, argv_);
            QApplication::setQuitOnLastWindowClosed(false);
        }
        return *app_;
    }
    void TearDown() override {
        if (!app_) return;
        win16::user::resetForTests();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_.reset();
    }

  private:
    int argc_ = 1;
    char name_[14] = "rulivane-test";
    char *argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

QtEnvironment *const environment =
    static_cast<QtEnvironment *>(::testing::AddGlobalTestEnvironment(new QtEnvironment));

} // namespace

QApplication &testApplication() {
    if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return *existing;
    return environment->app();
}
