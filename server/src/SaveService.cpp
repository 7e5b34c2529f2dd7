/*
 * Turns a JSON request body and an authorization header into a status and a JSON answer. A load
 * written in the game's own form may be recognised from its text; other requests are parsed,
 * checked for shape and size, and routed by service name, on the offload where waiting is not
 * allowed. Helpers refuse by throwing ServiceError, and Guarded makes that an answer. A handler
 * either returns its answer or moves the callback into storage and returns nullopt, so the caller
 * answers only when it gets a value. Saves and log messages share one rate limiter.
 */
#include "SaveService.h"

#include <cstdio>
#include <future>
#include <nlohmann/json.hpp>

#include "BoardService.h"
#include "NlDate.h"
#include "PackedRecord.h"
#include "ServiceError.h"

namespace server {

using nlohmann::json;

namespace {

using Failure = ServiceError;

// Counts open containers: a ninth nested one may open, since it is reported at depth 8, but
// anything inside it arrives at depth 9 and is refused.
constexpr int kMaxJsonDepth = 8;

ServiceReply Error(int status, const std::string& message, const std::string& service,
                   int retryAfter = 0, const std::string& reason = "") {
    json body{{"error", message}};
    if (!reason.empty()) body["reason"] = reason;
    return ServiceReply{status, body.dump(), service, retryAfter};
}

// A missing member and an explicit null look the same to callers. The static null lets both cases
// return a reference; otherwise the result lives only as long as param.
const json& Member(const json& param, const char* name) {
    static const json kNull;
    auto it = param.find(name);
    return it == param.end() ? kNull : *it;
}

// Returns a reference into param, so param must outlive it. The type is tested first because
// get_ref throws a JSON library exception on a mismatch, which Guarded does not catch. The limit
// counts bytes, not characters.
const std::string& Text(const json& param, const char* name, size_t maxBytes, bool allowEmpty) {
    const json& v = Member(param, name);
    if (!v.is_string()) {
        throw Failure{400, std::string("\"") + name + "\" must be a string"};
    }
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() > maxBytes) {
        throw Failure{413, std::string("\"") + name + "\" is too long"};
    }
    if (!allowEmpty && s.empty()) {
        throw Failure{400, std::string("\"") + name + "\" must not be empty"};
    }
    if (s.find('\0') != std::string::npos) {
        throw Failure{400, std::string("\"") + name + "\" holds a NUL character"};
    }
    return s;
}

// The cause is for the operator; the client learns only that it failed.
ServiceReply StorageFailure(const std::string& service, const std::exception& e) {
    // An exception text may hold bytes that are not UTF-8. The default dump would throw on them,
    // so they are replaced, and the entry stays on one line.
    std::fprintf(stderr, "%s\n",
                 json{{"error", "storage"}, {"service", service}, {"detail", e.what()}}
                     .dump(-1, ' ', false, json::error_handler_t::replace)
                     .c_str());
    return Error(500, "storage failure", service);
}

// {"message":{"data":DATA}}. A record the game sent is Base64, which needs no escaping, so
// the answer is put together directly; anything else goes through the JSON writer.
std::string LoadAnswer(const std::string& data) {
    // Quotes, backslashes, control characters and bytes from 0x7f up go to the JSON writer. Plain
    // data such as QUJD is copied between head and tail unchanged.
    bool plain = true;
    for (unsigned char c : data) plain = plain && c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
    if (!plain) return json{{"message", {{"data", data}}}}.dump();
    constexpr std::string_view kHead = R"({"message":{"data":")", kTail = R"("}})";
    std::string out;
    out.reserve(kHead.size() + data.size() + kTail.size());
    out.append(kHead).append(data).append(kTail);
    return out;
}

// The game's load request as it writes it, {"service":"LoadByGooglePlay","param":
// {"googleplayid":ID}} (either member order, no spaces, an id of printable ASCII without
// escapes): its account, read straight from the text without building a JSON document.
// Anything else (nullopt) takes the full parser, which then says what is wrong.
std::optional<std::string_view> PlainLoadAccount(std::string_view body, size_t maxIdBytes) {
    static constexpr std::string_view kForms[][2] = {
        {R"({"service":"LoadByGooglePlay","param":{"googleplayid":")", R"("}})"},
        {R"({"param":{"googleplayid":")", R"("},"service":"LoadByGooglePlay"})"},
    };
    for (const auto& [head, tail] : kForms) {
        // The size test keeps head and tail from overlapping and the length below from wrapping.
        // It also sends an empty id to the full parser, which answers that it must not be empty.
        if (body.size() <= head.size() + tail.size() || !body.starts_with(head) ||
            !body.ends_with(tail)) {
            continue;
        }
        std::string_view id = body.substr(head.size(), body.size() - head.size() - tail.size());
        if (id.size() > maxIdBytes) return std::nullopt;
        // A quote could end the id early and start another member, as in a","x":"b, and a
        // backslash would need decoding, so neither may be read as part of the id.
        for (unsigned char c : id) {
            if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') return std::nullopt;
        }
        // The view points into body, so the caller must copy it if it is to outlive the request
        // text.
        return id;
    }
    return std::nullopt;
}

// Turns a storage thread's outcome into the answer.
ServiceReply AfterWrite(std::exception_ptr error, const std::string& service, const char* ok) {
    // A null pointer means the write succeeded; otherwise rethrowing is how the stored exception's
    // text is reached.
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return StorageFailure(service, e);
        }
    }
    return ServiceReply{200, ok, service, 0};
}

}  // namespace

