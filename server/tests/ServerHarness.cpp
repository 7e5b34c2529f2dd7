/*
 * Starts a server binary as a child process, and one shared PostgreSQL cluster, so that tests can
 * drive them from outside. Spawn and WaitExit carry everything: RunIn joins them for commands that
 * run to their end, while ServerProcess keeps the pid and talks to the child through signals, HTTP
 * and its log file. Start has to succeed before a request can be sent, because it settles the
 * port. A positive pid_ marks a child that is still to be reaped, and the methods that reap one
 * through Terminate or Kill set it back to -1. The cluster is built on the first request for a
 * database and lives until the test process exits.
 */
#include "ServerHarness.h"

#include <fcntl.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace server::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
    // mkdtemp overwrites the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/ccsrv-XXXXXX";
    if (!mkdtemp(tmpl)) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

namespace {

// A file that cannot be opened reads as "", which lets Start poll the log before the child has
// created it.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// fork + exec with stdout/stderr to `outFile` (stdout to `stdoutFile` if given), in `cwd`.
pid_t Spawn(const std::vector<std::string>& args, const std::string& outFile,
            const std::string& cwd = "", const std::string& stdoutFile = "") {
    // Built before the fork, so the child has nothing to allocate between fork and exec. The
    // pointers refer to the strings in args, which must stay unchanged until execv.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Both descriptors share one open file in append mode, so stdout and stderr interleave in
        // the order they are written.
        int fd = open(outFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        if (!stdoutFile.empty()) {
            // There is no O_CREAT, so the target must already exist; if it cannot be opened,
            // stdout stays in outFile. Opening a FIFO blocks until it has a reader, which holds up
            // only the child.
            int out = open(stdoutFile.c_str(), O_WRONLY | O_APPEND);
            if (out >= 0) {
                dup2(out, 1);
                close(out);
            }
        }
        // Reading stdin gives end of file at once instead of waiting on the terminal of the test
        // run.
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, 0);
        // _exit skips the atexit handlers copied from the parent; a plain exit here could run
        // StopCluster and stop the cluster the tests are still using.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        // The signal mask survives exec, so a signal blocked in the calling thread would stay
        // blocked in the new program, SIGTERM included.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // execv does not search PATH, so argv[0] must be a path; a relative one is resolved after
        // the chdir above. It returns only on failure, which the parent then sees as exit code
        // 127.
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Folds both kinds of ending into one number, as shells do: an exit code as it is, a signal as 128
// plus its number, so SIGKILL (9) gives 137. -1 means that waitpid itself failed.
int WaitExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

// Binding to port 0 makes the kernel pick an unused port, and getsockname reads it back. Nothing
// holds the port once the socket is closed, so another process may take it before the caller does.
int FreePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

CommandResult RunIn(const std::vector<std::string>& argv, const std::string& cwd) {
    // The output folder lives only for this call, so the file is read before returning.
    TempDir out;
    std::string file = out.File("out");
    pid_t pid = Spawn(argv, file, cwd);
    CommandResult r;
    r.exitCode = WaitExit(pid);
    r.out = ReadFile(file);
    return r;
}

// initdb refuses to run as root, so as root the cluster belongs to the postgres user.
class PostgresCluster {
public:
    PostgresCluster() {
        const std::string bin = "/usr/lib/postgresql/15/bin/";
        if (!fs::exists(bin + "initdb")) {
            throw std::runtime_error("PostgreSQL 15 is not installed (" + bin + "initdb)");
        }
        dir_ = std::make_unique<TempDir>();
        std::vector<std::string> as;
        if (geteuid() == 0) {
            passwd* pw = getpwnam("postgres");
            if (!pw) throw std::runtime_error("running as root but there is no postgres user");
            // mkdtemp makes the folder accessible to its owner only, so without this the postgres
            // user could not enter it.
            if (chown(dir_->Path().c_str(), pw->pw_uid, pw->pw_gid) != 0) {
                throw std::runtime_error("cannot hand the cluster folder to postgres");
            }
            as = {"/usr/sbin/runuser", "-u", "postgres", "--"};
        }
        auto cmd = [&](std::vector<std::string> tail) {
            std::vector<std::string> v = as;
            v.insert(v.end(), tail.begin(), tail.end());
            return v;
        };
        data_ = dir_->File("data");
        // Trust authentication with the superuser postgres is what lets Url do without a password.
        // Skipping the sync saves time, as the data need not survive a crash.
        auto init = RunIn(cmd({bin + "initdb", "-D", data_, "-A", "trust", "-U", "postgres", "-E",
                               "UTF8", "--no-sync"}),
                          dir_->Path());
        if (init.exitCode != 0) throw std::runtime_error("initdb failed: " + init.out);
        // The port may be taken between FreePort and the start, so each attempt asks for a new
        // one.
        for (int attempt = 0; attempt < 5; ++attempt) {
            port_ = FreePort();
            // With -w, pg_ctl returns only when the server is ready or 60 seconds have passed. The
            // socket goes into the cluster's own folder, so the system's default socket folder is
            // not needed.
            auto start = RunIn(
                cmd({bin + "pg_ctl", "-D", data_, "-l", dir_->File("log"), "-w", "-t", "60", "-o",
                     "-p " + std::to_string(port_) + " -k " + dir_->Path() +
                         " -c listen_addresses=127.0.0.1",
                     "start"}),
                dir_->Path());
            if (start.exitCode == 0) {
                // Fast mode disconnects clients that are still connected instead of waiting for
                // them to leave.
                stop_ = cmd({bin + "pg_ctl", "-D", data_, "-m", "fast", "-w", "stop"});
                return;
            }
        }
        throw std::runtime_error("pg_ctl start failed: " + ReadFile(dir_->File("log")));
    }
    ~PostgresCluster() {
        // The destructor body runs before the members are destroyed, so the server stops while its
        // data folder still exists.
        if (!stop_.empty()) RunIn(stop_, dir_->Path());
    }

    // The pid and a counter make the name unique: process 1234 gets cc_1234_1, then cc_1234_2. The
    // counter is a plain int, so calls must be serialised, which FreshPostgresUrl does with its
    // mutex.
    std::string NewDatabase() {
        std::string name = "cc_" + std::to_string(getpid()) + "_" + std::to_string(++count_);
        std::string admin = Url("postgres");
        PGconn* c = PQconnectdb(admin.c_str());
        PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());
        bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        // The message belongs to the connection, so it is copied before PQfinish frees it. A
        // failed connection ends in the same exception as a failed statement.
        std::string err = PQerrorMessage(c);
        PQclear(r);
        PQfinish(c);
        if (!ok) throw std::runtime_error("CREATE DATABASE failed: " + err);
        return Url(name);
    }

private:
    std::string Url(const std::string& db) const {
        return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + db;
    }
    std::unique_ptr<TempDir> dir_;
    std::string data_;
    std::vector<std::string> stop_;
    int port_ = 0;
    int count_ = 0;
};

std::mutex gClusterMutex;
std::unique_ptr<PostgresCluster> gCluster;  // the one per test process; stopped at exit

void StopCluster() {
    gCluster.reset();
}

}  // namespace

