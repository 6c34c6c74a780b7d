/*
 * Runs rulivane-render in two ways and gathers what it did into a RenderRun. runRender goes
 * through QProcess: it waits up to a minute, kills a renderer that is still running and reads both
 * output streams whole. spawnRender forks and execs the renderer itself so that the test controls
 * its stdout and its file size limit. It reads stderr through a pipe and reaps the child with
 * wait4 to get its peak resident memory.
 */
#include "support/render_command.h"

#include <QProcess>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // After a crash or a kill, exitCode has no meaning, so the status becomes -1.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

RenderRun spawnRender(const std::vector<std::string> &arguments, const Spawn &spawn) {
    RenderRun run;
    int err[2];
    // O_CLOEXEC keeps both pipe ends out of the renderer, except the copy that dup2 places on
    // descriptor 2, since dup2 clears the flag on the new descriptor.
    if (::pipe2(err, O_CLOEXEC) != 0) return run;
    const std::string program = RULIVANE_BINARY_DIR "/rulivane-render";
    // argv is built before the fork, so the child only has to call dup2, close, setrlimit and
    // execv.
    std::vector<char *> argv{const_cast<char *>(program.c_str())};
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(err[1], 2);
        if (spawn.standardOutput >= 0)
            ::dup2(spawn.standardOutput, 1);
        else
            ::close(1);
        if (spawn.fileSizeLimit) {
            const struct rlimit limit { spawn.fileSizeLimit, spawn.fileSizeLimit };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(err[1]);
    // Its stderr until it closes; a minute at most.
    char chunk[4096];
    for (;;) {
        struct pollfd ready {
            err[0], POLLIN, 0
        };
        // A timeout or a poll error kills the child, and wait4 below still reaps it. A read of 0
        // means every copy of the child's stderr has closed.
        if (::poll(&ready, 1, 60000) <= 0) {
            ::kill(child, SIGKILL);
            break;
        }
        const ssize_t n = ::read(err[0], chunk, sizeof chunk);
        if (n <= 0) break;
        run.err.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(err[0]);
    int status = 0;
    struct rusage usage {};
    // If wait4 fails, the result is unfinished with status -1, but the stderr already read is
    // kept.
    if (::wait4(child, &status, 0, &usage) != child) return run;
    run.finished = WIFEXITED(status);
    // A death by signal gives the negated signal number, for example -9 after the SIGKILL above,
    // and finished is false.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}
