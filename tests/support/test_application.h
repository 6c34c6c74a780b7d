// The QApplication of a test program: made once, on Qt's offscreen platform
// unless the environment names another.
#pragma once

class QApplication;

QApplication &testApplication();
