/*
 * Pins how the cached preference values behave on top of the store: what construction reads or
 * writes, which assignments write, and what listeners find when called. Several tests change a key
 * directly through PrefsStore after the value was built. The value still holds its own copy then,
 * so what is left under the key tells whether an assignment wrote. Disk() is checked where a
 * change must already be flushed, Restart() where it must outlive the open store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/prefs_store.h"
#include "game/foundation/prefs_double.h"
#include "game/foundation/prefs_int.h"
#include "game/foundation/prefs_int_array.h"
#include "game/foundation/prefs_string.h"
#include "tests/support/prefs_fixture.h"

using engine::PrefsStore;
using kelvane::PrefsDouble;
using kelvane::PrefsInt;
using kelvane::PrefsIntArray;
using kelvane::PrefsString;

namespace {

using PrefsValues = testing_support::PrefsFixture;

TEST_F(PrefsValues, IntWritesOnlyOnChangeAndRaisesAfterTheFlush) {
    PrefsInt coins("Coins");
    EXPECT_EQ(coins.Value(), 0);
    EXPECT_FALSE(PrefsStore::HasKey("Coins"));

    std::vector<int> seen;
    coins.OnChanged.Subscribe([&](int v) {
        seen.push_back(v);
        // These checks run inside the listener, so both the store and the file must hold the new
        // number before anyone is told of it.
        EXPECT_EQ(PrefsStore::GetInt("Coins"), v);
        EXPECT_EQ(Disk()["Coins"], v);
    });
    // Changed behind the value's back: an unchanged assignment must not overwrite it.
    PrefsStore::SetInt("Coins", 99);
    coins.SetValue(0);
    coins.Add(0);
    EXPECT_EQ(PrefsStore::GetInt("Coins"), 99);
    EXPECT_TRUE(seen.empty());

    coins.SetValue(7);
    coins.Add(3);
    EXPECT_EQ(seen, (std::vector<int>{7, 10}));
    EXPECT_EQ(coins.Value(), 10);
}

TEST_F(PrefsValues, IntConstructorsTakeTheStoredIntOrTheDefault) {
    PrefsStore::SetInt("Stored", 3);
    PrefsStore::SetString("Text", "12");
    ASSERT_TRUE(PrefsStore::Flush());

    EXPECT_EQ(PrefsInt("Stored", 5).Value(), 3);
    EXPECT_EQ(PrefsInt("Stored").Value(), 3);
    EXPECT_EQ(PrefsInt("Text").Value(), 0);  // a text entry reads as no int
    PrefsInt fresh("Fresh", 5);
    EXPECT_EQ(fresh.Value(), 5);
    EXPECT_EQ(Disk()["Fresh"], 5);
    // A default of 0 leaves the key absent, whereas the default 5 above was written at
    // construction.
    PrefsInt zero("Zero", 0);
    EXPECT_FALSE(PrefsStore::HasKey("Zero"));
}

TEST_F(PrefsValues, IntAddWrapsAroundInsteadOfOverflowing) {
    PrefsInt v("Big", std::numeric_limits<int>::max());
    // Plain signed arithmetic would make this undefined behaviour; the value has to come out as
    // the smallest int instead.
    v.Add(1);
    EXPECT_EQ(v.Value(), std::numeric_limits<int>::min());
}

TEST_F(PrefsValues, StringConstructionAlwaysWritesThenOnlyChangesDo) {
    PrefsString name("Name");
    EXPECT_EQ(name.Value(), "");
    ASSERT_TRUE(Disk().contains("Name"));
    EXPECT_EQ(Disk()["Name"], "");

    int raised = 0;
    name.OnChanged.Subscribe([&](const std::string& v) {
        ++raised;
        EXPECT_EQ(Disk()["Name"], v);
    });
    PrefsStore::SetString("Name", "behind");
    // The cached text is still empty, so this is no change and "behind" stays. Of the two skin_red
    // assignments below, only the first raises.
    name.SetValue("");
    EXPECT_EQ(PrefsStore::GetString("Name"), "behind");
    name.SetValue("skin_red");
    name.SetValue("skin_red");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(name.Value(), "skin_red");

    PrefsString again("Name");
    EXPECT_EQ(again.Value(), "skin_red");
}

TEST_F(PrefsValues, DoubleWritesAndRaisesOnEveryAssignmentEvenAddZero) {
    PrefsDouble d("D", 2.5);
    EXPECT_EQ(Disk()["D"], "2.5");
    int raised = 0;
    d.OnChanged.Subscribe([&](double v) {
        ++raised;
        EXPECT_EQ(v, 2.5);
        EXPECT_EQ(Disk()["D"], "2.5");
    });
    PrefsStore::SetString("D", "behind");
    // The sum is 2.5 again, yet it must be written over "behind" and raised. With the equal
    // assignment below that makes two events.
    d.Add(0);
    EXPECT_EQ(PrefsStore::GetString("D"), "2.5");
    d.SetValue(2.5);
    EXPECT_EQ(raised, 2);
}

struct DoubleText {
    double value;
    const char* text;
};

// Fifteen significant digits leave 123456789.123456789 six decimals after its nine leading digits.
// Exponent form begins at 1e15 on the large side and at 1e-5 on the small side, with a sign and at
// least two digits.
TEST_F(PrefsValues, DoubleTextIsGeneralFormatWithFifteenDigits) {
    const DoubleText cases[] = {
        {0.0, "0"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {123456789.123456789, "123456789.123457"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {0.0001, "0.0001"},
        {1e-5, "1E-05"},
        {-1.5e300, "-1.5E+300"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const auto& c : cases) {
        PrefsDouble d("D");
        d.SetValue(c.value);
        EXPECT_EQ(PrefsStore::GetString("D"), c.text);
        PrefsDouble back("D");
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(back.Value()));
        } else {
            // Reading back gives the number the text denotes, which can differ from the one
            // assigned: 1/3 returns as 0.333333333333333. NaN is handled apart because it never
            // equals itself.
            EXPECT_EQ(back.Value(), std::stod(std::string(c.text) == "Infinity" ? "inf" : c.text))
                << c.text;
        }
    }
}

TEST_F(PrefsValues, DoubleTextThatDoesNotParseLeavesZeroAndWritesNothing) {
    // The default 7.0 is not used, since the key exists. A text that fails to parse gives 0 and
    // stays as it was; 1e999, too large for a double, counts as such a failure.
    for (const char* text : {"", "1,5", "abc", "1.5x", "+-1", "0x10", "1e999"}) {
        PrefsStore::SetString("D", text);
        PrefsDouble d("D", 7.0);
        EXPECT_EQ(d.Value(), 0.0) << text;
        EXPECT_EQ(PrefsStore::GetString("D"), text);
    }
    for (const auto& [text, value] : {std::pair{" 1.5 ", 1.5}, {"+2", 2.0}, {"1E+15", 1e15}}) {
        PrefsStore::SetString("D", text);
        EXPECT_EQ(PrefsDouble("D").Value(), value) << text;
        // Building the value puts the canonical text back, so " 1.5 " becomes "1.5" in the store.
        EXPECT_EQ(PrefsStore::GetString("D"), PrefsDouble::Format(value));
    }
    PrefsStore::SetInt("I", 4);  // an int entry is no text
    EXPECT_EQ(PrefsDouble("I", 9.0).Value(), 0.0);
}

TEST_F(PrefsValues, IntArrayRoundTripsThroughARestart) {
    {
        PrefsIntArray a("Arr");
        EXPECT_TRUE(a.Value().empty());
        EXPECT_FALSE(PrefsStore::HasKey("Arr"));
        std::vector<std::vector<int>> seen;
        a.OnChanged.Subscribe([&](const std::vector<int>& v) { seen.push_back(v); });
        a.SetValue(std::vector<int>{3, 1, 2});
        EXPECT_EQ(Disk()["Arr"], "{\"Array\":[3,1,2]}");
        // An equal list still raises, unlike an equal int or string, hence two events.
        a.SetValue(std::vector<int>{3, 1, 2});
        EXPECT_EQ(seen.size(), 2u);
    }
    Restart();
    {
        PrefsIntArray a("Arr");
        EXPECT_EQ(a.Value(), (std::vector<int>{3, 1, 2}));
        // Starting from -1 makes an empty result prove that the listener ran. Assigning nullopt
        // arrives as an empty list and is stored as an empty array; the key is not removed.
        std::vector<int> seen{-1};
        a.OnChanged.Subscribe([&](const std::vector<int>& v) { seen = v; });
        a.SetValue(std::nullopt);
        EXPECT_TRUE(seen.empty());
        EXPECT_EQ(PrefsStore::GetString("Arr"), "{\"Array\":[]}");
    }
    Restart();
    EXPECT_TRUE(PrefsIntArray("Arr").Value().empty());
    EXPECT_TRUE(PrefsStore::HasKey("Arr"));
}

TEST_F(PrefsValues, IntArrayWithABadStoredTextStartsEmptyAndSaysWhy) {
    PrefsStore::SetString("Arr", "{\"Array\":[1,\"x\"]}");
    engine::LogCapture log;
    PrefsIntArray a("Arr");
    EXPECT_TRUE(a.Value().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"Arr\""), 1);
    EXPECT_EQ(PrefsStore::GetString("Arr"), "{\"Array\":[1,\"x\"]}");
}

}  // namespace
