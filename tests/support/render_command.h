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
    long peakKilobytes = 0; // its most resident memory (spawnRender)
    // The lines of err.
    std::vector<std::string> messages() const;
};

RenderRun runRender(const QStringList &arguments);

// The renderer started as a shell would start it: its standard output on
// `standardOutput` (a descriptor of the test's: a file opened to append, a
// pipe, /dev/full; -1 closed, as >&- leaves it), its file size limited to
// `fileSizeLimit` bytes where that is not 0 (ulimit -f). Its stderr is
// caught, and its peak memory measured (getrusage of the child alone).
struct Spawn {
    int standardOutput = -1;
    unsigned long fileSizeLimit = 0;
};
RenderRun spawnRender(const std::vector<std::string> &arguments, const Spawn &spawn);
