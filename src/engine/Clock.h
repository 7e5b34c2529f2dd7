#pragma once
#include <chrono>
#include <memory>

namespace engine {

using SystemTime = std::chrono::system_clock::time_point;

// The wall clock behind one interface, so the lobby's day and box timers can be tested
// without waiting.
class IClock {
public:
    virtual ~IClock() = default;
    virtual SystemTime UtcNow() const = 0;
    // Offset of local time from UTC at the given instant.
    virtual std::chrono::seconds LocalOffset(SystemTime at) const = 0;
};

class Clock {
public:
    static SystemTime UtcNow() { return Current().UtcNow(); }
    // Local wall time expressed on the same time_point type (UTC plus the local offset).
    static SystemTime LocalNow();
    static std::chrono::seconds LocalOffset(SystemTime at) { return Current().LocalOffset(at); }
    // Installs a clock (tests); null restores the system clock. Returns the previous one.
    static std::shared_ptr<IClock> Use(std::shared_ptr<IClock> clock);

private:
    static const IClock& Current();
    static std::shared_ptr<IClock>& Slot();
};

// A clock that stands still until moved (tests).
class ManualClock : public IClock {
public:
    explicit ManualClock(SystemTime utc, std::chrono::seconds offset = std::chrono::seconds(0))
        : now_(utc), offset_(offset) {}
    SystemTime UtcNow() const override { return now_; }
    std::chrono::seconds LocalOffset(SystemTime) const override { return offset_; }
    void Set(SystemTime utc) { now_ = utc; }
    void Advance(std::chrono::seconds by) { now_ += by; }

private:
    SystemTime now_;
    std::chrono::seconds offset_;
};

}  // namespace engine
