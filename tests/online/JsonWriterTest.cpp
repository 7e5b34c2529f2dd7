#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "online/JsonWriter.h"

using Json = JsonWriter::Json;

namespace {

// `depth` arrays or objects inside each other, as text.
std::string Nested(bool objects, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += objects ? "{\"k\":" : "[";
    text += objects ? "{}" : "[]";
    for (int i = 0; i < depth; ++i) text += objects ? "}" : "]";
    return text;
}

}  // namespace

// A value parsed from an answer can be nested as deep as its text is long (the parser has no
// limit); writing it must not run out of stack.
TEST(JsonWriter, WritesValuesNestedToAnyDepth) {
    for (bool objects : {false, true}) {
        for (int depth : {0, 1, 64, 12000, 200000}) {
            std::string text = Nested(objects, depth);
            Json value = Json::parse(text);
            EXPECT_EQ(JsonWriter::Write(value), text)
                << depth << (objects ? " objects" : " arrays");
        }
    }
    Json mixed = Json::parse(R"({"a":[1,{"b":[[],{}],"c":"x"},true,null,2.5],"d":{},"e":-3})");
    EXPECT_EQ(JsonWriter::Write(mixed),
              R"({"a":[1,{"b":[[],{}],"c":"x"},true,null,2.5],"d":{},"e":-3})");
}

// A log line carries at most the excerpt's length of a value, however large or deep it is.
TEST(JsonWriter, AnExcerptIsBoundedAndWholeWhenShort) {
    struct Case {
        std::string text;
        bool cut;
    } cases[] = {
        {R"({"message":{"data":"eJw"}})", false},
        {Nested(false, 12000), true},
        {Nested(true, 12000), true},
        {R"({"data":")" + std::string(8u << 20, 'A') + R"("})", true},
        {R"({")" + std::string(100000, 'k') + R"(":1})", true},
        {R"([")" + std::string(JsonWriter::kLogExcerptLength - 4, 'x') + R"("])", false},
        {R"([")" + std::string(JsonWriter::kLogExcerptLength - 3, 'x') + R"("])", true},
    };
    for (const auto& c : cases) {
        Json value = Json::parse(c.text);
        std::string excerpt = JsonWriter::Excerpt(value);
        if (c.cut) {
            EXPECT_EQ(excerpt, c.text.substr(0, JsonWriter::kLogExcerptLength) + " ...(cut)");
        } else {
            EXPECT_EQ(excerpt, c.text);
        }
        std::string textExcerpt = JsonWriter::ExcerptText(c.text);
        EXPECT_LE(textExcerpt.size(), JsonWriter::kLogExcerptLength + 40);
        EXPECT_EQ(textExcerpt.rfind(c.text.substr(0, JsonWriter::kLogExcerptLength), 0), 0u);
    }
    EXPECT_EQ(JsonWriter::ExcerptText("0123456789", 4), "0123 ...(10 characters in all)");
    EXPECT_EQ(JsonWriter::ExcerptText("0123", 4), "0123");
}
