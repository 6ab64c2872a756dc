/*
 * Covers the two stores that hand out loaded content: ResourceStore for object templates and
 * AssetStore for assets. The tests check that a file is read once, that later requests share the
 * same object whichever form of its path they use, and that a statics or world reset makes the
 * template store read again. Failure has rules too: a bad path or file gives null and is logged
 * once over repeated requests. The table tests pin the error texts, and AssetStore::Build is run
 * on text held in the test, with no file behind it.
 */
#include "engine/content/resource_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "content_fixture.h"
#include "engine/content/asset_store.h"
#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"

namespace contenttest {
namespace {

using namespace engine;
namespace fs = std::filesystem;

class ResourceStoreTest : public ContentTest {};

TEST_F(ResourceStoreTest, LoadsOnceAndSharesThePrototype) {
    // A private copy of a template, changed on disk after the first load.
    fs::path dir = fs::temp_directory_path() / ("kelvane-store-" + std::to_string(::getpid()));
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files.
    fs::create_directories(dir / "templates");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the next Load reads it.
    auto write = [&](int value) {
        std::ofstream(dir / "templates" / "one.json")
            << R"({"name": "One", "components": [{"type": "TestMarker", "fields": {"_value": )" << value << "}}]}";
    };
    write(1);
    ResourceStore::SetContentRoot(dir.string());
    SceneObject* first = ResourceStore::Load("templates/one");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(ResourceStore::IsLoaded("one"));
    // The file now says 2, yet 1 is still expected below: a cached prototype does not follow
    // changes on disk.
    write(2);
    // The "templates/" folder and the ".json" ending are optional, so "one", "templates/one" and
    // "templates/one.json" all lead to one cache entry.
    EXPECT_EQ(ResourceStore::Load("one"), first);
    EXPECT_EQ(ResourceStore::Load("templates/one.json"), first);
    EXPECT_EQ(first->GetComponent<TestMarker>()->_value, 1);
    // A TemplateRef to a component type gives the component on the shared prototype itself, not on
    // a copy.
    EXPECT_EQ(TemplateRef<TestMarker>{"templates/one"}.Get(), first->GetComponent<TestMarker>());

    // Clearing the store (as a statics reset does) reads the file again.
    Statics::ResetAll();
    EXPECT_FALSE(ResourceStore::IsLoaded("one"));
    SceneObject* second = ResourceStore::Load("templates/one");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<TestMarker>()->_value, 2);
    // A world reset destroys prototypes; the store notices and loads again.
    World::Reset();
    EXPECT_FALSE(ResourceStore::IsLoaded("one"));
    ASSERT_NE(ResourceStore::Load("templates/one"), nullptr);
    // The content root is static and would outlive this test, so it goes back to the fixture
    // folder before the temporary one is deleted.
    ResourceStore::SetContentRoot(KELVANE_FIXTURES_DIR "/content");
    fs::remove_all(dir);
}

TEST_F(ResourceStoreTest, PrototypesSurviveSceneChanges) {
    SceneObject* proto = ResourceStore::Load("templates/coin");
    ASSERT_NE(proto, nullptr);
    // Each of these loads replaces the scene before it. A prototype that belonged to a scene would
    // be destroyed along with it.
    ASSERT_NE(World::LoadScene("Menu"), nullptr);
    ASSERT_NE(World::LoadScene("Board"), nullptr);
    EXPECT_EQ(ResourceStore::Load("templates/coin"), proto);
    EXPECT_TRUE(proto->Alive());
}

// One table row: the test's name suffix, the path to ask for and the whole log line expected.
struct BadFile {
    const char* name;
    std::string path;
    std::string message;
};
// GoogleTest prints a parameter with this operator; without it a failing row would show up as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const BadFile& c) { return os << c.name; }

std::vector<BadFile> BadFiles() {
    // FixtureFile is called without a fixture object, since the parameters are built before a test
    // runs. In the two nested rows each level adds its own note in brackets, innermost first:
    // cycle_a holds cycle_b, which asks for cycle_a again, so the note for CycleB/A comes before
    // the one for CycleA/B.
    const std::string a = ContentTest::FixtureFile("templates/cycle_a");
    const std::string b = ContentTest::FixtureFile("templates/cycle_b");
    return {
        {"Missing", "templates/ghost", ContentTest::FixtureFile("templates/ghost") + ": file not found"},
        {"ClimbsOut", "../../secret", R"(bad template path "../../secret": the path has an empty, "." or ".." part)"},
        {"Absolute", "/etc/passwd", R"(bad template path "/etc/passwd": the path must be relative to the content folder)"},
        {"Cycle", "templates/cycle_a",
         a + ": templates nest each other in a cycle: templates/cycle_a -> templates/cycle_b -> templates/cycle_a"
             " (in the template nested at " + b + ": CycleB/A) (in the template nested at " + a + ": CycleA/B)"},
        {"BrokenNested", "templates/holds_broken",
         ContentTest::FixtureFile("templates/broken") +
             R"(: Broken: field "_value": expected an integer, got "many" (in the template nested at )" +
             ContentTest::FixtureFile("templates/holds_broken") + ": Holder/Piece)"},
    };
}

class TemplateFileErrors : public ContentTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(TemplateFileErrors, LoggedOnceAndNull) {
    LogCapture log;
    // Three requests, the last through InstantiateFromPath, must share a single log line.
    EXPECT_EQ(ResourceStore::Load(GetParam().path), nullptr);
    EXPECT_EQ(ResourceStore::Load(GetParam().path), nullptr);
    EXPECT_EQ(InstantiateFromPath(GetParam().path), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, GetParam().message);
    // A template can fail after some of its objects exist, as when a nested one is broken. Those
    // objects must be gone again.
    EXPECT_EQ(World::ObjectCount(), 0u);
}

// GoogleTest accepts only letters, digits and underscores in these suffixes, and they must be
// unique, so a new row needs such a name.
INSTANTIATE_TEST_SUITE_P(Table, TemplateFileErrors, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty path means that no template was chosen. It is not an error, so nothing is logged.
TEST_F(ResourceStoreTest, TemplateRefOfAnEmptyPathIsNull) {
    LogCapture log;
    TemplateRef<SceneObject> none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Prototype(), nullptr);
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_TRUE(log.Lines().empty());
}

// ---- assets ----

TEST_F(ResourceStoreTest, AssetsAreLoadedOnceAndShared) {
    AssetRef<TestPalette> ref{"assets/palette"};
    TestPalette* palette = ref.Get();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->_title, "Warm");
    ASSERT_EQ(palette->_colors.size(), 3u);
    EXPECT_EQ(palette->_colors[0], (Color{1, 0, 0, 1}));
    EXPECT_EQ(palette->_colors[2], (Color{0, 0, 1, 0.5f}));
    // A template named inside an asset resolves to the same prototype that ResourceStore hands
    // out.
    EXPECT_EQ(palette->_preview.Get(), ResourceStore::Load("templates/coin"));
    EXPECT_EQ(AssetStore::Get<TestPalette>("palette"), palette);
    EXPECT_EQ(ref->_title, "Warm");
    EXPECT_TRUE(AssetStore::IsLoaded("assets/palette"));
}

