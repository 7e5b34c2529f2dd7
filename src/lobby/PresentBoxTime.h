#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The present boxes' opening-start times: local wall time in the game's date-time text, handled
// in whole seconds (the zero date a never-started box holds lies outside the clock's range, so
// arithmetic on it stays in seconds).
namespace PresentBoxTime {

using Seconds = std::chrono::sys_seconds;

// The local time now, in whole seconds.
Seconds Now();
// The stored text read back; no value when it cannot be read.
std::optional<Seconds> Read(std::string_view text);
std::string Write(Seconds local);
// The text a box holds before it is ever started: the zero date-time.
std::string ZeroText();

}  // namespace PresentBoxTime