// Storage and the verifier are held by reference and must outlive the service, while the limits
// are copied.
SaveService::SaveService(Storage& storage, const JwtVerifier& tokens, const Limits& limits,
                         Clock clock)
    : storage_(storage),
      tokens_(tokens),
      limits_(limits),
      clock_(std::move(clock)),
      saves_(limits.savesPerSecond, limits.saveBurst) {}

// The callback refers to the local promise, which stays alive because get() blocks until the
// answer is set. It relies on HandleAsync answering once: a second set_value would throw.
ServiceReply SaveService::Handle(std::string_view body, std::string_view authorization) {
    std::promise<ServiceReply> reply;
    auto f = reply.get_future();
    HandleAsync(body, authorization, [&reply](ServiceReply r) { reply.set_value(std::move(r)); });
    return f.get();
}

void SaveService::HandleAsync(std::string_view body, std::string_view authorization, Done done) {
    // Waiting is acceptable when there is no pool to hand work to, or when reads do not leave this
    // machine.
    const bool blockingIsFine = !offload_ || storage_.ReadsAreLocal();
    if (blockingIsFine && body.size() <= limits_.maxBodyBytes) {
        if (auto account = PlainLoadAccount(body, limits_.maxAccountIdBytes)) {
            return done(Guarded("LoadByGooglePlay",
                                [&] { return LoadAccount(std::string(*account), authorization); }));
        }
    }
    // Deeply nested input is cut off while parsing and then refused.
    bool tooDeep = false;
    // Once tooDeep is set the callback rejects everything that follows, so the deep part is not
    // kept. The final false turns a syntax error into a discarded value instead of an exception;
    // that is not an object, so it gets the same 400.
    json request = json::parse(
        body.begin(), body.end(),
        [&tooDeep](int depth, json::parse_event_t, json&) {
            if (depth > kMaxJsonDepth) tooDeep = true;
            return !tooDeep;
        },
        false);
    if (tooDeep || !request.is_object()) {
        return done(Error(400, "request body is not a JSON object", ""));
    }
    const json& service = Member(request, "service");
    if (!service.is_string()) return done(Error(400, "\"service\" must be a string", ""));
    if (!request.contains("param")) return done(Error(400, "\"param\" is missing", ""));
    // Only a submitted run may be larger than the usual limit.
    if (body.size() > limits_.maxBodyBytes && service != "SubmitRun") {
        return done(Error(413, "request too large", ""));
    }
    // Copied because request, which owns the text, may be moved into the offloaded task below.
    std::string name = service.get_ref<const std::string&>();
    // A save only joins the storage's queue; everything else may wait on a remote database,
    // so it runs where waiting is allowed.
    if (!blockingIsFine && !(name == "SaveByGooglePlay" && storage_.SavesAreQueued())) {
        return offload_([this, name = std::move(name), request = std::move(request), authorization,
                         done = std::move(done)]() mutable {
            try {
                Answer a = Dispatch(name, request["param"], authorization, done);
                if (a) done(std::move(*a));
            } catch (const std::exception&) {
                if (done) done(Error(500, "internal error", ""));
            }
        });
    }
    // The checks in Save and Slack throw before done is moved away, so a refused write still comes
    // back here as a value.
    Answer a = Dispatch(name, request["param"], authorization, done);
    if (a) done(std::move(*a));
}

