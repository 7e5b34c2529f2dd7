#pragma once
// A stand-in save server on loopback for the transport and service tests.
#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace onlinetest {

// A save server stand-in on 127.0.0.1 with a free port; what it answers is set per test.
class LoopbackServer {
public:
    struct Seen {
        std::string body, contentType, contentLength, authorization;
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        server_.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                seen_.push_back({req.body, req.get_header_value("Content-Type"),
                                 req.get_header_value("Content-Length"),
                                 req.get_header_value("Authorization")});
            }
            handler_(req, res);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The socket listens from the bind on; connections queue until the loop accepts them.
    }
    ~LoopbackServer() {
        Release();
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::vector<Seen> SeenRequests() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    // A handler may hold its answer until the test lets go (the time-out case).
    void HoldUntilReleased() {
        std::unique_lock lock(holdMutex_);
        holdCv_.wait(lock, [this] { return released_; });
    }
    void Release() {
        std::lock_guard lock(holdMutex_);
        released_ = true;
        holdCv_.notify_all();
    }

private:
    Handler handler_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
    std::mutex holdMutex_;
    std::condition_variable holdCv_;
    bool released_ = false;
};

// A port on which nothing listens: bound once, then closed.
inline int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t size = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    ::close(fd);  // never listened on: connections are refused
    return ntohs(addr.sin_port);
}

}  // namespace onlinetest
