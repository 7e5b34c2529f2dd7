// comboclimb-server: the save server of Combo Climb and its operator's commands.
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "AdminCommands.h"
#include "BoardAdmin.h"
#include "BoardService.h"
#include "DevCert.h"
#include "HttpFrontend.h"
#include "JwtVerifier.h"
#include "LogQueue.h"
#include "SaveService.h"
#include "Settings.h"
#include "Storage.h"
#include "VerifierProcess.h"

namespace {

using namespace server;

// Set-up runs in dependency order, and shutdown is a handshake between this thread, which sits in
// frontend.Run(), and the stopper thread, which waits for signals. Returns 0 after an orderly
// stop. An exception from Validate or from opening the storage goes up to main, which prints it
// and exits with 2.
int Serve(ServerSettings settings) {
    Validate(settings);
    // Free memory at the top of a thread's heap is kept up to this much instead of being
    // handed back at once: SQLite's writer allocates and frees tens of kilobytes per insert,
    // and giving them back each time made every save pay for growing the heap again.
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
    JwtVerifier tokens(settings.tokenAudience);
    for (const auto& file : settings.tokenPublicKeys) tokens.AddPublicKeyFile(file);

    // SIGTERM/SIGINT (stop) and SIGHUP (read the token keys again) are taken by one thread
    // with sigwait, so they must be blocked before any other thread (the storage's, the HTTP
    // pool's) exists.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    // New threads inherit the signal mask of the thread that creates them, so blocking here covers
    // those started below. A signal that arrives before the stopper runs stays pending until
    // sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // By default, writing to a socket or pipe whose reader has gone kills the process. With the
    // signal ignored the write fails with an error instead.
    signal(SIGPIPE, SIG_IGN);

    // Everything the server says on stdout goes through the queue: a reader that stops
    // reading must not stop the server, nor its shutdown.
    LogQueue out(STDOUT_FILENO, settings.limits.logQueueLines);
    // dump() without an indent puts the object on one line and escapes line breaks inside strings,
    // so one event is one line of output.
    auto Event = [&out](const nlohmann::json& j) { out.Write(j.dump()); };

    auto storage =
        OpenStorage(settings.storage, settings.limits.storagePoolSize,
                    settings.limits.walCheckpointBytes, settings.limits.recordCacheEntries);
    // The clock is passed in as a function that gives seconds since the epoch with their fraction,
    // so half a second past 1000 is 1000.5.
    SaveService service(*storage, tokens, settings.limits, [] {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    });
    // The shared boards, when the operator gave a verifier.
    std::unique_ptr<BoardStore> boardStore;
    // Declared after boardStore, which it refers to, so that it is destroyed first if set-up
    // throws. Both pointers stay null when the boards are switched off.
    std::unique_ptr<BoardService> boards;
    if (settings.board.Enabled()) {
        const BoardSettings& b = settings.board;
        boardStore =
            std::make_unique<BoardStore>(settings.storage, settings.limits.storagePoolSize);
        // Boards ask the save service which account a request may act for, so both apply the same
        // token rule. The callback holds a reference to service, which is declared earlier and
        // therefore outlives boards.
        boards = std::make_unique<BoardService>(
            b, *boardStore,
            std::make_unique<VerifierProcess>(
                VerifierProcess::Options{b.verifier, b.verifierSeconds, b.verifierMemoryMb}),
            [&service](const nlohmann::json& param, std::string_view auth) {
                return service.AuthorizedAccount(param, auth);
            },
            [] {
                using namespace std::chrono;
                return duration<double>(system_clock::now().time_since_epoch()).count();
            });
        // The service gets a plain pointer while ownership stays here, so boards may be destroyed
        // only when no request can reach the service any more.
        service.UseBoards(boards.get());
    }
    HttpFrontend frontend(settings, service, *storage, out);
    int port = frontend.Bind();

    // finishMutex guards finished, which tells the stopper that Run has returned. The condition
    // variable cuts the grace period short as soon as that happens.
    std::mutex finishMutex;
    std::condition_variable finishedChanged;
    bool finished = false;
    const auto grace = std::chrono::seconds(settings.limits.stopGraceSeconds);
    // Loops over reloads until a stop signal comes, then stops the frontend and watches the grace
    // period. It captures locals of Serve by reference, so it must be joined before they go away.
    std::thread stopper([&] {
        int sig = 0;
        for (;;) {
            sigwait(&stopSignals, &sig);
            if (sig != SIGHUP) break;
            // The platform rotates its signing keys: the files were replaced in place.
            try {
                // An exception that left the thread function would terminate the whole process, so
                // a failed reload is caught and reported, and the loop goes back to waiting for
                // signals.
                tokens.ReplaceKeyFiles(settings.tokenPublicKeys);
                Event({{"event", "token_keys_reloaded"}, {"token_keys", tokens.KeyCount()}});
            } catch (const std::exception& e) {
                Event({{"event", "token_keys_reload_failed"},
                       {"detail", e.what()},
                       {"token_keys", tokens.KeyCount()}});
            }
        }
        std::unique_lock lock(finishMutex);
        // The server ended on its own and the signal came from the kill below: there is nothing to
        // stop, and no "stopping" event is written.
        if (finished) return;
        // SIGHUP never leaves the loop, so whatever is not SIGTERM here is SIGINT.
        Event({{"event", "stopping"}, {"signal", sig == SIGTERM ? "SIGTERM" : "SIGINT"}});
        // finishMutex is still held, so the main thread cannot set finished until wait_for
        // releases the lock. The notification therefore cannot slip in between the check above and
        // the wait.
        frontend.Stop();
        // The requests in flight get the grace period; past it the process ends anyway.
        // Nothing answered is lost: every answered save was committed before its answer.
        if (!finishedChanged.wait_for(lock, grace, [&] { return finished; })) {
            Event({{"event", "stop_grace_exceeded"},
                   {"grace_seconds", settings.limits.stopGraceSeconds}});
            out.Close(200);
            // Ends the process without running destructors, which could wait for the very requests
            // that overran the grace period. The exit code 1 tells this apart from an orderly
            // stop, which gives 0.
            std::_Exit(1);
        }
    });

    // Written after Bind, so a reader that sees this event can connect, and the port is the one
    // Bind returned. The storage URL goes through RedactUrl because a database URL can carry a
    // password.
    Event({{"event", "listening"},
           {"host", ParseListen(settings.listen).host},
           {"port", port},
           {"tls", !settings.plainHttp},
           {"storage", RedactUrl(settings.storage)},
           {"token_keys", tokens.KeyCount()},
           {"boards", settings.board.Enabled()}});
    frontend.Run();  // returns once every request in flight has been answered
    // Run has returned, so no request still uses the plain pointer given to the service.
    boards.reset();
    {
        std::lock_guard lock(finishMutex);
        // Set under the mutex so that the stopper either sees it in its check or is woken from its
        // wait. Without the lock it could test the flag, miss the notification and sit out the
        // whole grace period.
        finished = true;
    }
    finishedChanged.notify_all();
    // If the stopper has already taken a stop signal, this one just stays pending: it is blocked,
    // so it does not kill the process.
    kill(getpid(), SIGTERM);  // wakes the stopper if the server ended on its own
    stopper.join();
    // Closed before the "stopped" event, so that the event also means the storage has been let go.
    // The log queue closes last because the event still has to pass through it.
    storage.reset();
    Event({{"event", "stopped"}});
    out.Close(1000);
    return 0;
}

// --storage, or COMBOCLIMB_STORAGE.
std::string AdminStorageUrl(const std::string& url) {
    // The option wins, and the environment is read only when the option is empty. With neither,
    // the exception ends in main as exit code 2.
    std::string u = url;
    if (u.empty()) {
        ServerSettings s;
        ApplyEnvironment(s);
        u = s.storage;
    }
    if (u.empty()) throw std::runtime_error("--storage URL is required");
    return u;
}

std::unique_ptr<Storage> AdminStorage(const std::string& url) {
    return OpenStorage(AdminStorageUrl(url), 1);
}

std::unique_ptr<BoardStore> AdminBoards(const std::string& url) {
    return std::make_unique<BoardStore>(AdminStorageUrl(url), 1);
}

}  // namespace