SaveService::Answer SaveService::Dispatch(const std::string& name, const json& param,
                                          std::string_view authorization, Done& done) {
    using Handler = Answer (SaveService::*)(const json&, std::string_view, Done&);
    // Handlers in this table share one signature. Date needs neither token nor callback, so it is
    // called separately below.
    static const std::pair<const char*, Handler> kServices[] = {
        {"LoadByGooglePlay", &SaveService::Load},
        {"SaveByGooglePlay", &SaveService::Save},
        {"SlackLogger", &SaveService::Slack},
    };
    return Guarded(name, [&]() -> Answer {
        for (const auto& [service, handler] : kServices) {
            if (name == service) return (this->*handler)(param, authorization, done);
        }
        if (name == "nldate") return Date(param);
        // The name is tested before the pointer, so without boards a board service gets 503 while
        // an unknown name still gets 404.
        if (BoardService::Serves(name)) {
            if (!boards_) return Error(503, "this server keeps no boards", name, 0, "boards_off");
            return boards_->Handle(name, param, authorization, done);
        }
        // The service field stays empty because the name is arbitrary client text and the field is
        // meant for known names.
        return Error(404, "unknown service", "");
    });
}

// The return type follows work, so this serves both the quick load, which yields a ServiceReply,
// and Dispatch, which yields an Answer. Other exception types pass through to the caller.
template <class Work>
auto SaveService::Guarded(const std::string& name, Work work) -> decltype(work()) {
    try {
        return work();
    } catch (const Failure& f) {
        return Error(f.status, f.message, name, f.retryAfter, f.reason);
    } catch (const StorageError& e) {
        return StorageFailure(name, e);
    }
}

std::string SaveService::Account(const json& param) const {
    if (!param.is_object()) throw Failure{400, "\"param\" must be an object"};
    const std::string& id = Text(param, "googleplayid", limits_.maxAccountIdBytes, false);
    // Bytes above 0x7f pass, so UTF-8 ids are accepted here although the quick load form leaves
    // them to this path.
    for (unsigned char c : id) {
        if (c < 0x20 || c == 0x7f) throw Failure{400, "\"googleplayid\" holds a control character"};
    }
    return id;
}

size_t SaveService::MaxBodyBytes() const {
    return boards_ ? std::max(limits_.maxBodyBytes, boards_->MaxBodyBytes()) : limits_.maxBodyBytes;
}

std::string SaveService::AuthorizedAccount(const json& param,
                                           std::string_view authorization) const {
    std::string account = Account(param);
    Authorize(authorization, account);
    return account;
}

