/*
 * Forwards each call unchanged to the platform's device services and keeps no state of its own.
 */
#include "online/device/Vibrator.h"

#include "platform/device/DeviceServices.h"

void Vibrator::Vibrate(int64_t milliseconds) {
    platform::device::Services().Vibrate(milliseconds);
}

void Vibrator::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    platform::device::Services().VibratePattern(pattern, repeat);
}

void Vibrator::Cancel() {
    platform::device::Services().Cancel();
}
