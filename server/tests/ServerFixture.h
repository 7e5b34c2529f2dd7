#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "ServerHarness.h"

namespace server::test {

// Generous limits so that the tests measure behaviour, not the rate limiter.
inline const char* kTestLimits = R"([limits]
saves_per_second = 10000.0
save_burst = 10000.0
)";

// A server on a fresh database of the backend under test; stopped with SIGTERM at the end,
// which must end it cleanly.
class ServerTest : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        std::string url =
            GetParam() == Backend::Sqlite ? "sqlite://" + dir_.File("save.db") : FreshPostgresUrl();
        server_ = std::make_unique<ServerProcess>(dir_, key_,
                                                  ServerProcess::Options{url, ConfigToml(), false});
        storageUrl_ = url;
        server_->Start();
    }
    void TearDown() override {
        if (server_->Running()) {
            EXPECT_EQ(server_->Terminate(), 0) << server_->Log();
        }
    }
    virtual std::string ConfigToml() const { return kTestLimits; }

    std::string Token(const std::string& account) const { return TokenFor(key_, account); }
    Reply Load(const std::string& account) const {
        return server_->Post(LoadBody(account), Token(account));
    }
    Reply Save(const std::string& account, const std::string& data) const {
        return server_->Post(SaveBody(account, data), Token(account));
    }
    // The packed record stored for the account, or "" when there is none.
    std::string Stored(const std::string& account) const {
        Reply r = Load(account);
        EXPECT_EQ(r.status, 200) << r.body;
        auto j = r.Json();
        if (!j.is_object() || !j["message"].is_object() || !j["message"].contains("data")) {
            return "";
        }
        return j["message"]["data"].get<std::string>();
    }
    CommandResult Admin(std::vector<std::string> args) const {
        args.insert(args.end(), {"--storage", storageUrl_});
        return RunServerCommand(args);
    }

    TempDir dir_;
    RsaKey key_;
    std::string storageUrl_;
    std::unique_ptr<ServerProcess> server_;
};

inline std::string ParamName(const ::testing::TestParamInfo<Backend>& info) {
    return BackendName(info.param);
}

#define SERVER_TEST_BACKENDS(Suite)           \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, \
                             ::testing::Values(Backend::Sqlite, Backend::Postgres), ParamName)

}  // namespace server::test
