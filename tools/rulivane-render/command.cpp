/*
 * Dispatches the renderer's command line: `calibrate` as the first word goes to its own command;
 * otherwise a bare --printer is rewritten, a request is built and, when one comes back, rendered.
 */
#include "tools/rulivane-render/command.h"

#include "tools/rulivane-render/calibration.h"
#include "tools/rulivane-render/plain.h"
#include "tools/rulivane-render/render.h"

namespace render {

int run(const QStringList &arguments) {
    if (arguments.size() > 1 && arguments[1] == "calibrate") return calibrate(arguments);
    // A copy, so that the --printer rewrite below leaves the caller's list as it was.
    QStringList args = arguments;
    // --printer alone, before another option or at the end: the default queue.
    for (qsizetype a = 1; a < args.size(); ++a)
        if (args[a] == "--printer" && (a + 1 == args.size() || args[a + 1].startsWith('-')))
            args[a] = "--printer=";
    const std::optional<Request> request =
        args.size() > 1 && !args[1].startsWith('-') ? kindRequest(args) : plainRequest(args);
    if (request) render(*request);
    return 0;
}

} // namespace render
