#pragma once
// The server with its shared boards switched on, re-playing runs with the fake verifier.
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ServerFixture.h"
#include "platform/codec/Base64.h"

namespace server::test {

// A replay the fake verifier reads: its height is the sum of the inputs, and `hash` matches
// what it computes unless `tamper` changes the inputs after the hash was taken.
struct FakeRun {
    uint64_t seed = 0;
    std::vector<long long> inputs = {1000, 2000};
    long long frames = 60;
    std::string build = "test-build";
    std::string act;      // see FakeVerifier.cpp
    long long claim = 0;  // the height a cheating client claims
    bool tamper = false;

    std::string Bytes() const {
        uint64_t hash = seed * 1000003u;
        for (long long x : inputs) hash = hash * 31 + static_cast<uint64_t>(x);
        char hex[32];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        nlohmann::json j{{"build", build},   {"seed", seed}, {"frames", frames},
                         {"inputs", inputs}, {"hash", hex},  {"claim", claim}};
        if (tamper) j["inputs"].push_back(500000);
        if (!act.empty()) j["act"] = act;
        return j.dump();
    }
    std::string Base64() const { return platform::codec::Base64Encode(Bytes()); }
};

// The fake verifier as a program the server can start: itself, or (with extra arguments, or
// in a cross build, where it runs under the emulator) a script in `dir` that starts it.
inline std::string FakeVerifierCommand(const TempDir& dir, const std::string& name,
                                       const std::string& extraArgs = "") {
    auto launcher = ProgramLauncher();
    if (launcher.empty() && extraArgs.empty()) return FAKE_VERIFIER;
    std::string script = "#!/bin/sh\nexec";
    for (const auto& word : launcher) script += " '" + word + "'";
    script += " '" FAKE_VERIFIER "' \"$@\" " + extraArgs + "\n";
    std::string path = dir.File(name);
    std::ofstream(path) << script;
    ::chmod(path.c_str(), 0755);
    return path;
}

// The emulator reserves more address space than a limit for the verifier allows.
inline bool VerifierUnderEmulator() {
    return !ProgramLauncher().empty();
}

class BoardServerTest : public ServerTest {
protected:
    std::string ConfigToml() const override {
        std::ofstream(dir_.File("daily.secret")) << DailySecret() << "\n";
        return std::string(kTestLimits) + "\n[board]\nverifier = \"" + VerifierProgram() +
               "\"\n" + "daily_secret_file = \"" + dir_.File("daily.secret") + "\"\n" +
               BoardToml();
    }
    // What re-plays the runs.
    virtual std::string VerifierProgram() const { return FakeVerifierCommand(dir_, "verifier"); }
    // More [board] settings.
    virtual std::string BoardToml() const {
        return "min_elapsed_ratio = 0\nverifier_seconds = 3\nsubmissions_per_minute = 100000\n";
    }
    virtual std::string DailySecret() const { return "a secret of the test server"; }

    Reply Call(const std::string& service, const nlohmann::json& param,
               const std::string& account = "") const {
        std::string body = nlohmann::json{{"service", service}, {"param", param}}.dump();
        return server_->Post(body, account.empty() ? "" : Token(account));
    }
    // RunStart's ticket and seed (fails the test when refused).
    std::pair<std::string, uint64_t> Start(const std::string& account,
                                           const std::string& board = "all") const {
        Reply r = Call("RunStart", {{"googleplayid", account}, {"board", board}}, account);
        EXPECT_EQ(r.status, 200) << r.body;
        auto m = r.Json()["message"];
        if (!m.is_object()) return {"", 0};
        return {m["ticket"].get<std::string>(), m["seed"].get<uint64_t>()};
    }
    Reply Submit(const std::string& account, const std::string& ticket,
                 const std::string& replayBase64) const {
        return Call("SubmitRun",
                    {{"googleplayid", account}, {"ticket", ticket}, {"replay", replayBase64}},
                    account);
    }
    // Starts and submits one honest run of `heightMm`.
    Reply Play(const std::string& account, long long heightMm, const std::string& board = "all") {
        auto [ticket, seed] = Start(account, board);
        FakeRun run;
        run.seed = seed;
        run.inputs = {heightMm};
        return Submit(account, ticket, run.Base64());
    }
    nlohmann::json Board(const std::string& board, const nlohmann::json& extra = {},
                         const std::string& account = "") const {
        nlohmann::json param = extra.is_object() ? extra : nlohmann::json::object();
        param["board"] = board;
        Reply r = Call("GetBoard", param, account);
        EXPECT_EQ(r.status, 200) << r.body;
        return r.Json()["message"];
    }
};

}  // namespace server::test
