// The save server's answers as the game reads them: over a real loopback connection through
// the HTTP client and scServer into the cloud load (which logs them and fills the record),
// then the way the cloud load takes the record out of them. The
// first byte picks what the rest is:
//   '0'  the body of a "200 OK" answer;
//   '1'  the whole answer, status line and headers included, as the server writes it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "online/SaveData.h"
#include "online/Server.h"
#include "online/scServer.h"
#include "platform/OnlineSettings.h"
#include "runtime/Util.h"
#include "runtime/scCoroutine.h"

namespace {

// One listening socket for the whole run; each input is answered on one connection.
class RawServer {
public:
    RawServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        CC_FUZZ_CHECK(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        CC_FUZZ_CHECK(::listen(fd_, 16) == 0);
    }
    ~RawServer() { ::close(fd_); }
    int Port() const { return port_; }

    // Takes one connection, reads the request (headers and the announced body), writes the
    // answer and closes.
    void AnswerOnce(const std::string& answer) const {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) return;
        int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        std::string request;
        char buf[4096];
        size_t want = std::string::npos;
        while (request.size() < want) {
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 2000) <= 0) break;
            ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            request.append(buf, size_t(n));
            size_t end = request.find("\r\n\r\n");
            if (want == std::string::npos && end != std::string::npos) {
                size_t at = request.find("Content-Length: ");
                size_t length = at == std::string::npos ? 0 : std::stoul(request.substr(at + 16));
                want = end + 4 + length;
            }
        }
        for (size_t sent = 0; sent < answer.size();) {
            ssize_t n = ::send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += size_t(n);
        }
        ::shutdown(c, SHUT_WR);
        ::close(c);
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

const RawServer& LoopbackPeer() {
    static RawServer server;
    static const bool ready = [] {
        engine::SetLogToStderr(false);
        engine::PlayerPrefs::Use(std::make_shared<engine::PreferenceStore>());
        return true;
    }();
    (void)ready;
    // Checked on every input: the replay test runs other targets in between.
    std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
    if (platform::OnlineSettings::Current().saveServerUrl != url) {
        platform::OnlineSettings s;
        s.protectionPassword =
            std::string(platform::OnlineSettings::kProtectionPasswordLength, 'p');
        s.saveServerUrl = url;
        s.connectTimeoutSeconds = 2;
        s.requestTimeoutSeconds = 3;
        platform::OnlineSettings::Install(s);
    }
    return server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const RawServer& server = LoopbackPeer();
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string answer;
    if (data[0] == '0') {
        answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                 std::to_string(rest.size()) + "\r\nConnection: close\r\n\r\n" + rest;
    } else if (data[0] == '1') {
        answer = rest;
    } else {
        return 0;
    }

    std::thread peer([&] { server.AnswerOnce(answer); });
    // The cloud load itself: its Finished() logs the answer and fills the process-wide record.
    engine::LogCapture log;
    auto load = Server::LoadByGooglePlay::Start("player-1");
    const scServer::Send& send = load->req();
    // The tick the call was made in ends; the wait task ends in the first tick after the
    // exchange, and Finished() runs in that same tick.
    Vesk::scCoroutine::Instance()->Tick();
    while (!send.req().isFinished()) std::this_thread::sleep_for(std::chrono::microseconds(50));
    peer.join();
    Vesk::scCoroutine::Instance()->Tick();
    CC_FUZZ_CHECK(send.Wait()->IsFinished());
    CC_FUZZ_CHECK(!load->NotYet());
    // A log line shows an excerpt of an answer, never all of it.
    for (const auto& entry : log.Entries()) CC_FUZZ_CHECK(entry.text.size() <= 2048);

    auto raw = send.ResultRaw();
    auto result = send.Result();
    CC_FUZZ_CHECK(!result || raw);
    if (data[0] == '0') CC_FUZZ_CHECK(raw && *raw == rest);
    // The cloud load: {"message":{"data":<packed record>}}.
    if (result && result->contains("message") && (*result)["message"].is_object()) {
        const auto& message = (*result)["message"];
        if (message.contains("data") && message["data"].is_string()) {
            SaveData record;
            record.InsertDataFromUnzippedJson(
                Vesk::Util::UnzipString(message["data"].get<std::string>()));
            (void)record.TotalFieldInfoUnzippedJson();
        }
    }
    return 0;
}
