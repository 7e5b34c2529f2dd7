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
// The stored text read back with the game's parser; no value when it cannot be read (the zero
// date is outside the clock's range, so it reads as unreadable too).
std::optional<Seconds> Read(std::string_view text);
std::string Write(Seconds local);
// The text a box holds before it is ever started: the zero date-time (the formatter cannot
// write it: its own date-time type does not reach that far).
std::string ZeroText();

}  // namespace PresentBoxTime
