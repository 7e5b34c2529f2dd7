#pragma once
// What the cloud tests do on a device: sign in with the test's identity key, and step frames
// with real time passing for the network.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "online/GPGSMng.h"
#include "platform/gameservices/LocalGameServices.h"

namespace cloud_test {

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
