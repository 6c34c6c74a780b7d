// rulivane-render: the paper engine's kinds and the program's own papers
// into PNG, SVG or PDF files, a geometry listing or a trace of DrawGraph's
// calls, or onto a printer. The renderer is a library (command.h); this is
// the one place that ends the process.
#include "paper/sheet.h"
#include "tools/rulivane-render/command.h"

#include <csignal>
#include <cstdio>

int main(int argc, char **argv) {
    // A closed output pipe is a failed write, not the end of the process.
    std::signal(SIGPIPE, SIG_IGN);
    QStringList arguments;
    for (int a = 0; a < argc; ++a)
        arguments << QString::fromLocal8Bit(argv[a]);
    try {
        return render::run(arguments);
    } catch (const paper::Error &e) {
        std::fflush(stdout);
        std::fprintf(stderr, "rulivane-render: %s\n", e.what());
        return 2;
    }
}
