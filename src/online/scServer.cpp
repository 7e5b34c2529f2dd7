#include "online/scServer.h"

#include "engine/Log.h"
#include "online/JsonWriter.h"
#include "platform/OnlineSettings.h"
#include "platform/gameservices/IGameServices.h"
#include "platform/http/HttpClient.h"
#include "runtime/scCoroutine.h"

namespace http = platform::http;

// What the worker thread and the main thread share. The worker writes result_str, then
// isFinished (release); the main thread reads isFinished (acquire) and only then result_str.
struct scServer::InnerRequest::Job {
    http::HttpRequest request;
    std::string setupError;  // a request that cannot even be made fails like any other
};

struct scServer::InnerRequest::Exchange {
    std::atomic<bool> isFinished{false};
    std::optional<std::string> result_str;
    long status = 0;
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

// Once per tick: end as soon as the worker has ended the exchange.
Vesk::Routine WaitForExchange(std::shared_ptr<const std::atomic<bool>> finished) {
    while (!finished->load(std::memory_order_acquire)) co_yield nullptr;
}

}  // namespace

std::string scServer::RequestBody(std::string_view servicename, const Json& parameters) {
    Json request = Json::object();
    request["service"] = std::string(servicename);
    request["param"] = parameters;
    return JsonWriter::Write(request);
}

scServer::InnerRequest::InnerRequest(Json request)
    : request_(std::move(request)),
      body_(JsonWriter::Write(request_)),
      exchange_(std::make_shared<Exchange>()) {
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
        exchange_->isFinished.store(true, std::memory_order_release);
    } else {
        StartWorker(std::move(job));
    }
    // The first step runs here: a worker that is already done ends the task at once.
    std::shared_ptr<const std::atomic<bool>> finished(exchange_, &exchange_->isFinished);
    wait_ = Vesk::scCoroutine::Instance()->Begin(
        WaitForExchange(std::move(finished)).Describe("scServer.InnerRequest.Wait"), 0);
}

void scServer::InnerRequest::StartWorker(Job job) {
    worker_ = std::thread([exchange = exchange_, job = std::move(job)] {
        http::HttpResponse response = http::HttpClient::Post(job.request);
        exchange->status = response.status;
        if (response.ok) {
            exchange->result_str = std::move(response.body);
        } else {
            LogFailure(response.error, job.request.body);
        }
        exchange->isFinished.store(true, std::memory_order_release);
    });
}

scServer::InnerRequest::~InnerRequest() {
    if (!worker_.joinable()) return;
    // A finished worker is joined; one still waiting on the network is let go (it owns its
    // share of the exchange), so dropping a call never blocks the frame.
    if (isFinished()) {
        worker_.join();
    } else {
        worker_.detach();
    }
}

bool scServer::InnerRequest::isFinished() const {
    return exchange_->isFinished.load(std::memory_order_acquire);
}

long scServer::InnerRequest::StatusCode() const {
    return isFinished() ? exchange_->status : 0;
}

std::optional<std::string> scServer::InnerRequest::ResultRaw() const {
    if (!isFinished()) return std::nullopt;
    return exchange_->result_str;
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
