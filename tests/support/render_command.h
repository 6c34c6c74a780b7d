// rulivane-render run as a user runs it, in the environment of the test
// (its CUPS server, its settings folder): what it printed, what it said on
// stderr and its exit status. A renderer still running after a minute is
// killed and the run reported unfinished, so that a hang fails the test
// instead of stopping it.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

struct RenderRun {
    bool finished = false;
    int status = -1;
    std::string out, err;
    // The lines of err.
    std::vector<std::string> messages() const;
};

RenderRun runRender(const QStringList &arguments);
