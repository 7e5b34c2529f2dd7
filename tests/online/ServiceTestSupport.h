#pragma once
// What the service tests do around a call: point the game at a stand-in server, and tick the
// scheduler (as the frame does) until the call has ended.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "online/Server.h"
#include "platform/OnlineSettings.h"
#include "runtime/scCoroutine.h"

namespace onlinetest {

inline void UseServer(const std::string& url) {
    auto s = platform::OnlineSettings::Current();
    s.saveServerUrl = url;
    platform::OnlineSettings::Install(s);
}

inline void TickUntilDone(const Server::AbsService& call) {
    for (int i = 0; i < 20000 && call.NotYet(); ++i) {
        Vesk::scCoroutine::Instance()->Tick();
        if (call.NotYet()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(call.NotYet());
}

}  // namespace onlinetest