// The program under test; COMBOCLIMB_TEST_SERVER runs these tests against another build (an
// older one, to see a test fail before its fix).
std::string ServerBinary() {
    // A variable that is set but empty counts as not set.
    const char* other = std::getenv("COMBOCLIMB_TEST_SERVER");
    return other && *other ? other : SERVER_BINARY;
}

// In a cross build the emulator the tests run under (its words separated by '|'), since the
// kernel cannot start the program itself.
std::vector<std::string> ProgramLauncher() {
    std::vector<std::string> argv;
    std::string_view launcher = SERVER_LAUNCHER;
    // "a|b" gives "a" and drops two characters, then finds no bar, takes "b" and drops the rest.
    // An empty launcher gives no words, so the program itself becomes argv[0].
    while (!launcher.empty()) {
        size_t bar = launcher.find('|');
        argv.emplace_back(launcher.substr(0, bar));
        launcher.remove_prefix(bar == std::string_view::npos ? launcher.size() : bar + 1);
    }
    return argv;
}

namespace {
// The command line start of the program.
std::vector<std::string> ServerCommand() {
    std::vector<std::string> argv = ProgramLauncher();
    argv.push_back(ServerBinary());
    return argv;
}
}  // namespace

CommandResult RunProgram(const std::vector<std::string>& argv) {
    return RunIn(argv, "");
}