TEST_F(ResourceStoreTest, AssetOfAnotherTypeIsNullAndLoggedOnce) {
    LogCapture log;
    // The file itself is sound. Only the request for it as a TestPrices fails, and the second Get
    // adds no second log line.
    AssetRef<TestPrices> wrong{"assets/palette"};
    EXPECT_EQ(wrong.Get(), nullptr);
    EXPECT_EQ(wrong.Get(), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text,
              ContentTest::FixtureFile("assets/palette") + ": expected a TestPrices asset, got a TestPalette");
    // The failed request must not spoil the cached asset for callers that ask for the right type.
    EXPECT_NE(AssetStore::Get<TestPalette>("assets/palette"), nullptr);
}

struct BadAsset {
    const char* name;
    std::string text;
    std::string message;
    // The known kinds include the game's own asset kinds, linked into the same binary, so
    // only the start of that message is fixed.
    bool startsWith = false;
};
std::ostream& operator<<(std::ostream& os, const BadAsset& c) { return os << c.name; }

class AssetErrors : public ContentTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(AssetErrors, OneClearError) {
    ContentError err;
    // Build reports through err instead of the log, and "a.json" is only the name put in front of
    // the message.
    EXPECT_EQ(AssetStore::Build(GetParam().text, "a.json", err), nullptr);
    if (GetParam().startsWith) {
        EXPECT_EQ(err.Text().substr(0, GetParam().message.size()), GetParam().message);
        // The comma in the search text also shows that the list goes on after TestPalette.
        EXPECT_NE(err.Text().find("TestPalette, "), std::string::npos) << err.Text();
    } else {
        EXPECT_EQ(err.Text(), GetParam().message);
    }
}

// In the Syntax row the text {"kind": with its trailing space is 9 characters long, so the parser
// meets the end of input at column 10.
INSTANTIATE_TEST_SUITE_P(
    Table, AssetErrors,
    ::testing::Values(
        BadAsset{"NotAnObject", "[]", R"(a.json: expected an asset object {"kind": "AssetType", fields...}, got an array)"},
        BadAsset{"NoKind", R"({"_prices": []})",
                 R"(a.json: expected an asset object {"kind": "AssetType", fields...}, got an object without a "kind" name)"},
        BadAsset{"UnknownKind", R"({"kind": "Nope"})",
                 R"(a.json: unknown kind "Nope" of Asset (known: )", true},
        BadAsset{"FieldType", R"({"kind": "TestPrices", "_prices": [1, "two"]})",
                 R"(a.json: field "_prices[1]": expected an integer, got "two")"},
        BadAsset{"UnknownField", R"({"kind": "TestPrices", "_price": []})",
                 R"(a.json: field "_price": unknown field of TestPrices)"},
        BadAsset{"ObjectReference", R"({"kind": "TestPrices", "_owner": "Ball"})",
                 R"(a.json: field "_owner": references to objects are not possible here (this file holds no objects))"},
        BadAsset{"Syntax", R"({"kind": )", "a.json: invalid JSON: parse error at line 1, column 10: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourceStoreTest, MissingAssetIsLoggedOnce) {
    LogCapture log;
    EXPECT_EQ(AssetStore::Load("assets/ghost"), nullptr);
    // The short name leads to the same missing file, so it counts as a repeat of the first failure
    // and not as a new one.
    EXPECT_EQ(AssetStore::Get<TestPalette>("ghost"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, ContentTest::FixtureFile("assets/ghost") + ": file not found");
}

}  // namespace
}  // namespace contenttest
