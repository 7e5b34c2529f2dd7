#pragma once
#include <openssl/err.h>
#include <openssl/ssl.h>

#include <boost/asio/ssl/error.hpp>
#include <string>

#include "TimedSocket.h"

namespace server {

// TLS over a TCP socket with OpenSSL reading and writing the socket itself, for Beast's HTTP
// reads and writes. Asio's own TLS stream keeps two 17 KiB record buffers per connection
// for its whole life; here OpenSSL's buffers are the only ones, and with
// SSL_MODE_RELEASE_BUFFERS they are given back whenever the connection is idle, so an idle
// connection costs a few kilobytes. Everything runs on the socket's (single-threaded) loop.
//
class TlsStream : public TimedSocket {
public:
    TlsStream(Socket socket, SSL_CTX* ctx) : TimedSocket(std::move(socket)), ssl_(SSL_new(ctx)) {
        error_code ignored;
        socket_.non_blocking(true, ignored);
        if (ssl_) {
            SSL_set_fd(ssl_, static_cast<int>(socket_.native_handle()));
            SSL_set_accept_state(ssl_);
        }
    }
    ~TlsStream() { SSL_free(ssl_); }
    TlsStream(const TlsStream&) = delete;
    TlsStream& operator=(const TlsStream&) = delete;

    // Says goodbye (if the socket takes it at once), stops sending, and reads what the peer
    // still sends until it hangs up or the timeout ends it: closing with unread bytes would
    // reset the connection and could lose the answer just sent (a 413 to a client still
    // sending its body, say). The caller closes afterwards.
    template <class Handler>
    void async_shutdown(Handler&& handler) {
        if (ssl_ && SSL_is_init_finished(ssl_)) {
            ERR_clear_error();
            SSL_shutdown(ssl_);
            ERR_clear_error();
        }
        error_code ignored;
        socket_.shutdown(Socket::shutdown_send, ignored);
        writing_.resize(1024);
        Drain(std::forward<Handler>(handler));
    }

    template <class Handler>
    void async_handshake(Handler&& handler) {
        Step(
            [](SSL* ssl, size_t& n) {
                n = 0;
                return SSL_do_handshake(ssl);
            },
            [h = std::forward<Handler>(handler)](error_code ec, size_t) mutable { h(ec); }, true);
    }

    template <class Buffers, class Handler>
    void async_read_some(const Buffers& buffers, Handler&& handler) {
        boost::asio::mutable_buffer b = First<boost::asio::mutable_buffer>(buffers);
        Step(
            [b](SSL* ssl, size_t& n) {
                return b.size() == 0 ? 1 : SSL_read_ex(ssl, b.data(), b.size(), &n);
            },
            std::forward<Handler>(handler), true);
    }

    template <class Buffers, class Handler>
    void async_write_some(const Buffers& buffers, Handler&& handler) {
        // The answer's header and body as one record: gathered into a buffer that stays put
        // while OpenSSL waits for the socket.
        writing_.clear();
        for (auto it = boost::asio::buffer_sequence_begin(buffers);
             it != boost::asio::buffer_sequence_end(buffers) && writing_.size() < kMaxWrite; ++it) {
            boost::asio::const_buffer c(*it);
            size_t take = std::min(c.size(), kMaxWrite - writing_.size());
            writing_.append(static_cast<const char*>(c.data()), take);
        }
        Step(
            [this](SSL* ssl, size_t& n) {
                return writing_.empty() ? 1
                                        : SSL_write_ex(ssl, writing_.data(), writing_.size(), &n);
            },
            std::forward<Handler>(handler), true);
    }

private:
    static constexpr size_t kMaxWrite = 16384;  // one TLS record

    template <class Handler>
    void Drain(Handler&& handler) {
        socket_.async_read_some(
            boost::asio::buffer(writing_),
            [this, h = std::forward<Handler>(handler)](error_code ec, size_t) mutable {
                if (ec) return h(ec);  // hung up, timed out or closed
                Drain(std::move(h));
            });
    }

    template <class Buffer, class Buffers>
    static Buffer First(const Buffers& buffers) {
        for (auto it = boost::asio::buffer_sequence_begin(buffers);
             it != boost::asio::buffer_sequence_end(buffers); ++it) {
            Buffer b(*it);
            if (b.size() > 0) return b;
        }
        return Buffer();
    }

    // Runs `op` until it completes, waiting on the socket as OpenSSL asks. The handler is
    // never called from inside the initiating call (`first`): it is posted then.
    template <class Op, class Handler>
    void Step(Op op, Handler&& handler, bool first) {
        size_t n = 0;
        error_code ec;
        if (!ssl_) {
            ec = boost::asio::error::no_memory;
        } else {
            ERR_clear_error();
            int r = op(ssl_, n);
            if (r != 1) {
                int e = SSL_get_error(ssl_, r);
                if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) {
                    auto wait = e == SSL_ERROR_WANT_READ ? Socket::wait_read : Socket::wait_write;
                    socket_.async_wait(wait, [this, op, h = std::forward<Handler>(handler)](
                                                 error_code waitError) mutable {
                        // Cancelled or closed: `this` may be gone, so only the handler runs.
                        if (waitError) return h(waitError, size_t{0});
                        Step(op, std::move(h), false);
                    });
                    return;
                }
                if (e == SSL_ERROR_ZERO_RETURN ||
                    (e == SSL_ERROR_SYSCALL && ERR_peek_error() == 0)) {
                    ec = boost::asio::error::eof;  // said goodbye, or just hung up
                } else {
                    unsigned long err = ERR_get_error();
                    ec = err ? error_code(static_cast<int>(err),
                                          boost::asio::error::get_ssl_category())
                             : error_code(boost::asio::error::connection_reset);
                }
                ERR_clear_error();
                n = 0;
            }
        }
        if (first) {
            boost::asio::post(socket_.get_executor(),
                              [h = std::forward<Handler>(handler), ec, n]() mutable { h(ec, n); });
        } else {
            handler(ec, n);
        }
    }

    SSL* ssl_;
    std::string writing_;
};

}  // namespace server
