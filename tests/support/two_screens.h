// Qt's offscreen platform with two screens side by side, a small one and a
// large one, for tests of where windows open, with the program's own help.
// The platform reads its screens from a file named before the application
// starts: register the environment at static initialisation
// (AddGlobalTestEnvironment).
#pragma once

#include <gtest/gtest.h>

#include <QRect>
#include <QTemporaryDir>

inline const QRect kSmallScreen(0, 0, 800, 600);
inline const QRect kLargeScreen(800, 0, 1920, 1080);

class TwoScreens : public ::testing::Environment {
  public:
    TwoScreens();
    void SetUp() override;

  private:
    QTemporaryDir dir_;
};
