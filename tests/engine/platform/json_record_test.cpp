/*
 * Checks that records survive the trip to JSON text and back, and that bad text is refused with a
 * useful message. A record lists its fields once, in Visit, and that one list serves both writing
 * and reading. Sample holds one field of each kind under test, and most tests start from its
 * defaults, compare the whole text, or change a few fields and read them back. Numbers are tested
 * separately with random bit patterns, and refusals with a table of bad texts.
 */
#include "engine/platform/json_record.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

using engine::Color;
using engine::FieldVisitor;
using engine::JsonRecord;
using engine::Vector2;

namespace {

// Serves only as the type argument of AssetRef; the JSON holds the path alone, so it needs no
// fields.
struct Skin {};

struct Inner {
    int a = 1;
    std::vector<int> list;
    void Visit(FieldVisitor& v) {
        v.Field("a", a);
        v.Field("list", list);
    }
};

enum class EKind { First = 0, Second = 1, Third = 2 };

// The defaults and the order of the Visit calls are spelled out in kDefaultSample, so a change to
// either must be made there too. Enums are written as their number: EKind::Third gives 2.
struct Sample {
    int i = -3;
    float f = 0.1f;
    double d = 0.1;
    bool b = true;
    std::string s = "x";
    Vector2 v{1.5f, -2.0f};
    Color c{1.0f, 0.5f, 0.25f, 1.0f};
    Inner inner;
    std::vector<Inner> inners;
    std::vector<bool> flags;
    std::vector<std::string> names;
    std::vector<Vector2> points;
    EKind e = EKind::Third;
    engine::AssetRef<Skin> skin{"assets/skins/red"};
    void Visit(FieldVisitor& vis) {
        vis.Field("i", i);
        vis.Field("f", f);
        vis.Field("d", d);
        vis.Field("b", b);
        vis.Field("s", s);
        vis.Field("v", v);
        vis.Field("c", c);
        vis.Field("inner", inner);
        vis.Field("inners", inners);
        vis.Field("flags", flags);
        vis.Field("names", names);
        vis.Field("points", points);
        vis.Field("e", e);
        vis.Field("skin", skin);
    }
};

const char* const kDefaultSample =
    "{\"i\":-3,\"f\":0.1,\"d\":0.1,\"b\":true,\"s\":\"x\",\"v\":{\"x\":1.5,\"y\":-2},"
    "\"c\":{\"r\":1,\"g\":0.5,\"b\":0.25,\"a\":1},\"inner\":{\"a\":1,\"list\":[]},\"inners\":[],"
    "\"flags\":[],\"names\":[],\"points\":[],\"e\":2,\"skin\":\"assets/skins/red\"}";

TEST(JsonRecord, WritesCompactObjectWithKeysInDeclaredOrder) {
    Sample s;
    EXPECT_EQ(JsonRecord::ToJson(s), kDefaultSample);

    // Covers lists with content, including an empty string and an empty list inside a record,
    // which must still be written out.
    s.inners = {Inner{7, {1, 2}}, Inner{8, {}}};
    s.flags = {true, false};
    s.names = {"a", ""};
    s.points = {{0.0f, 3.25f}};
    EXPECT_EQ(JsonRecord::ToJson(s),
              "{\"i\":-3,\"f\":0.1,\"d\":0.1,\"b\":true,\"s\":\"x\",\"v\":{\"x\":1.5,\"y\":-2},"
              "\"c\":{\"r\":1,\"g\":0.5,\"b\":0.25,\"a\":1},\"inner\":{\"a\":1,\"list\":[]},"
              "\"inners\":[{\"a\":7,\"list\":[1,2]},{\"a\":8,\"list\":[]}],"
              "\"flags\":[true,false],\"names\":[\"a\",\"\"],\"points\":[{\"x\":0,\"y\":3.25}],"
              "\"e\":2,\"skin\":\"assets/skins/red\"}");
}

TEST(JsonRecord, ReadsBackEveryFieldKind) {
    Sample s;
    s.i = 123456;
    s.f = -7.125e-20f;
    s.d = 1.0 / 3.0;
    s.b = false;
    // Mixes multi-byte UTF-8 with a quote, a backslash, a newline and a control byte, so both
    // plain copying and escaping are exercised.
    s.s = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \"quoted\" \\ \n\x01";
    s.v = {-0.0f, 1e30f};
    s.c = {0.1f, 0.2f, 0.3f, 0.4f};
    s.inner = Inner{5, {9, -9}};
    s.inners = {Inner{2, {3}}};
    s.flags = {false, true, true};
    s.names = {"one", "two"};
    s.points = {{1, 2}, {3, 4}};
    s.e = EKind::Second;
    s.skin.path = "assets/skins/blue";
    const std::string text = JsonRecord::ToJson(s);

    Sample back;
    back.inners = {Inner{}, Inner{}, Inner{}};  // a list is replaced, not merged
    std::string error;
    ASSERT_TRUE(JsonRecord::FromJson(text, back, &error)) << error;
    // Comparing the two texts checks all the fields at once; the checks below cover what equal
    // text alone would explain poorly.
    EXPECT_EQ(JsonRecord::ToJson(back), text);
    EXPECT_EQ(back.s, s.s);
    EXPECT_EQ(back.inners.size(), 1u);
    EXPECT_EQ(back.e, EKind::Second);
    // -0.0f == 0.0f holds, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(back.v.x));
}

TEST(JsonRecord, NumbersUseTheShortestTextThatReadsBackExactly) {
    struct Numbers {
        float f = 0;
        double d = 0;
        void Visit(FieldVisitor& v) {
            v.Field("f", f);
            v.Field("d", d);
        }
    };
    // A fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 rng(12345);
    for (int n = 0; n < 20000; ++n) {
        Numbers a;
        // Raw bits reach tiny, huge and subnormal values that a uniform range would hardly ever
        // give.
        a.f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        a.d = std::bit_cast<double>(rng());
        // Infinities and NaNs are written as strings and a NaN's payload would not survive the bit
        // comparison; they are checked at the end of this test.
        if (!std::isfinite(a.f) || !std::isfinite(a.d)) continue;
        Numbers b;
        const std::string text = JsonRecord::ToJson(a);
        ASSERT_TRUE(JsonRecord::FromJson(text, b)) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(b.f), std::bit_cast<std::uint32_t>(a.f)) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(b.d), std::bit_cast<std::uint64_t>(a.d)) << text;
    }
    Numbers edge{std::numeric_limits<float>::max(), std::numeric_limits<double>::denorm_min()};
    // The float is written with just the digits a float needs, not the longer expansion it would
    // have as a double.
    EXPECT_EQ(JsonRecord::ToJson(edge), "{\"f\":3.4028235e+38,\"d\":5e-324}");
    Numbers back;
    ASSERT_TRUE(JsonRecord::FromJson(JsonRecord::ToJson(edge), back));
    EXPECT_EQ(back.f, edge.f);

    Numbers odd{std::numeric_limits<float>::infinity(), std::nan("")};
    // JSON has no number form for these values, so they travel as strings.
    EXPECT_EQ(JsonRecord::ToJson(odd), "{\"f\":\"Infinity\",\"d\":\"NaN\"}");
    ASSERT_TRUE(JsonRecord::FromJson("{\"f\":\"-Infinity\",\"d\":\"NaN\"}", back));
    EXPECT_EQ(back.f, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(back.d));
}

