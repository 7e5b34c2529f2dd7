/*
 * Sends time queries to one replaceable clock kept in a function-local static, which starts as the
 * system clock on first use.
 */
#include "engine/Clock.h"

#include <ctime>

namespace engine {
namespace {

class SystemClock : public IClock {
public:
    SystemTime UtcNow() const override { return std::chrono::system_clock::now(); }
    std::chrono::seconds LocalOffset(SystemTime at) const override {
        std::time_t t = std::chrono::system_clock::to_time_t(at);
        std::tm local{};
        localtime_r(&t, &local);
        return std::chrono::seconds(local.tm_gmtoff);
    }
};

}  // namespace

std::shared_ptr<IClock>& Clock::Slot() {
    static std::shared_ptr<IClock> clock = std::make_shared<SystemClock>();
    return clock;
}

const IClock& Clock::Current() { return *Slot(); }

SystemTime Clock::LocalNow() {
    // The instant is read once, so the offset is looked up for the same moment it is added to.
    SystemTime utc = UtcNow();
    return utc + LocalOffset(utc);
}

std::shared_ptr<IClock> Clock::Use(std::shared_ptr<IClock> clock) {
    if (!clock) clock = std::make_shared<SystemClock>();
    // After the swap the parameter holds the previous clock, which is what the caller gets back.
    std::swap(Slot(), clock);
    return clock;
}

}  // namespace engine