// A missing or rejected token gives 401; a good token for another account gives 403. The scheme
// matches in any letter case, so "BEARER abc" yields the token "abc".
void SaveService::Authorize(std::string_view header, const std::string& account) const {
    constexpr std::string_view kScheme = "bearer ";
    // The scheme is 7 characters with its space; requiring more keeps header[i] in range in the
    // loop.
    if (header.size() <= kScheme.size()) throw Failure{401, "a bearer token is required"};
    for (size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(header[i])) != kScheme[i]) {
            throw Failure{401, "a bearer token is required"};
        }
    }
    std::string_view token = header.substr(kScheme.size());
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
    auto outcome = tokens_.Verify(token, static_cast<int64_t>(clock_()));
    if (!outcome.ok) throw Failure{401, outcome.error};
    if (outcome.subject != account) throw Failure{403, "the token is for another account"};
}

SaveService::Answer SaveService::Load(const json& param, std::string_view authorization, Done&) {
    return LoadAccount(Account(param), authorization);
}

// The shared record needs no token. An account without a record gets 200 with an empty message,
// which lets a client tell a new player from a failure.
ServiceReply SaveService::LoadAccount(const std::string& account, std::string_view authorization) {
    if (account != kSharedAccount) Authorize(authorization, account);
    auto record = storage_.Load(account);
    if (!record) return ServiceReply{200, R"({"message":{}})", "LoadByGooglePlay"};
    return ServiceReply{200, LoadAnswer(record->data), "LoadByGooglePlay"};
}

// The rate limiter comes last, so a save refused for its token, its text or its record format uses
// up none of the account's allowance.
SaveService::Answer SaveService::Save(const json& param, std::string_view authorization,
                                      Done& done) {
    std::string account = Account(param);
    if (account == kSharedAccount) throw Failure{403, "the shared record is set by the operator"};
    Authorize(authorization, account);
    const std::string& data = Text(param, "data", limits_.maxBodyBytes, false);
    PackedCheck check = CheckPackedRecord(data, limits_.maxRecordBytes);
    if (check != PackedCheck::Ok) {
        throw Failure{check == PackedCheck::TooLarge ? 413 : 400, Describe(check)};
    }
    if (int wait = saves_.Acquire(account, clock_())) {
        throw Failure{429, "too many saves for this account", wait};
    }
    // Account and data are copied into the call, since the request they belong to may be gone
    // before the write commits. From here storage owns the callback.
    storage_.SaveAsync(account, data, static_cast<int64_t>(clock_()),
                       [done = std::move(done)](std::exception_ptr e, int64_t) {
                           done(AfterWrite(e, "SaveByGooglePlay", R"({"message":{"saved":true}})"));
                       });
    return std::nullopt;
}

// Draws on the same per-account bucket as saves, so a burst of messages can delay a save. Both
// texts must be present as strings but may be empty.
SaveService::Answer SaveService::Slack(const json& param, std::string_view authorization,
                                       Done& done) {
    std::string account = Account(param);
    Authorize(authorization, account);
    LogEntry entry;
    entry.account = account;
    entry.message = Text(param, "message", limits_.maxMessageBytes, true);
    entry.savedata = Text(param, "savedata", limits_.maxBodyBytes, true);
    if (int wait = saves_.Acquire(account, clock_())) {
        throw Failure{429, "too many messages for this account", wait};
    }
    entry.loggedAt = static_cast<int64_t>(clock_());
    storage_.AppendLogAsync(
        std::move(entry), static_cast<int64_t>(limits_.messageLogEntries),
        [done = std::move(done)](std::exception_ptr e) {
            done(AfterWrite(e, "SlackLogger", R"({"message":{"logged":true}})"));
        });
    return std::nullopt;
}

// Here param is the phrase itself rather than an object, and no token is asked for.
SaveService::Answer SaveService::Date(const json& param) {
    if (!param.is_string()) throw Failure{400, "\"param\" of nldate must be a string"};
    auto text = NaturalDate(param.get_ref<const std::string&>(), static_cast<int64_t>(clock_()));
    if (!text) {
        throw Failure{400,
                      "unknown date phrase (use \"\", today, tomorrow, yesterday, "
                      "in N days, N days ago or YYYY-MM-DD)"};
    }
    return ServiceReply{200, json{{"message", *text}}.dump(), "nldate"};
}

}  // namespace server