TEST(JsonRecord, MissingKeysLeaveFieldsUnchangedAndUnknownKeysAreIgnored) {
    Sample s;
    s.inner.list = {4};
    ASSERT_TRUE(JsonRecord::FromJson("{}", s));
    s.inner.list.clear();
    EXPECT_EQ(JsonRecord::ToJson(s), kDefaultSample);

    // Merging goes member by member: v takes y = 7 and keeps x = 1.5, and inner keeps a = 1, while
    // its list is replaced whole by [5].
    ASSERT_TRUE(JsonRecord::FromJson(
        "{\"unknown\":[1,{}],\"inner\":{\"list\":[5]},\"v\":{\"y\":7},\"c\":{}}", s));
    EXPECT_EQ(s.inner.a, 1);
    EXPECT_EQ(s.inner.list, std::vector<int>{5});
    EXPECT_EQ(s.v, (Vector2{1.5f, 7.0f}));
    EXPECT_EQ(s.c, (Color{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(s.i, -3);
}

TEST(JsonRecord, TextIsEscapedAndIllFormedUtf8Replaced) {
    Sample s;
    const char raw[] = "tab\t nul\0 del\x7f bad\xFF end";
    // The explicit length keeps the NUL in the middle and drops only the literal's own terminator.
    s.s = std::string(raw, sizeof raw - 1);
    const std::string text = JsonRecord::ToJson(s);
    // DEL stays as it is, since JSON requires escapes only below 0x20, while the stray 0xFF byte
    // becomes U+FFFD.
    EXPECT_NE(text.find("\"tab\\t nul\\u0000 del\x7f bad\xEF\xBF\xBD end\""), std::string::npos)
        << text;
    // With exceptions off, nlohmann returns a discarded value on a syntax error, so a second
    // parser confirms the text.
    EXPECT_FALSE(nlohmann::json::parse(text, nullptr, false).is_discarded());
    Sample back;
    ASSERT_TRUE(JsonRecord::FromJson(text, back));
    const char sanitized[] = "tab\t nul\0 del\x7f bad\xEF\xBF\xBD end";
    EXPECT_EQ(back.s, std::string(sanitized, sizeof sanitized - 1));
}

// The label becomes part of the test's name, so it must be unique and hold only letters, digits
// and underscores. The error is a fragment to be found in the message, not the whole of it.
struct BadCase {
    const char* label;
    std::string text;
    const char* error;
};

// Lets gtest print the label rather than the raw contents of the case.
std::ostream& operator<<(std::ostream& os, const BadCase& c) {
    return os << c.label;
}

// Limits are tested one step outside: int ends at 2147483647, so 2147483648 fails. 1e39 fits a
// double but not a float, so its field is named; 1e999 overflows even a double, and the expected
// message names no field. The last case passes a length of 3, because without it the string would
// end at the NUL and become a valid empty object.
const BadCase kBad[] = {
    {"empty", "", "not valid JSON"},
    {"truncated", "{\"i\":1,", "not valid JSON"},
    {"array_root", "[1]", "not a JSON object (found an array)"},
    {"null_root", "null", "not a JSON object"},
    {"int_as_string", "{\"i\":\"3\"}", "field \"i\": expected an integer, found a string"},
    {"int_with_fraction", "{\"i\":1.5}",
     "field \"i\": expected an integer, found a number with a fraction"},
    {"int_too_big", "{\"i\":2147483648}", "field \"i\": integer out of int range"},
    {"int_too_small", "{\"i\":-2147483649}", "field \"i\": integer out of int range"},
    {"float_too_big", "{\"f\":1e39}", "field \"f\": number out of float range"},
    {"number_overflow", "{\"d\":1e999}", "a number is out of range"},
    {"float_as_bool", "{\"f\":true}", "field \"f\": expected a number, found a boolean"},
    {"bool_as_int", "{\"b\":1}", "field \"b\": expected true or false"},
    {"string_as_number", "{\"s\":3}", "field \"s\": expected a string"},
    {"vector_as_array", "{\"v\":[1,2]}", "field \"v\": expected an object"},
    {"vector_member", "{\"v\":{\"x\":\"a\"}}", "field \"v.x\": expected a number"},
    {"record_as_number", "{\"inner\":5}", "field \"inner\": expected an object"},
    {"nested_member", "{\"inner\":{\"list\":[1,null]}}",
     "field \"inner.list[1]\": expected an integer, found a null"},
    {"element_of_records", "{\"inners\":[{},{\"a\":true}]}", "field \"inners[1].a\""},
    {"bool_element", "{\"flags\":[1]}", "field \"flags[0]\": expected true or false"},
    {"list_as_object", "{\"names\":{}}", "field \"names\": expected an array, found an object"},
    {"path_as_number", "{\"skin\":1}", "field \"skin\": expected a path string"},
    {"bad_utf8", "{\"s\":\"\xFF\"}", "not valid JSON"},
    {"trailing_nul", std::string("{}\0", 3), "NUL byte"},
};

class JsonRecordBadText : public ::testing::TestWithParam<BadCase> {};

TEST_P(JsonRecordBadText, FailsWithOneLineSayingWhereAndWhy) {
    Sample s;
    std::string error;
    EXPECT_FALSE(JsonRecord::FromJson(GetParam().text, s, &error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    // The message must stay on one line even when the bad text contains odd bytes.
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonRecordBadText, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
