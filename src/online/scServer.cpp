#include "online/scServer.h"

#include "engine/Log.h"
#include "online/JsonWriter.h"
#include "platform/OnlineSettings.h"
#include "platform/gameservices/IGameServices.h"
#include "platform/http/HttpClient.h"
#include "runtime/scCoroutine.h"

namespace http = platform::http;

struct scServer::InnerRequest::Job {
    http::HttpRequest request;
    std::string setupError;  // a request that cannot even be made fails like any other
};

namespace {

using Job = scServer::InnerRequest::Job;

constexpr const char* kNoServer = "no save server address is set";

Job MakeJob(const std::string& body) {
    // Copied on the main thread: the worker touches no shared settings or platform objects.
    const platform::OnlineSettings& settings = platform::OnlineSettings::Current();
    Job job;
    job.request.url = settings.saveServerUrl;
    job.request.body = body;
    job.request.caFile = settings.caFile;
    job.request.connectTimeout = std::chrono::seconds(settings.connectTimeoutSeconds);
    job.request.totalTimeout = std::chrono::seconds(settings.requestTimeoutSeconds);
    if (job.request.url.empty()) job.setupError = kNoServer;
    if (auto* services = platform::gameservices::IGameServices::Active()) {
        if (auto token = services->IdentityToken()) {
            job.request.headers.emplace_back("Authorization", "Bearer " + *token);
        }
    }
    return job;
}

void LogFailure(const std::string& error, const std::string& body) {
    engine::LogError("Exception " + error +
                     " throwed\nrequest is : " + JsonWriter::ExcerptText(body));
}

// Once per tick: end as soon as the transport has ended the exchange (none: nothing was sent).
Vesk::Routine WaitForExchange(std::shared_ptr<const http::HttpExchange> exchange) {
    while (exchange && !exchange->Finished()) co_yield nullptr;
}

}  // namespace

std::string scServer::RequestBody(std::string_view servicename, const Json& parameters) {
    Json request = Json::object();
    request["service"] = std::string(servicename);
    request["param"] = parameters;
    return JsonWriter::Write(request);
}

scServer::InnerRequest::InnerRequest(Json request)
    : request_(std::move(request)), body_(JsonWriter::Write(request_)) {
    Job job = MakeJob(body_);
    if (!job.setupError.empty()) {
        // Nothing to send: fail here rather than on a thread, so the wait task ends in its
        // first step (no save server set means no waiting at all). Playing offline is a
        // setting, not a fault: it is traced, not reported.
        if (job.setupError == kNoServer) {
            engine::LogDebug("offline (" + job.setupError + "): " + JsonWriter::ExcerptText(body_));
        } else {
            LogFailure(job.setupError, job.request.body);
        }
    } else {
        // The failure is logged as the exchange ends (on the desktop's worker thread, or on
        // the page's thread), before anyone can see it finished.
        std::string body = job.request.body;
        exchange_ = std::make_shared<http::HttpExchange>(
            std::move(job.request), [body = std::move(body)](const http::HttpResponse& response) {
                if (!response.ok) LogFailure(response.error, body);
            });
    }
    // The first step runs here: an exchange that is already done ends the task at once.
    wait_ = Vesk::scCoroutine::Instance()->Begin(
        WaitForExchange(exchange_).Describe("scServer.InnerRequest.Wait"), 0);
}

// An exchange still under way is let go (the transport and the wait task hold their own
// shares), so dropping a call never blocks the frame.
scServer::InnerRequest::~InnerRequest() = default;

bool scServer::InnerRequest::isFinished() const {
    return !exchange_ || exchange_->Finished();
}

long scServer::InnerRequest::StatusCode() const {
    return exchange_ && exchange_->Finished() ? exchange_->Response().status : 0;
}

std::optional<std::string> scServer::InnerRequest::ResultRaw() const {
    if (!exchange_ || !exchange_->Finished() || !exchange_->Response().ok) return std::nullopt;
    return exchange_->Response().body;
}

std::optional<scServer::Json> scServer::InnerRequest::Result() const {
    auto raw = ResultRaw();
    if (!raw) return std::nullopt;
    auto parsed = Json::parse(*raw, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

scServer::Send::Send(std::string_view servicename, Json parameters) {
    Json request = Json::object();
    request["service"] = std::string(servicename);
    request["param"] = std::move(parameters);
    req_ = std::make_unique<InnerRequest>(std::move(request));
}
