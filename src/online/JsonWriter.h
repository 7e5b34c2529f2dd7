#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

// The game's own JSON writer, used for the save record and the server requests: compact (no
// spaces or line breaks), members in insertion order, strings escaped as the save server and
// older records expect: \" and \\, the short escapes \b \f \n \r \t, and \uXXXX (lowercase hex,
// UTF-16 code units) for every other character outside printable ASCII. Text that is not valid
// UTF-8 is written with U+FFFD in place of the broken bytes.
namespace JsonWriter {

using Json = nlohmann::ordered_json;

std::string Write(const Json& value);
void AppendString(std::string& out, std::string_view text);

}  // namespace JsonWriter
