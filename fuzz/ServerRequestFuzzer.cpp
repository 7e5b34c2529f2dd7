// The save server's requests as the services read them: the Authorization header and the body.
// The input's first line is the header ("$TOKEN" in it stands for a valid token of the account
// "player-1", so the fuzzer gets past the sign-in check); the rest is the body.
#include <nlohmann/json.hpp>

#include "SaveService.h"
#include "ServerKit.h"

namespace {

std::string Header(std::string_view line) {
    std::string out(line);
    for (size_t at; (at = out.find("$TOKEN")) != std::string::npos;) {
        out.replace(at, 6, fuzz::Key().TokenFor("player-1"));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto parts = fuzz::Lines(fuzz::Text(data, size), 2);
    std::string authorization = Header(parts[0]);
    std::string_view body = parts[1];

    fuzz::MemoryStorage storage;
    server::Limits limits;
    server::SaveService service(storage, fuzz::Verifier(), limits,
                                [] { return double(fuzz::kNow); });
    server::ServiceReply reply = service.Handle(body, authorization);

    // Every answer is a JSON object: "message" on success, an "error" text otherwise.
    static constexpr int kStatuses[] = {200, 400, 401, 403, 404, 413, 429};
    CC_FUZZ_CHECK(std::find(std::begin(kStatuses), std::end(kStatuses), reply.status) !=
                  std::end(kStatuses));
    auto answer = nlohmann::json::parse(reply.body, nullptr, false);
    CC_FUZZ_CHECK(answer.is_object());
    if (reply.status == 200) {
        CC_FUZZ_CHECK(answer.contains("message"));
        CC_FUZZ_CHECK(!reply.service.empty());
    } else {
        CC_FUZZ_CHECK(answer.contains("error") && answer["error"].is_string());
    }
    CC_FUZZ_CHECK(reply.status == 429 || reply.retryAfter == 0);

    // A save that was taken is what a load of the same account gives back.
    if (reply.status == 200 && reply.service == "SaveByGooglePlay") {
        auto request = nlohmann::json::parse(body);
        auto stored = storage.Load(request["param"]["googleplayid"].get<std::string>());
        CC_FUZZ_CHECK(stored && stored->data == request["param"]["data"].get<std::string>());
        auto load =
            service.Handle(R"({"service":"LoadByGooglePlay","param":{"googleplayid":"player-1"}})",
                           "Bearer " + fuzz::Key().TokenFor("player-1"));
        CC_FUZZ_CHECK(load.status == 200);
        CC_FUZZ_CHECK(nlohmann::json::parse(load.body)["message"]["data"] == stored->data);
    }
    return 0;
}
