#pragma once
#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "runtime/CoroutineClass.h"

namespace platform::http {
class HttpExchange;
}

// The game's one channel to its save server. A call names a service and hands over its
// parameter object; the transport posts {"service":...,"param":...} without ever blocking the
// frame (a worker thread of its own on the desktop, the browser's fetch in the page) and offers
// a scheduler task that runs until the exchange has ended. Every call is one
// independent POST: no retries, no shared state between calls.
//
// Besides the body, a request carries the signed-in account's identity token as
// "Authorization: Bearer <token>" (none while nobody is signed in), which the save server
// checks against the body's "googleplayid". The exchange is bounded by the connect and total
// time-outs of the settings; running out of time is a failed exchange like any other.
//
//   auto call = std::make_shared<scServer::Send>("LoadByGooglePlay",
//                                                scServer::Json{{"googleplayid", id}});
//   Vesk::scCoroutine::Instance()->Begin([](std::shared_ptr<scServer::Send> c) -> Vesk::Routine {
//       co_yield c->Wait();               // resumes in the tick in which the wait task ends
//       if (auto answer = c->Result()) { /* read it once: every Result() parses anew */ }
//   }(call));
class scServer {
public:
    using Json = nlohmann::ordered_json;

    class InnerRequest {
    public:
        // Starts the exchange at once, then the wait task.
        explicit InnerRequest(Json request);
        ~InnerRequest();
        InnerRequest(const InnerRequest&) = delete;
        InnerRequest& operator=(const InnerRequest&) = delete;

        // The scheduler task (track 0) that ends in the first tick after the exchange has
        // ended; it holds its own share of the exchange, so it runs to its end even when the
        // call object is dropped first.
        const Vesk::CoroutineClassPtr& Wait() const { return wait_; }
        // True once the transport has ended the exchange (read with acquire ordering).
        bool isFinished() const;
        const Json& request_user_parameter() const { return request_; }
        // The request body as sent.
        const std::string& Body() const { return body_; }

        // The answer text; none until the exchange has ended, and none for good when it failed.
        std::optional<std::string> ResultRaw() const;
        // The answer parsed as a JSON object, anew on each read; none when there is no answer
        // or it is not an object.
        std::optional<Json> Result() const;
        // The HTTP status of the answer once the exchange has ended; 0 when no answer came.
        // A refused request (4xx, 5xx) has a status but no answer text, so callers can tell
        // "unreachable" from "refused".
        long StatusCode() const;

        struct Job;

    private:
        Json request_;
        std::string body_;
        std::shared_ptr<platform::http::HttpExchange> exchange_;  // none: nothing was sent
        Vesk::CoroutineClassPtr wait_;
    };

    class Send {
    public:
        Send(std::string_view servicename, Json parameters);
        InnerRequest& req() { return *req_; }
        const InnerRequest& req() const { return *req_; }
        const Vesk::CoroutineClassPtr& Wait() const { return req_->Wait(); }
        std::optional<std::string> ResultRaw() const { return req_->ResultRaw(); }
        std::optional<Json> Result() const { return req_->Result(); }
        long StatusCode() const { return req_->StatusCode(); }

    private:
        std::unique_ptr<InnerRequest> req_;
    };

    // {"service":servicename,"param":parameters} as the compact text the server reads.
    static std::string RequestBody(std::string_view servicename, const Json& parameters);
};
