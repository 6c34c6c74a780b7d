/*
 * Runs a private cupsd for tests from a temporary directory, with its own configuration, spool,
 * logs and a Unix socket, so tests talk to it rather than to the system's CUPS. The constructor
 * makes the directory. start writes the configuration, forks cupsd in the foreground and polls
 * until lpstat reports it running. stop and the destructor end the process, and the destructor
 * also deletes the directory. run executes CUPS command-line tools aimed at the socket through
 * their environment, and addPrinter and waitForJobs build on it; useInThisProcess points this
 * process's own libcups calls there, and jobs asks the server over IPP.
 */
#include "cups_server.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const char kCupsd[] = "/usr/sbin/cupsd";

void writeFile(const std::string &path, const std::string &text) {
    std::ofstream(path) << text;
}

std::string readFile(const std::string &path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The empty check matters because the constructor leaves dir_ empty when mkdtemp fails, and the
// destructor calls this either way.
void removeTree(const std::string &path) {
    if (path.empty()) return;
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), QString::fromStdString(path)});
}

} // namespace

CupsServer::CupsServer() {
    // mkdtemp fills in the XXXXXX in place. On failure, dir_ and socket_ stay empty, and start
    // reports that.
    char pattern[] = "/tmp/rulivane-cups-XXXXXX";
    if (mkdtemp(pattern)) {
        dir_ = pattern;
        // Filters run as the printing user: they must reach the spool.
        chmod(dir_.c_str(), 0755);
        socket_ = dir_ + "/cups.sock";
    }
}

CupsServer::~CupsServer() {
    stop();
    removeTree(dir_);
}

