// The renderer as a library: its command line run in-process. Failures are
// thrown as paper::Error with the one line that says what is wrong; the
// program's main is the one place that exits.
#pragma once

#include <QStringList>

namespace render {

// Runs the renderer for its arguments (the program's name first); the exit
// status of a run that did not fail.
int run(const QStringList &arguments);

} // namespace render
