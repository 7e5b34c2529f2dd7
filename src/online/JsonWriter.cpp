/*
 * Serialises a JSON tree into compact, pure ASCII text. Write starts with an empty string and
 * WriteValue walks the tree recursively, appending to that one buffer. Object keys and string
 * values both go through AppendString, so they are escaped by the same rules.
 */
#include "online/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "platform/codec/Utf8.h"

namespace JsonWriter {

namespace {

void AppendUnit(std::string& out, unsigned unit) {
    static const char* hex = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(hex[(unit >> shift) & 15]);
}

void WriteValue(std::string& out, const Json& v) {
    switch (v.type()) {
        case Json::value_t::object: {
            out.push_back('{');
            bool first = true;
            for (const auto& [key, member] : v.items()) {
                if (!first) out.push_back(',');
                first = false;
                AppendString(out, key);
                out.push_back(':');
                WriteValue(out, member);
            }
            out.push_back('}');
            break;
        }
        case Json::value_t::array: {
            out.push_back('[');
            bool first = true;
            for (const auto& item : v) {
                if (!first) out.push_back(',');
                first = false;
                WriteValue(out, item);
            }
            out.push_back(']');
            break;
        }
        case Json::value_t::string:
            AppendString(out, v.get_ref<const std::string&>());
            break;
        case Json::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            break;
        case Json::value_t::number_integer:
            out += std::to_string(v.get<std::int64_t>());
            break;
        // Kept apart from the signed case so that values above the signed 64-bit maximum keep
        // their value.
        case Json::value_t::number_unsigned:
            out += std::to_string(v.get<std::uint64_t>());
            break;
        case Json::value_t::number_float: {
            double d = v.get<double>();
            // JSON has no NaN or infinity.
            if (!std::isfinite(d)) {
                out += "null";
            } else {
                // The library's own number text is used, which keeps a whole float recognisable:
                // 1.0 is written as 1.0, not 1.
                out += v.dump();
            }
            break;
        }
        // Null lands here, as do kinds that have no JSON text of their own, such as binary.
        default:
            out += "null";
            break;
    }
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The range stops at 0x7E, so the DEL character 0x7F is escaped too.
        if (c >= 0x20 && c <= 0x7E) {
            if (c == '"' || c == '\\') out.push_back('\\');
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        switch (c) {
            case '\b':
                out += "\\b";
                ++i;
                continue;
            case '\f':
                out += "\\f";
                ++i;
                continue;
            case '\n':
                out += "\\n";
                ++i;
                continue;
            case '\r':
                out += "\\r";
                ++i;
                continue;
            case '\t':
                out += "\\t";
                ++i;
                continue;
            default:
                break;
        }
        // Both branches move i past what they read, which is what ends the loop. ASCII control
        // characters take one byte; longer sequences are decoded by NextCodePoint.
        unsigned cp = c < 0x80 ? (++i, c) : platform::codec::NextCodePoint(text, i);
        if (cp >= 0x10000) {
            // Code points above 0xFFFF need a surrogate pair. U+1F600 less 0x10000 is 0xF600; its
            // upper bits 0x3D give d83d and its lower ten bits 0x200 give de00.
            cp -= 0x10000;
            AppendUnit(out, 0xD800 + (cp >> 10));
            AppendUnit(out, 0xDC00 + (cp & 0x3FF));
        } else {
            AppendUnit(out, cp);
        }
    }
    out.push_back('"');
}

std::string Write(const Json& value) {
    std::string out;
    WriteValue(out, value);
    return out;
}

}  // namespace JsonWriter
