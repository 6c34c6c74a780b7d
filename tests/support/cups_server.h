// A CUPS server of a test's own: cupsd with its configuration, spool and
// logs in a directory of its own, listening on a Unix socket only, so it
// neither needs nor touches the machine's CUPS. Its printers are file:
// queues that write each job to a file the test names. Stopped (by its
// process id) when the object goes.
#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

class CupsServer {
  public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer &) = delete;
    CupsServer &operator=(const CupsServer &) = delete;

    // Starts cupsd and waits until it answers. False when this machine
    // cannot run it; whyNot() then says why.
    bool start();
    const std::string &whyNot() const { return whyNot_; }
    void stop();
    bool running() const { return pid_ > 0; }
    // Stops cupsd answering (SIGSTOP) with its socket still open, as a hung
    // server; resume() lets it go on.
    void pause();
    void resume();

    const std::string &directory() const { return dir_; }
    const std::string &socket() const { return socket_; }

    // Points this process's CUPS clients (libcups, and through it Qt's
    // print support) at this server, and the environment of the programs
    // run() and a test starts.
    void useInThisProcess() const;
    // Points this process's CUPS clients at a server that is not there: as
    // on a machine where CUPS is not running.
    static void useNoServer(const std::string &deadSocket);

    // A queue of the test printer (tests/data/rulivane-test-printer.ppd, or
    // the PPD given) writing every job, unchanged, to outputFile.
    bool addPrinter(const std::string &name, const std::string &description,
                    const std::string &outputFile, bool makeDefault, std::string ppd = {});
    // The test printer's PPD.
    static std::string testPpd();
    // Runs a CUPS command (lpadmin, lpstat, cupsreject, ...) against this
    // server; its output in *output. True when it exits with 0.
    bool run(const std::vector<std::string> &command, std::string *output = nullptr) const;
    // Waits until the server has no job that is not completed.
    bool waitForJobs(int timeoutMs = 20000) const;
    // Every job the server knows of, oldest first: its attributes by name,
    // each value as text ("sides" -> "two-sided-long-edge").
    using Attributes = std::map<std::string, std::string>;
    std::vector<Attributes> jobs() const;
    // The server's error log, to explain a failure.
    std::string log() const;

  private:
    std::string dir_;
    std::string socket_;
    std::string whyNot_;
    pid_t pid_ = -1;
    bool paused_ = false;
};
