#pragma once
// What the cloud tests do on a device: sign in with the test's identity key, and step frames
// with real time passing for the network.
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ServerHarness.h"
#include "TestSupport.h"

#include "online/GPGSMng.h"
#include "platform/gameservices/LocalGameServices.h"

namespace cloud_test {

// A save server on a fresh SQLite file, and the identity key its devices sign in with.
struct DeviceServer {
    server::test::TempDir dir;
    server::test::RsaKey tokenKey;
    std::unique_ptr<server::test::ServerProcess> process;
    std::string keyFile;

    // settings: the server's TOML, made once its folder exists (none: the defaults).
    explicit DeviceServer(
        const std::function<std::string(const server::test::TempDir&)>& settings = {}) {
        process = std::make_unique<server::test::ServerProcess>(
            dir, tokenKey,
            server::test::ServerProcess::Options("sqlite://" + dir.File("saves.db"),
                                                 settings ? settings(dir) : ""));
        process->Start();
        keyFile = dir.File("identity.pem");
        std::ofstream(keyFile) << tokenKey.PrivatePem();
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(process->Port()) + "/"; }
};

// Signs in as the account (the platform's token is for `tokenAccount`, normally the same).
inline void SignInAs(const std::string& keyFile, const std::string& account,
                     const std::string& tokenAccount = "") {
    platform::gameservices::LocalGameServices::Options o;
    o.identityKeyFile = keyFile;
    o.account = tokenAccount.empty() ? account : tokenAccount;
    auto services = std::make_shared<platform::gameservices::LocalGameServices>(o);
    services->Authenticate(nullptr);
    services->Update();
    platform::gameservices::IGameServices::Activate(services);
    GPGSMng::GetInstance().InitializeGPGS();
    GPGSMng::GetInstance().DoAutoLoginGPGS();
    GPGSMng::GetInstance().userID = account;
}

// Steps until the condition holds; false when it did not within maxFrames.
inline bool StepUntil(const std::function<void()>& step, const std::function<bool()>& done,
                      int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

}  // namespace cloud_test
