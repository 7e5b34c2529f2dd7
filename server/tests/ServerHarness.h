#pragma once
// Runs the real server program (and a throwaway PostgreSQL) for the process tests.
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace httplib {
class SSLClient;
}

namespace server::test {

// A folder under /tmp, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

struct CommandResult {
    int exitCode = -1;
    std::string out;
};
// Runs a program (no shell) to its end; stdout and stderr together.
CommandResult RunProgram(const std::vector<std::string>& argv);
CommandResult RunServerCommand(const std::vector<std::string>& args);
// What starts a program of this build: nothing natively, the emulator in a cross build.
std::vector<std::string> ProgramLauncher();

// One throwaway cluster per test process, started on first use and stopped at exit. Each
// caller gets a database of its own.
std::string FreshPostgresUrl();

enum class Backend { Sqlite, Postgres };
std::string BackendName(Backend b);

struct Reply {
    int status = 0;  // 0: no answer (connection failed)
    std::string body;
    std::map<std::string, std::string> headers;
    nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
};

// The server program with its certificates, token key and settings, on a free loopback port.
class ServerProcess {
public:
    struct Options {
        Options(std::string url, std::string toml = "", bool plain = false)
            : storageUrl(std::move(url)), configToml(std::move(toml)), plainHttp(plain) {}
        std::string storageUrl;
        std::string configToml;  // written to a file and given with --config
        bool plainHttp = false;
        // When set, stdout goes there (a FIFO, say) and only stderr to the log; the port is
        // then chosen here and the server is ready once it accepts.
        std::string stdoutPath;
        // The operator's own certificate instead of dev-cert's (ca: what clients trust).
        std::string tlsCert, tlsKey, caFile;
    };

    ServerProcess(const TempDir& dir, const RsaKey& tokenKey, Options options);
    ~ServerProcess();  // SIGKILL if still running

    void Start();     // waits until it listens
    int Terminate();  // SIGTERM; the exit code
    // SIGTERM, then SIGKILL if it has not ended within `seconds`: the exit code, or -1 when
    // it had to be killed.
    int TerminateWithin(double seconds);
    void Kill();  // SIGKILL
    void Signal(int sig);
    bool Running();

    int Port() const { return port_; }
    const std::string& CaFile() const { return ca_; }
    std::string Log() const;

    // A new client each call: it owns its own connection.
    std::unique_ptr<httplib::SSLClient> Client() const;
    Reply Post(const std::string& body, const std::string& token = "") const;
    Reply Post(httplib::SSLClient& client, const std::string& body,
               const std::string& token = "") const;
    Reply Get(const std::string& path) const;
    Reply Get(httplib::SSLClient& client, const std::string& path) const;
    const std::string& TokenPublicKeyFile() const { return tokenPub_; }

private:
    const TempDir& dir_;
    Options options_;
    std::string ca_, cert_, key_, tokenPub_, logFile_;
    pid_t pid_ = -1;
    int port_ = 0;
    int starts_ = 0;
};

// Request bodies the game sends.
std::string LoadBody(const std::string& account);
std::string SaveBody(const std::string& account, const std::string& data);

}  // namespace server::test
