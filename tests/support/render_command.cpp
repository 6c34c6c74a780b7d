#include "support/render_command.h"

#include <QProcess>

#include <sstream>

std::vector<std::string> RenderRun::messages() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

RenderRun runRender(const QStringList &arguments) {
    QProcess process;
    process.start(QStringLiteral(RULIVANE_BINARY_DIR "/rulivane-render"), arguments);
    RenderRun run;
    run.finished = process.waitForFinished(60000);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}
