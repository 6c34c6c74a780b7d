// rulivane-render: the paper engine's kinds and the program's own papers
// into PNG, SVG or PDF files, a geometry listing or a trace of DrawGraph's
// calls, or onto a printer. The renderer is a library (command.h); this is
// the one place that ends the process.
#include "paper/sheet.h"
#include "tools/rulivane-render/command.h"
#include "win16/profile/whole_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    // A closed output pipe and a file beyond ulimit -f are failed writes,
    // not the end of the process; a closed standard output fails to write.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    win16::profile::holdStandardDescriptors();
    QStringList arguments;
    for (int a = 0; a < argc; ++a)
        arguments << QString::fromLocal8Bit(argv[a]);
    try {
        const int status = render::run(arguments);
        // Anything written to standard output but through the renderer's
        // own checked writes reaches it too.
        if (std::fflush(stdout) != 0)
            throw paper::Error(std::string("cannot write to standard output: ") +
                               std::strerror(errno));
        return status;
    } catch (const paper::Error &e) {
        std::fflush(stdout);
        std::fprintf(stderr, "rulivane-render: %s\n", e.what());
        return 2;
    }
}