// Parses the command line, then runs the one chosen command and returns its exit code. Exceptions
// become a message on stderr and code 2.
int main(int argc, char** argv) {
    CLI::App app{"Combo Climb save server"};
    // Exactly one subcommand is required, here and in each group below, so at most one branch of
    // the chain after parsing applies.
    app.require_subcommand(1);

    // serve
    auto* serve = app.add_subcommand("serve", "serve the game's save services over HTTPS");
    // An empty string or list means the option was not given, which is how the serve branch knows
    // to leave a setting alone.
    std::string listen, storageUrl, tlsCert, tlsKey, config;
    std::vector<std::string> keys;
    bool plainHttp = false;
    serve->add_option("--listen", listen, "HOST:PORT to listen on");
    serve->add_option("--storage", storageUrl, "sqlite:///absolute/path.db or postgresql://...");
    serve->add_option("--tls-cert", tlsCert, "PEM certificate (chain) file");
    serve->add_option("--tls-key", tlsKey, "PEM private key file");
    serve->add_option("--token-public-key", keys, "PEM RSA public key of the identity tokens")
        ->take_all();
    serve->add_option("--config", config, "TOML settings file")->check(CLI::ExistingFile);
    serve->add_flag("--plain-http", plainHttp, "serve without TLS (loopback addresses only)");
    std::string webRoot;
    serve->add_option("--web-root", webRoot, "folder of the browser game to serve on GET")
        ->check(CLI::ExistingDirectory);

    // dev-cert
    auto* devCert = app.add_subcommand("dev-cert", "write a local CA and a localhost certificate");
    std::string certDir;
    devCert->add_option("DIR", certDir, "folder for ca.crt, server.crt, server.key")->required();

    // shared set-vibe-length
    auto* shared = app.add_subcommand("shared", "the shared records");
    shared->require_subcommand(1);
    auto* setVibe = shared->add_subcommand("set-vibe-length", "set the shared vibration length");
    int32_t vibeMs = 0;
    // Shared by all the operator commands, as accountId is by several. That works because a single
    // run parses just one of them.
    std::string adminStorage;
    setVibe->add_option("MS", vibeMs, "vibration length in milliseconds")->required();
    setVibe->add_option("--storage", adminStorage, "storage URL");

    // account history|restore|export|delete
    auto* account = app.add_subcommand("account", "one player's records");
    account->require_subcommand(1);
    std::string accountId;
    int64_t version = 0;
    auto* history = account->add_subcommand("history", "list the last saved versions");
    auto* restore = account->add_subcommand("restore", "make version N the current record");
    auto* exportCmd = account->add_subcommand("export", "print the account as JSON");
    auto* deleteCmd = account->add_subcommand("delete", "delete the account and its history");
    // Positional arguments are filled in the order they are added, so N must come after ID:
    // "account restore ID N".
    for (auto* c : {history, restore, exportCmd, deleteCmd}) {
        c->add_option("ID", accountId, "account id (googleplayid)")->required();
        if (c == restore) c->add_option("N", version, "version number from history")->required();
        c->add_option("--storage", adminStorage, "storage URL");
    }

    // log list
    auto* log = app.add_subcommand("log", "the SlackLogger message log");
    log->require_subcommand(1);
    auto* logList = log->add_subcommand("list", "print the newest messages");
    int64_t logLimit = 100;
    logList->add_option("--limit", logLimit, "how many")->check(CLI::PositiveNumber);
    logList->add_option("--storage", adminStorage, "storage URL");

    // board show|remove|reverify
    auto* board = app.add_subcommand("board", "the shared boards");
    board->require_subcommand(1);
    auto* boardShow = board->add_subcommand("show", "print a board, best first");
    std::string boardName, boardPeriod, boardConfig, boardVerifier;
    int64_t boardLimit = 100;
    boardShow->add_option("BOARD", boardName, "all, week, day or daily")->required();
    boardShow->add_option("--limit", boardLimit, "how many")->check(CLI::PositiveNumber);
    boardShow->add_option("--period", boardPeriod, "2027-W01 (week) or 2027-01-01 (day)");
    auto* boardRemove = board->add_subcommand("remove", "take an account off every board");
    boardRemove->add_option("ID", accountId, "account id (googleplayid)")->required();
    auto* reverify = board->add_subcommand("reverify", "re-play every stored run");
    reverify->add_option("--verifier", boardVerifier, "the game's executable");
    reverify->add_option("--config", boardConfig, "TOML settings file ([board])")
        ->check(CLI::ExistingFile);
    for (auto* c : {boardShow, boardRemove, reverify}) {
        c->add_option("--storage", adminStorage, "storage URL");
    }

    // On a parse error or --help this macro prints the message and returns from main. The
    // variables bound above hold their values only from here on.
    CLI11_PARSE(app, argc, argv);

    try {
        if (*serve) {
            ServerSettings s;
            // Later sources override earlier ones: built-in defaults, the TOML file, the
            // environment, then the command line. Changing this order changes which value wins.
            if (!config.empty()) ApplyTomlFile(config, s);
            ApplyEnvironment(s);
            if (!listen.empty()) s.listen = listen;
            if (!storageUrl.empty()) s.storage = storageUrl;
            if (!tlsCert.empty()) s.tlsCert = tlsCert;
            if (!tlsKey.empty()) s.tlsKey = tlsKey;
            // Keys from the command line replace the configured list rather than adding to it: two
            // in the file and one here leave one.
            if (!keys.empty()) s.tokenPublicKeys = keys;
            // The flag can switch plain HTTP on but not off, so a true from the file or
            // environment stands without it.
            if (plainHttp) s.plainHttp = true;
            if (!webRoot.empty()) s.webRoot = webRoot;
            return Serve(s);
        }
        if (*devCert) {
            WriteDevCertificates(certDir);
            std::cout << "wrote " << certDir << "/ca.crt, server.crt, server.key\n";
            return 0;
        }
        // The temporary storage lives until the whole return expression is done, so the reference
        // stays valid during the call and the storage closes right after it.
        if (*setVibe) return SetVibeLength(*AdminStorage(adminStorage), vibeMs, std::cout);
        if (*history) return PrintHistory(*AdminStorage(adminStorage), accountId, std::cout);
        if (*restore) {
            return RestoreVersion(*AdminStorage(adminStorage), accountId, version, std::cout);
        }
        if (*exportCmd) return ExportAccount(*AdminStorage(adminStorage), accountId, std::cout);
        if (*deleteCmd) {
            // A deleted account leaves nothing behind, its board rows included.
            int code = DeleteAccount(*AdminStorage(adminStorage), accountId, std::cout);
            // Success in either place counts as success. If DeleteAccount gives 1 but board rows
            // were removed, the exit code is 0; if both fail, the code of DeleteAccount is
            // returned.
            if (RemoveFromBoards(*AdminBoards(adminStorage), accountId, std::cout) == 0) return 0;
            return code;
        }
        if (*logList) return PrintMessageLog(*AdminStorage(adminStorage), logLimit, std::cout);
        if (*boardShow) {
            // The boards take the time in whole milliseconds here, unlike the fractional seconds
            // of the clocks in Serve.
            auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
            return PrintBoard(*AdminBoards(adminStorage), boardName, boardPeriod, boardLimit, nowMs,
                              std::cout, std::cerr);
        }
        if (*boardRemove) return RemoveFromBoards(*AdminBoards(adminStorage), accountId, std::cout);
        if (*reverify) {
            // The file supplies the verifier and its limits, and --verifier overrides its path.
            // The storage URL comes from --storage or the environment, not from this file.
            ServerSettings s;
            if (!boardConfig.empty()) ApplyTomlFile(boardConfig, s);
            if (!boardVerifier.empty()) s.board.verifier = boardVerifier;
            if (s.board.verifier.empty()) throw std::runtime_error("--verifier PATH is required");
            auto store = AdminBoards(adminStorage);
            VerifierProcess verifier(VerifierProcess::Options{
                s.board.verifier, s.board.verifierSeconds, s.board.verifierMemoryMb});
            return ReverifyBoards(*store, verifier, s.board.maxFrames, std::cout);
        }
    } catch (const std::exception& e) {
        std::cerr << "comboclimb-server: " << e.what() << "\n";
        return 2;
    }
    // Each command above returns from its own branch. A new subcommand without a branch would end
    // here and exit with 0, having done nothing.
    return 0;
}
