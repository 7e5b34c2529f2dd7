/*
 * Turns JSON values into compact, pure ASCII text, whole or as a short excerpt for the log. Write
 * and Excerpt share WriteValue, which walks the containers, passes strings and keys to
 * AppendString and leaves the other values to WriteScalar. The text grows in one output string,
 * whose length also tells the walk when an excerpt has enough.
 */
#include "online/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <vector>

#include "platform/codec/Utf8.h"

namespace JsonWriter {

namespace {

void AppendUnit(std::string& out, unsigned unit) {
    static const char* hex = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(hex[(unit >> shift) & 15]);
}

// A number, a boolean or null (the caller writes strings and walks arrays and objects).
void WriteScalar(std::string& out, const Json& v) {
    switch (v.type()) {
        case Json::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            break;
        case Json::value_t::number_integer:
            out += std::to_string(v.get<std::int64_t>());
            break;
        // Kept apart from the signed case so that values above the int64 maximum are written
        // intact.
        case Json::value_t::number_unsigned:
            out += std::to_string(v.get<std::uint64_t>());
            break;
        case Json::value_t::number_float: {
            double d = v.get<double>();
            // JSON has no NaN or infinity.
            if (!std::isfinite(d)) {
                out += "null";
            } else {
                out += v.dump();
            }
            break;
        }
        default:
            out += "null";
            break;
    }
}

// Walks arrays and objects with a stack of its own, not the call stack: a value parsed from an
// answer can be nested as deep as its text is long. Stops once the text is longer than `limit`
// (an excerpt needs no more; long strings are cut before they are escaped).
void WriteValue(std::string& out, const Json& root, size_t limit) {
    // One entry for each container still open: the next member to write, and whether a comma is
    // due before it.
    struct Open {
        Json::const_iterator next, end;
        bool object;
        bool first = true;
    };
    // How many bytes of a string can still matter; the extra one lets the text pass the limit,
    // which ends the walk. With limit 300 and 290 written it is 11. If a comma has just taken the
    // text to 301, the unsigned sum wraps back to 0.
    auto room = [&] { return limit == std::string::npos ? limit : limit - out.size() + 1; };
    std::vector<Open> open;
    const Json* value = &root;
    while (value && out.size() <= limit) {
        if (value->is_object() || value->is_array()) {
            const bool object = value->is_object();
            out.push_back(object ? '{' : '[');
            open.push_back({value->cbegin(), value->cend(), object, true});
        } else if (value->is_string()) {
            AppendString(out,
                         std::string_view(value->get_ref<const std::string&>()).substr(0, room()));
        } else {
            WriteScalar(out, *value);
        }
        value = nullptr;
        // Finds the next value: closes finished containers, then writes the comma and key before
        // the next member. For {"a":[1]}, after the 1 it writes ] and } and leaves value null,
        // which ends the outer loop too.
        while (!open.empty() && !value && out.size() <= limit) {
            Open& top = open.back();
            if (top.next == top.end) {
                out.push_back(top.object ? '}' : ']');
                open.pop_back();
                continue;
            }
            if (!top.first) out.push_back(',');
            top.first = false;
            if (top.object) {
                AppendString(out, std::string_view(top.next.key()).substr(0, room()));
                out.push_back(':');
            }
            value = &*top.next;
            // Advanced before the member is written, because a nested container pushes onto open
            // and may move top. When that container closes, this entry already points to its next
            // sibling.
            ++top.next;
        }
    }
}

}  // namespace

void AppendString(std::string& out, std::string_view text) {
    out.push_back('"');
    // The loop has no step of its own: each branch must move i forward, and NextCodePoint does so
    // through its reference.
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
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
        // Left for here are control characters without a short escape, 0x7F and everything beyond
        // ASCII.
        unsigned cp = c < 0x80 ? (++i, c) : platform::codec::NextCodePoint(text, i);
        // Needs a surrogate pair. U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give d83d
        // and its lower ten bits 0x200 give de00.
        if (cp >= 0x10000) {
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
    WriteValue(out, value, std::string::npos);
    return out;
}

std::string Excerpt(const Json& value, size_t limit) {
    std::string out;
    WriteValue(out, value, limit);
    // The walk can overshoot the limit, so the text is trimmed here. The cut may fall inside an
    // escape, so an excerpt is not for parsing. The suffix adds 9 characters beyond the limit.
    if (out.size() > limit) {
        out.resize(limit);
        out += " ...(cut)";
    }
    return out;
}

std::string ExcerptText(std::string_view text, size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // Length and cut are in bytes, so the cut can split a UTF-8 character. A text of 512 bytes at
    // limit 300 ends in " ...(512 characters in all)".
    return std::string(text.substr(0, limit)) + " ...(" + std::to_string(text.size()) +
           " characters in all)";
}

}  // namespace JsonWriter
