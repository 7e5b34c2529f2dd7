// The save server's HTTP side: the bytes a client sends on one connection (request line,
// headers, body, maybe several requests), to the real front end on loopback (plain HTTP,
// memory storage, the fuzz token key). "$TOKEN" in the input stands for a valid token of the
// account "player-1". Every answer that comes back is a well-formed HTTP answer.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "HttpFrontend.h"
#include "SaveService.h"
#include "ServerKit.h"

namespace {

class Frontend {
public:
    Frontend() {
        settings_.listen = "127.0.0.1:0";
        settings_.plainHttp = true;
        settings_.limits.readTimeoutSeconds = 2;
        settings_.limits.writeTimeoutSeconds = 2;
        settings_.limits.keepAliveSeconds = 1;
        settings_.limits.ioThreads = 1;
        settings_.limits.workerThreads = 2;
        service_ = std::make_unique<server::SaveService>(
            storage_, fuzz::Verifier(), settings_.limits, [] { return double(fuzz::kNow); });
        frontend_ = std::make_unique<server::HttpFrontend>(settings_, *service_, storage_, log_);
        port_ = frontend_->Bind();
        thread_ = std::thread([this] { frontend_->Run(); });
    }
    ~Frontend() {
        frontend_->Stop();
        thread_.join();
    }
    int Port() const { return port_; }

private:
    server::ServerSettings settings_;
    fuzz::MemoryStorage storage_;
    std::unique_ptr<server::SaveService> service_;
    // The request log is not what is fuzzed here.
    server::LogQueue log_{::open("/dev/null", O_WRONLY), 1024};
    std::unique_ptr<server::HttpFrontend> frontend_;
    int port_ = 0;
    std::thread thread_;
};

std::string Exchange(int port, const std::string& request) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        CC_FUZZ_CHECK(fd >= 0);
        // Closed with a reset, so that a long run does not use up the local ports in TIME_WAIT.
        linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            std::fprintf(stderr, "connect: %s\n", std::strerror(errno));
            ::close(fd);
            fd = -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    CC_FUZZ_CHECK(fd >= 0);
    for (size_t sent = 0; sent < request.size();) {
        ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
    }
    ::shutdown(fd, SHUT_WR);
    std::string answer;
    char buf[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) break;
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        answer.append(buf, size_t(n));
    }
    ::close(fd);
    return answer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Frontend frontend;
    std::string request(fuzz::Text(data, size));
    std::string token = fuzz::Key().TokenFor("player-1");
    for (size_t at; (at = request.find("$TOKEN")) != std::string::npos;) {
        request.replace(at, 6, token);
    }
    std::string answer = Exchange(frontend.Port(), request);
    if (answer.empty()) return 0;  // the connection may be closed without a word
    CC_FUZZ_CHECK(answer.rfind("HTTP/1.1 ", 0) == 0 && answer.size() >= 12);
    int status = std::atoi(answer.substr(9, 3).c_str());
    CC_FUZZ_CHECK(status >= 200 && status <= 599);
    CC_FUZZ_CHECK(answer.find("\r\n\r\n") != std::string::npos);
    CC_FUZZ_CHECK(answer.find(token) == std::string::npos);
    return 0;
}
