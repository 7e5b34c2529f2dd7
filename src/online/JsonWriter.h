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

// Values nested to any depth are written (the writer keeps its own stack).
std::string Write(const Json& value);
void AppendString(std::string& out, std::string_view text);

// What a log line shows of a value or a text (a server's answer, a request): at most `limit`
// characters of it, then " ...(cut)" or " ...(N characters in all)" where it was longer. The
// value is written only as far as the excerpt needs.
constexpr size_t kLogExcerptLength = 300;
std::string Excerpt(const Json& value, size_t limit = kLogExcerptLength);
std::string ExcerptText(std::string_view text, size_t limit = kLogExcerptLength);

}  // namespace JsonWriter
