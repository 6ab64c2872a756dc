/*
 * Checks where the game's data is kept on disk: in a folder set from code, absolute or relative,
 * or in the per-user one found through XDG_DATA_HOME. Each test works inside its own temporary
 * folder. The override outlives a single test, so the fixture resets it afterwards.
 */
#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_folder.h"

using engine::DataFolder;
using testing_support::TempFolder;

namespace {

class DataFolderTest : public ::testing::Test {
protected:
    // Runs before dir is destroyed, so the override is reset while its folder still exists.
    void TearDown() override { DataFolder::SetOverride(""); }
    TempFolder dir;
};

TEST_F(DataFolderTest, OverrideIsCreatedAndGivenWithoutTrailingSeparator) {
    DataFolder::SetOverride(dir.Path() + "/nested/data/");
    EXPECT_TRUE(DataFolder::HasOverride());
    EXPECT_EQ(DataFolder::Path(), dir.Path() + "/nested/data");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/nested/data"));
}

TEST_F(DataFolderTest, RelativeOverrideIsAnchoredAtTheCurrentFolder) {
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    DataFolder::SetOverride("saves");
    std::filesystem::current_path(before);  // a later change of folder must not move it
    EXPECT_EQ(DataFolder::Path(), dir.Path() + "/saves");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/saves"));
}

TEST_F(DataFolderTest, WithoutOverrideUsesThePerUserFolderOfTheGame) {
    const char* old = ::getenv("XDG_DATA_HOME");
    // Copied, because setenv may invalidate the pointer from getenv; nullopt keeps an unset
    // variable apart from an empty one.
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
    // Read while the variable points at dir; the checks wait until it is restored.
    const std::string path = DataFolder::Path();
    if (saved) {
        ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_FALSE(DataFolder::HasOverride());
    EXPECT_EQ(path, dir.Path() + "/Kelvane/Kelvane");
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

}  // namespace
