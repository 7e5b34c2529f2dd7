// The smallest Boost.Beast server that answers like the save server: a fixed JSON object for
// every request, keep-alive, a few I/O threads. Usage: server-probe-beast PORT [THREADS]
#include <utility>  // Boost 1.74's asio uses std::exchange without including it

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// One connection, alternating between Read and Answer. Each pending operation's handler holds a
// shared_ptr to the session; when a handler starts no further operation, the last reference goes
// and the socket closes with it.
struct Session : std::enable_shared_from_this<Session> {
    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    http::request<http::string_body> req;
    http::response<http::string_body> res;

    explicit Session(tcp::socket s) : stream(std::move(s)) {}

    void Read() {
        // Clears the previous request's headers and body before the next parse. The buffer is
        // kept, as it may already hold bytes of the following request.
        req = {};
        http::async_read(stream, buffer, req,
                         [self = shared_from_this()](beast::error_code ec, size_t) {
                             if (!ec) self->Answer();
                         });
    }
    void Answer() {
        res = {http::status::ok, req.version()};
        res.set(http::field::content_type, "application/json");
        res.body() = R"({"message":{}})";
        res.keep_alive(req.keep_alive());
        // Sets Content-Length from the body, so it has to follow the body assignment.
        res.prepare_payload();
        http::async_write(stream, res, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (!ec && self->res.keep_alive()) self->Read();
        });
    }
};

void Accept(tcp::acceptor& a) {
    // A strand per connection keeps one session's handlers from running at once on several
    // threads.
    a.async_accept(asio::make_strand(a.get_executor()), [&a](beast::error_code ec, tcp::socket s) {
        if (!ec) {
            s.set_option(tcp::no_delay(true));
            std::make_shared<Session>(std::move(s))->Read();
        }
        Accept(a);
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    int threads = argc > 2 ? std::atoi(argv[2]) : 2;
    asio::io_context io(threads);
    tcp::acceptor a(
        io, {asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(std::atoi(argv[1]))});
    // Queued before run(), which would return at once with no work pending.
    Accept(a);
    std::vector<std::thread> extra;
    // Starts at 1 because the main thread also runs the loop: 2 threads means one extra.
    for (int i = 1; i < threads; ++i) extra.emplace_back([&io] { io.run(); });
    io.run();
    for (auto& t : extra) t.join();
}
