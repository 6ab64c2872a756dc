// Fuzzes the JSON record reader with every field kind: any text must read or fail with a
// reason, and a record read must write and read back to the same text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/json_record.h"
#include "fuzz/fuzz_checks.h"

using fuzzing::Check;

using engine::FieldVisitor;
using engine::JsonRecord;

namespace {

struct Item {
    std::string name;
    float weight = 1.0f;
    std::vector<bool> flags;
    void Visit(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("weight", weight);
        v.Field("flags", flags);
    }
};

struct Everything {
    int i = 0;
    float f = 0.0f;
    double d = 0.0;
    bool b = false;
    std::string s;
    engine::Vector2 v;
    engine::Color c;
    Item item;
    std::vector<Item> items;
    std::vector<engine::Vector2> points;
    std::vector<double> values;
    void Visit(FieldVisitor& vis) {
        vis.Field("i", i);
        vis.Field("f", f);
        vis.Field("d", d);
        vis.Field("b", b);
        vis.Field("s", s);
        vis.Field("v", v);
        vis.Field("c", c);
        vis.Field("item", item);
        vis.Field("items", items);
        vis.Field("points", points);
        vis.Field("values", values);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Everything e;
    std::string error;
    if (!JsonRecord::FromJson(text, e, &error)) {
        Check(!error.empty());
        return 0;
    }
    const std::string once = JsonRecord::ToJson(e);
    Everything again;
    Check(JsonRecord::FromJson(once, again, &error));
    Check(JsonRecord::ToJson(again) == once);
    return 0;
}