bool CupsServer::start() {
    if (dir_.empty()) {
        whyNot_ = "no scratch directory for cupsd";
        return false;
    }
    if (access(kCupsd, X_OK) != 0) {
        whyNot_ = std::string(kCupsd) + " is not installed";
        return false;
    }
    // mkdir errors are ignored, since a missing directory shows up later as a failed start. out is
    // made writable by all so the printing user's file device can write there.
    for (const char *sub : {"spool", "spool/tmp", "cache", "state", "log", "ppd", "out"})
        mkdir((dir_ + "/" + sub).c_str(), 0755);
    chmod((dir_ + "/out").c_str(), 0777);
    // Filters, run as the printing user, keep their temporary files here.
    chmod((dir_ + "/spool/tmp").c_str(), 01777);
    writeFile(dir_ + "/cups-files.conf",
              "ServerRoot " + dir_ + "\nRequestRoot " + dir_ + "/spool\nCacheDir " + dir_ +
                  "/cache\nStateDir " + dir_ + "/state\nTempDir " + dir_ +
                  "/spool/tmp\nAccessLog " + dir_ + "/log/access_log\nErrorLog " + dir_ +
                  "/log/error_log\nPageLog " + dir_ + "/log/page_log\nPrintcap " + dir_ +
                  "/printcap\nFileDevice Yes\n" + (geteuid() == 0 ? "SystemGroup root\n" : ""));
    // The server listens only on the socket path, with no authentication and every location
    // allowed, so lpadmin runs without credentials.
    writeFile(dir_ + "/cupsd.conf", "Listen " + socket_ +
                                        "\nLogLevel info\nBrowsing Off\nWebInterface No\n"
                                        "DefaultAuthType None\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n"
                                        "</Location>\n<Policy default>\n  <Limit All>\n"
                                        "    Order deny,allow\n  </Limit>\n</Policy>\n");
    writeFile(dir_ + "/client.conf", "ServerName " + socket_ + "\n");

    // In the child, stdin and stdout go to /dev/null, and stderr goes to log/cupsd.out, or to
    // /dev/null if that cannot be opened. -f keeps cupsd in the foreground, so pid_ is the daemon
    // itself and waitpid sees it exit. 127 marks a failed exec.
    pid_ = fork();
    if (pid_ == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        int err = open((dir_ + "/log/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err >= 0 ? err : null, 2);
        execl(kCupsd, kCupsd, "-f", "-c", (dir_ + "/cupsd.conf").c_str(), "-s",
              (dir_ + "/cups-files.conf").c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }
    if (pid_ < 0) {
        whyNot_ = std::string("cannot start cupsd: ") + std::strerror(errno);
        return false;
    }
    // Polls 200 times at 50 ms, about 10 s. An early exit is reported with both logs. Readiness
    // needs the socket file and lpstat -r saying "is running". On timeout the daemon is stopped so
    // none is left behind.
    for (int i = 0; i < 200; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            whyNot_ = "cupsd stopped at once: " + readFile(dir_ + "/log/cupsd.out") +
                      readFile(dir_ + "/log/error_log");
            return false;
        }
        std::string out;
        if (access(socket_.c_str(), F_OK) == 0 && run({"lpstat", "-r"}, &out) &&
            out.find("is running") != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    whyNot_ = "cupsd did not answer within 10 seconds: " + log();
    stop();
    return false;
}

// paused_ is set only if SIGSTOP was delivered, so resume sends SIGCONT only to a process it
// stopped.
void CupsServer::pause() {
    if (pid_ > 0 && kill(pid_, SIGSTOP) == 0) paused_ = true;
}

void CupsServer::resume() {
    if (pid_ > 0 && paused_) kill(pid_, SIGCONT);
    paused_ = false;
}

// A stopped process cannot act on SIGTERM, so it is resumed first. stop waits up to 100 x 50 ms,
// then sends SIGKILL and reaps the process with a blocking wait.
void CupsServer::stop() {
    if (pid_ <= 0) return;
    resume();
    kill(pid_, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// cupsSetServer(nullptr) drops libcups's cached server name, so the next call reads CUPS_SERVER
// again.
void CupsServer::useInThisProcess() const {
    setenv("CUPS_SERVER", socket_.c_str(), 1);
    // client.conf and the system's lpoptions come from here, not from
    // /etc/cups.
    setenv("CUPS_SERVERROOT", dir_.c_str(), 1);
    cupsSetServer(nullptr);
}

// Points libcups at whatever socket the caller gives, for example one where nothing listens.
void CupsServer::useNoServer(const std::string &deadSocket) {
    setenv("CUPS_SERVER", deadSocket.c_str(), 1);
    cupsSetServer(nullptr);
}

// HOME is the scratch directory, so per-user CUPS files come from there. Output and errors are
// merged. After 20 s the process is killed and false returned without output. Success needs a
// normal exit with code 0. command must not be empty, since front() is read.
bool CupsServer::run(const std::vector<std::string> &command, std::string *output) const {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), QString::fromStdString(socket_));
    env.insert(QStringLiteral("CUPS_SERVERROOT"), QString::fromStdString(dir_));
    env.insert(QStringLiteral("HOME"), QString::fromStdString(dir_));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args;
    for (std::size_t i = 1; i < command.size(); ++i)
        args.append(QString::fromStdString(command[i]));
    process.start(QString::fromStdString(command.front()), args);
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    if (output) *output = process.readAll().toStdString();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

std::string CupsServer::testPpd() {
    return std::string(RULIVANE_SOURCE_DIR) + "/tests/data/rulivane-test-printer.ppd";
}

bool CupsServer::addPrinter(const std::string &name, const std::string &description,
                            const std::string &outputFile, bool makeDefault, std::string ppd) {
    if (ppd.empty()) ppd = testPpd();
    if (!run({"lpadmin", "-p", name, "-E", "-v", "file://" + outputFile, "-P", ppd, "-D",
              description}))
        return false;
    return !makeDefault || run({"lpadmin", "-d", name});
}

// Succeeds once lpstat lists no unfinished jobs, and a failed lpstat counts as not done. Each
// round adds 50 ms however long lpstat took, so the real wait can exceed timeoutMs.
bool CupsServer::waitForJobs(int timeoutMs) const {
    for (int waited = 0; waited <= timeoutMs; waited += 50) {
        std::string out;
        if (run({"lpstat", "-W", "not-completed", "-o"}, &out) && out.empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Asks for all jobs, completed ones included. In the answer, unnamed attributes separate one job's
// group from the next, and each separator closes the current map. Only job-group attributes are
// kept, each as text of at most 1023 characters. A failed connection gives an empty list. The list
// is sorted by numeric job-id, with a missing id counting as 0.
std::vector<CupsServer::Attributes> CupsServer::jobs() const {
    std::vector<Attributes> list;
    http_t *http = httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                10000, nullptr);
    if (!http) return list;
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 "ipp://localhost/");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "all");
    ipp_t *answer = cupsDoRequest(http, request, "/");
    Attributes job;
    for (ipp_attribute_t *a = answer ? ippFirstAttribute(answer) : nullptr; a;
         a = ippNextAttribute(answer)) {
        if (!ippGetName(a)) {
            // Between the groups of two jobs.
            if (!job.empty()) list.push_back(std::move(job));
            job.clear();
            continue;
        }
        if (ippGetGroupTag(a) != IPP_TAG_JOB) continue;
        char text[1024];
        ippAttributeString(a, text, sizeof text);
        job[ippGetName(a)] = text;
    }
    if (!job.empty()) list.push_back(std::move(job));
    ippDelete(answer);
    httpClose(http);
    std::sort(list.begin(), list.end(), [](const Attributes &a, const Attributes &b) {
        return std::atoi(a.count("job-id") ? a.at("job-id").c_str() : "0") <
               std::atoi(b.count("job-id") ? b.at("job-id").c_str() : "0");
    });
    return list;
}

// Only cupsd's error_log. The early output captured in cupsd.out is read only by start.
std::string CupsServer::log() const {
    return readFile(dir_ + "/log/error_log");
}
