#pragma once
#include <cstdint>
#include <vector>

// The phone's vibrator as the game reaches it (the run's edge jumps use the timed vibration).
class Vibrator {
public:
    static void Vibrate(int64_t milliseconds);
    static void Vibrate(const std::vector<int64_t>& pattern, int repeat);
    static void Cancel();
};
