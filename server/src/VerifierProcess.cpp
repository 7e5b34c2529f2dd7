#include "VerifierProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace server {
namespace {

constexpr size_t kMaxStdout = 64 * 1024;
constexpr size_t kMaxStderr = 4 * 1024;

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    Fd() = default;
    explicit Fd(int f) : fd(f) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { Reset(); }
    void Reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The child's environment: nothing of the server's (its settings, paths, secrets), only what
// a headless run needs and the sanitizers' options of a test build.
std::vector<std::string> ChildEnvironment(const std::string& home) {
    std::vector<std::string> env = {
        "PATH=/usr/bin:/bin",   "LC_ALL=C", "TZ=UTC", "HOME=" + home, "SDL_VIDEODRIVER=dummy",
        "SDL_AUDIODRIVER=dummy"};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
    }
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& words) {
    std::vector<char*> p;
    for (auto& w : words) p.push_back(w.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

VerifierProcess::VerifierProcess(Options options) : options_(std::move(options)) {
    std::string base =
        std::filesystem::temp_directory_path().string() + "/comboclimb-verify-XXXXXX";
    std::vector<char> tmpl(base.begin(), base.end());
    tmpl.push_back('\0');
    if (!mkdtemp(tmpl.data())) {
        throw std::runtime_error("cannot make a folder for the verifier's files in " + base);
    }
    folder_ = tmpl.data();  // mode 0700: only this user reads the replays
}

VerifierProcess::~VerifierProcess() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

Verification VerifierProcess::Verify(const std::string& replay, int64_t maxFrames) {
    auto started = std::chrono::steady_clock::now();
    auto failed = [&](std::string why) {
        Verification v;
        v.kind = Verification::Kind::Failed;
        v.detail = std::move(why);
        return v;
    };

    std::string file = folder_ + "/replay-XXXXXX";
    std::vector<char> path(file.begin(), file.end());
    path.push_back('\0');
    {
        Fd fd(mkstemp(path.data()));
        if (fd.fd < 0) return failed("cannot write the replay file");
        if (!WriteAll(fd.fd, replay)) {
            ::unlink(path.data());
            return failed("cannot write the replay file");
        }
    }
    struct Unlink {
        const char* p;
        ~Unlink() { ::unlink(p); }
    } unlinkFile{path.data()};

    int outPipe[2], errPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) return failed("pipe failed");
    Fd outRead(outPipe[0]), outWrite(outPipe[1]);
    if (pipe2(errPipe, O_CLOEXEC) != 0) return failed("pipe failed");
    Fd errRead(errPipe[0]), errWrite(errPipe[1]);

    // Everything the child needs is made before fork: after it, only async-signal-safe calls.
    std::vector<std::string> args = {options_.program, "--headless",   "--replay",
                                     path.data(),      "--max-frames", std::to_string(maxFrames)};
    std::vector<std::string> env = ChildEnvironment(folder_);
    std::vector<char*> argv = Pointers(args), envp = Pointers(env);
    rlimit cpu{static_cast<rlim_t>(options_.seconds + 1),
               static_cast<rlim_t>(options_.seconds + 2)};
    rlimit as{static_cast<rlim_t>(options_.memoryMb) << 20, static_cast<rlim_t>(options_.memoryMb)
                                                                << 20};
    rlimit none{0, 0};
    const char* program = options_.program.c_str();
    const char* folder = folder_.c_str();
    bool limitMemory = options_.memoryMb > 0;

    pid_t pid = fork();
    if (pid < 0) return failed("fork failed");
    if (pid == 0) {
        setpgid(0, 0);  // its own group, so a kill reaches anything it starts
        int in = ::open("/dev/null", O_RDONLY);
        if (in < 0 || dup2(in, 0) < 0 || dup2(outPipe[1], 1) < 0 || dup2(errPipe[1], 2) < 0) {
            _exit(127);
        }
        if (chdir(folder) != 0) _exit(127);
        setrlimit(RLIMIT_CPU, &cpu);
        if (limitMemory) setrlimit(RLIMIT_AS, &as);
        setrlimit(RLIMIT_CORE, &none);
        close_range(3, ~0U, 0);
        sigset_t all;
        sigemptyset(&all);
        sigprocmask(SIG_SETMASK, &all, nullptr);
        execve(program, argv.data(), envp.data());
        _exit(127);
    }
    outWrite.Reset();
    errWrite.Reset();

    std::string out, err;
    auto deadline = started + std::chrono::seconds(options_.seconds);
    bool timedOut = false;
    char buf[8192];
    while (outRead.fd >= 0 || errRead.fd >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd fds[2] = {{outRead.fd, POLLIN, 0}, {errRead.fd, POLLIN, 0}};
        int n = poll(fds, 2, static_cast<int>(std::min<long long>(left, 1000)));
        if (n < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            ssize_t got = ::read(fds[i].fd, buf, sizeof buf);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                (i == 0 ? outRead : errRead).Reset();
                continue;
            }
            // Beyond the caps the output is read and dropped, so the child never blocks.
            std::string& into = i == 0 ? out : err;
            size_t cap = i == 0 ? kMaxStdout : kMaxStderr;
            if (into.size() < cap) into.append(buf, std::min<size_t>(got, cap - into.size()));
        }
    }
    // Its output is closed; it may still be running (or have closed it on purpose).
    int status = 0;
    for (;;) {
        pid_t r = timedOut ? 0 : waitpid(pid, &status, WNOHANG);
        if (r == pid || (r < 0 && errno != EINTR)) break;
        if (timedOut || std::chrono::steady_clock::now() >= deadline) {
            timedOut = true;
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        usleep(2000);
    }
    // Whatever it left running in its group goes too.
    kill(-pid, SIGKILL);

    Verification v;
    if (timedOut || (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU))) {
        v.kind = Verification::Kind::TimedOut;
        v.detail = "no answer within " + std::to_string(options_.seconds) + " s";
    } else {
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        v = ReadVerifierAnswer(code, out, err);
    }
    v.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return v;
}

}  // namespace server
