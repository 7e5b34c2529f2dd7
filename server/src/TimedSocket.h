#pragma once
#include <utility>  // Boost 1.74's asio uses std::exchange without including it

#include <boost/asio.hpp>
#include <chrono>

namespace server {

// A TCP socket with one timeout for its pending operations (expires_after / expires_never),
// which is what the connection code uses of beast::tcp_stream, without its per-operation
// timer. Plain HTTP uses it as it is; TlsStream puts TLS on top.
class TimedSocket {
public:
    using Socket = boost::asio::ip::tcp::socket;
    using executor_type = Socket::executor_type;
    using error_code = boost::system::error_code;

    explicit TimedSocket(Socket socket)
        : socket_(std::move(socket)), timer_(socket_.get_executor()) {}

    executor_type get_executor() { return socket_.get_executor(); }
    Socket& socket() { return socket_; }

    // Past `d`, the pending operations end with operation_aborted.
    template <class Rep, class Period>
    void expires_after(std::chrono::duration<Rep, Period> d) {
        timer_.expires_after(d);
        // The handler may run after this stream is gone (the wait is cancelled when the
        // timer is destroyed), so it looks at nothing but its error before using `this`.
        timer_.async_wait([this](error_code ec) {
            if (!ec) cancel();
        });
    }
    void expires_never() { timer_.cancel(); }
    void cancel() {
        error_code ignored;
        socket_.cancel(ignored);
    }
    void close() {
        timer_.cancel();
        error_code ignored;
        socket_.close(ignored);
    }

    template <class Buffers, class Handler>
    void async_read_some(const Buffers& buffers, Handler&& handler) {
        socket_.async_read_some(buffers, std::forward<Handler>(handler));
    }
    template <class Buffers, class Handler>
    void async_write_some(const Buffers& buffers, Handler&& handler) {
        socket_.async_write_some(buffers, std::forward<Handler>(handler));
    }

protected:
    Socket socket_;
    boost::asio::steady_timer timer_;
};

}  // namespace server