CommandResult RunServerCommand(const std::vector<std::string>& args) {
    std::vector<std::string> argv = ServerCommand();
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
}

std::string FreshPostgresUrl() {
    std::lock_guard lock(gClusterMutex);
    // If the constructor throws, gCluster stays null and the next call tries again. The exit
    // handler is registered only after a success, so once.
    if (!gCluster) {
        gCluster = std::make_unique<PostgresCluster>();
        std::atexit(StopCluster);
    }
    return gCluster->NewDatabase();
}

std::string BackendName(Backend b) {
    return b == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// Only a reference to dir is kept, so the folder must outlive this object.
ServerProcess::ServerProcess(const TempDir& dir, const RsaKey& tokenKey, Options options)
    : dir_(dir), options_(std::move(options)) {
    // A client writing to a server that was just killed must see an error, not die of it.
    signal(SIGPIPE, SIG_IGN);
    std::string certs = dir_.File("certs");
    // Certificates are made once per folder, so a second server on the same folder presents the
    // same ones.
    if (!fs::exists(certs + "/ca.crt")) {
        auto r = RunServerCommand({"dev-cert", certs});
        if (r.exitCode != 0) throw std::runtime_error("dev-cert failed: " + r.out);
    }
    ca_ = options_.caFile.empty() ? certs + "/ca.crt" : options_.caFile;
    cert_ = options_.tlsCert.empty() ? certs + "/server.crt" : options_.tlsCert;
    key_ = options_.tlsKey.empty() ? certs + "/server.key" : options_.tlsKey;
    tokenPub_ = dir_.File("token.pub");
    // The temporary stream closes at the end of the statement, so the key is fully written before
    // a server reads it.
    std::ofstream(tokenPub_) << tokenKey.PublicPem();
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) Kill();
}

void ServerProcess::Start() {
    // A new log for each start keeps the wait below from finding the "listening" line of an
    // earlier run.
    logFile_ = dir_.File("server-" + std::to_string(++starts_) + ".log");
    bool ownStdout = !options_.stdoutPath.empty();
    // With stdout sent elsewhere the log cannot be relied on to report the port, so it is chosen
    // here and probed by connecting. Otherwise port 0 is passed and the real one is read from the
    // log.
    if (ownStdout) port_ = FreePort();
    std::vector<std::string> args = ServerCommand();
    args.insert(args.end(),
                {"serve", "--listen", "127.0.0.1:" + std::to_string(ownStdout ? port_ : 0),
                 "--storage", options_.storageUrl, "--token-public-key", tokenPub_});
    if (options_.plainHttp) {
        args.push_back("--plain-http");
    } else {
        args.insert(args.end(), {"--tls-cert", cert_, "--tls-key", key_});
    }
    if (!options_.configToml.empty()) {
        std::string config = dir_.File("server.toml");
        std::ofstream(config) << options_.configToml;
        args.insert(args.end(), {"--config", config});
    }
    pid_ = Spawn(args, logFile_, "", options_.stdoutPath);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (ownStdout) {
            int fd = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(static_cast<uint16_t>(port_));
            bool up = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            close(fd);
            if (up) return;
        }
        std::istringstream log(ReadFile(logFile_));
        for (std::string line; std::getline(log, line);) {
            // Parsing without exceptions turns plain text or a half-written last line into a
            // non-object that is skipped; the whole log is read again on the next round.
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.value("event", "") == "listening") {
                port_ = j["port"].get<int>();
                return;
            }
        }
        int status = 0;
        // Notices a child that died early instead of waiting out the 60 seconds. It has been
        // reaped here, so pid_ is cleared to keep the destructor from signalling a pid that may be
        // reused.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            throw std::runtime_error("server exited at start: " + ReadFile(logFile_));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("server did not start listening: " + ReadFile(logFile_));
}

