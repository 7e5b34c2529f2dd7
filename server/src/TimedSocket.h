#pragma once
#include <utility>  // Boost 1.74's asio uses std::exchange without including it

#include <boost/asio.hpp>
#include <chrono>
#include <memory>

namespace server {

// A TCP socket with one deadline for its pending operations (expires_after / expires_never),
// which is what the connection code uses of beast::tcp_stream, without its per-operation
// timer. Plain HTTP uses it as it is; TlsStream puts TLS on top.
//
// A connection moves its deadline several times per request; re-arming a timer each time
// would cancel and queue a wait (and often reprogram the kernel's timer) per move. Instead
// the deadline is a plain value and the timer is only moved earlier: when it fires before
// the deadline it waits again for the deadline, so a busy connection wakes its timer about
// once per timeout, not once per request.
class TimedSocket {
public:
    using Socket = boost::asio::ip::tcp::socket;
    using executor_type = Socket::executor_type;
    using error_code = boost::system::error_code;
    using Clock = std::chrono::steady_clock;

    explicit TimedSocket(Socket socket)
        : socket_(std::move(socket)), timer_(socket_.get_executor()) {}
    TimedSocket(const TimedSocket&) = delete;
    TimedSocket& operator=(const TimedSocket&) = delete;

    executor_type get_executor() { return socket_.get_executor(); }
    Socket& socket() { return socket_; }

    // Past `d` from now, the pending operations end with operation_aborted.
    template <class Rep, class Period>
    void expires_after(std::chrono::duration<Rep, Period> d) {
        deadline_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(d);
        if (!armed_ || deadline_ < armedFor_) Arm();
    }
    void expires_never() { deadline_ = Clock::time_point::max(); }
    void cancel() {
        error_code ignored;
        socket_.cancel(ignored);
    }
    void close() {
        deadline_ = Clock::time_point::max();
        armed_ = false;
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
    void Arm() {
        armed_ = true;
        armedFor_ = deadline_;
        timer_.expires_at(deadline_);  // a wait still pending ends with operation_aborted
        // A wait that had already fired when this stream went away still runs its handler,
        // so the handler checks that the stream is there before using it.
        timer_.async_wait([this, alive = std::weak_ptr<const bool>(alive_)](error_code ec) {
            if (ec || alive.expired()) return;
            armed_ = false;
            if (Clock::now() >= deadline_) return cancel();
            if (deadline_ != Clock::time_point::max()) Arm();
        });
    }

    Socket socket_;
    boost::asio::steady_timer timer_;
    Clock::time_point deadline_ = Clock::time_point::max();
    Clock::time_point armedFor_{};  // when the timer fires, while armed_
    bool armed_ = false;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace server