int ServerProcess::Terminate() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int code = WaitExit(pid_);
    pid_ = -1;
    return code;
}

int ServerProcess::TerminateWithin(double seconds) {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            // The same 128 plus signal number as in WaitExit.
            return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
    return -1;
}

void ServerProcess::Signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
}

void ServerProcess::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Waiting reaps the child, so it is really gone when this returns and Start can follow.
    WaitExit(pid_);
    pid_ = -1;
}

bool ServerProcess::Running() {
    // With WNOHANG, waitpid returns 0 only while the child is still running; one that has ended is
    // reaped here and its status dropped.
    return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0;
}

std::string ServerProcess::Log() const {
    return ReadFile(logFile_);
}

std::unique_ptr<httplib::SSLClient> ServerProcess::Client() const {
    auto c = std::make_unique<httplib::SSLClient>("127.0.0.1", port_);
    // Verification is on, so a request fails unless the server's certificate chains to this CA.
    c->set_ca_cert_path(ca_.c_str());
    c->enable_server_certificate_verification(true);
    c->set_connection_timeout(10, 0);
    c->set_read_timeout(30, 0);
    c->set_write_timeout(30, 0);
    c->set_keep_alive(true);
    return c;
}

namespace {
Reply ToReply(const httplib::Result& r) {
    Reply out;
    // A failed request keeps the default status 0, which no HTTP answer has.
    if (!r) return out;
    out.status = r->status;
    out.body = r->body;
    // When a header is repeated, the last value wins.
    for (const auto& [k, v] : r->headers) out.headers[k] = v;
    return out;
}
}  // namespace

Reply ServerProcess::Post(httplib::SSLClient& client, const std::string& body,
                          const std::string& token) const {
    httplib::Headers headers;
    // An empty token sends no Authorization header at all, rather than an empty one.
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return ToReply(client.Post("/", headers, body, "application/x-www-form-urlencoded"));
}

Reply ServerProcess::Post(const std::string& body, const std::string& token) const {
    // Client speaks only TLS, so plain HTTP needs a client of its own here.
    if (options_.plainHttp) {
        httplib::Client c("127.0.0.1", port_);
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        return ToReply(c.Post("/", headers, body, "application/x-www-form-urlencoded"));
    }
    auto c = Client();
    return Post(*c, body, token);
}

Reply ServerProcess::Get(const std::string& path) const {
    auto c = Client();
    return Get(*c, path);
}

Reply ServerProcess::Get(httplib::SSLClient& client, const std::string& path) const {
    return ToReply(client.Get(path.c_str()));
}

std::string LoadBody(const std::string& account) {
    // ordered_json keeps insertion order; the ordinary json type sorts its keys and would put
    // "param" before "service".
    nlohmann::ordered_json j;
    j["service"] = "LoadByGooglePlay";
    j["param"]["googleplayid"] = account;
    return j.dump();
}

std::string SaveBody(const std::string& account, const std::string& data) {
    nlohmann::ordered_json j;
    j["service"] = "SaveByGooglePlay";
    j["param"]["googleplayid"] = account;
    // The record travels as a JSON string, so dump escapes any quotes inside it.
    j["param"]["data"] = data;
    return j.dump();
}

}  // namespace server::test
