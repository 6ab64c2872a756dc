// The fixture board with every piece, drawn offscreen: each piece shows in its own colours
// where it stands, and the skins are told apart by their looks as well as their colours.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/content/asset_store.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/render_vertex.h"
#include "engine/render/renderer.h"
#include "game/gameplay/key_spawner.h"
#include "game/store/skin_item_settings.h"
#include "game/store/skins_list.h"
#include "pieces_fixture.h"

using engine::Color32;
using engine::Vector2;
using pieces_test::PiecesTest;

namespace {

constexpr int kWidth = 540, kHeight = 960;

// Each cast keeps only the low 8 bits, so 0xffc93c gives 255, 201, 60. Alpha is fixed at 255
// because the whole colour, alpha included, is compared with the pixel read.
Color32 Hex(unsigned rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), 255};
}

class PiecesBoard : public PiecesTest {
protected:
    void SetUp() override {
        PiecesTest::SetUp();
        ASSERT_TRUE(engine::RenderSystem::InitOffscreen(kWidth, kHeight));
        camera = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->Owner().SetTag("MainCamera");
        // The size is half the view's height, chosen so that the view is 5.71 units wide: 5.71 /
        // 1.125 is about 5.076, and twice that times 540 / 960 is 5.71 again. The leading 2.0f
        // keeps the division out of integers, where 540 / 960 would be 0.
        camera->SetOrthographicSize(5.71f / (2.0f * kWidth / kHeight));
        // In bytes this is 0x212633, the colour the "between" samples expect where no piece covers
        // the board.
        camera->SetBackgroundColor({0.13f, 0.15f, 0.2f, 1.0f});
    }
    void TearDown() override {
        engine::RenderSystem::Shutdown();
        PiecesTest::TearDown();
    }
    // Screen points count y upwards while pixel rows count down from the top, so y is flipped:
    // screen y 0 reads row 959.
    Color32 PixelAt(Vector2 world) {
        const Vector2 s = camera->WorldToScreenPoint(world);
        return engine::RenderSystem::GetRenderer()->ReadPixel(static_cast<int>(s.x),
                                                               kHeight - 1 - static_cast<int>(s.y));
    }
    engine::Camera* camera = nullptr;
};

TEST_F(PiecesBoard, EveryPieceShowsWhereItStands) {
    pieces_test::MixedContent content;
    engine::SceneObject* board = Place("templates/test/board");
    ASSERT_NE(board, nullptr);
    // The keys are not there until their spawners make them, so this has to come before the frame
    // that is drawn, or the key shaft sample would find no key.
    for (auto* keys : board->GetComponentsInChildren<kelvane::KeySpawner>()) ASSERT_NE(keys->SpawnKey(), nullptr);
    Frames(1);

    const struct {
        const char* piece;
        Vector2 at;
        unsigned colour;
    } expected[] = {
        {"saw hub", {1.7f, 0.9f}, 0x3a3e48},
        {"saw disc", {1.7f - 0.075f, 0.9f + 0.13f}, 0x8a909c},
        {"saw tooth", {1.7f + 0.31f, 0.9f + 0.078f}, 0xb9bec9},
        {"between teeth", {1.7f + 0.347f, 0.9f - 0.018f}, 0x212633},
        {"coin face", {-1.1f + 0.098f, 3.05f}, 0xffc93c},
        {"key shaft", {1.9f + 0.05f, 2.4f}, 0xf2b705},
        {"spike", {-1.7f, -4.9f + 0.06f}, 0xc9ccd6},
        {"between spikes", {-1.7f + 0.09f, -4.9f + 0.18f}, 0x212633},
        {"basket wall", {1.5f - 0.49f, -4.9f + 0.3f}, 0xe9ecf2},
        {"ramp", {-1.0f, 2.7f}, 0x39404f},
    };
    // Colours are compared exactly, with no tolerance, so each sample point must lie well inside a
    // flat area; a blended edge pixel would fail.
    for (const auto& e : expected) {
        const Color32 got = PixelAt(e.at);
        const Color32 want = Hex(e.colour);
        EXPECT_EQ(got, want) << e.piece << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
}

TEST_F(PiecesBoard, SkinsDifferInLookAndShowTheirColour) {
    const auto* list = engine::AssetStore::Get<kelvane::SkinsList>("assets/store/skins_list");
    ASSERT_NE(list, nullptr);
    // Drawn twice their size, so that each look spans many pixels.
    std::set<std::vector<int>> looks;
    // Rows of seven across the view, as many rows as the list needs.
    auto spot = [](std::size_t n) { return Vector2{-2.2f + 0.75f * (n % 7), 3.0f - 0.75f * (n / 7)}; };
    std::size_t n = 0;
    for (const auto& ref : list->Skins()) {
        const kelvane::SkinItemSettings* skin = ref.Get();
        // Index 8, for example, goes to column 1 of row 1, at (-1.45, 2.25).
        engine::SceneObject* look = Place(skin->Template().path, spot(n++));
        ASSERT_NE(look, nullptr);
        look->GetTransform().SetLocalScale({2.0f, 2.0f});
    }
    Frames(1);
    // Counting starts again so that each skin is read at the spot where the first loop placed it.
    n = 0;
    for (const auto& ref : list->Skins()) {
        const Vector2 at = spot(n++);
        const kelvane::SkinItemSettings* skin = ref.Get();
        std::vector<int> signature;
        bool showsColour = false;
        const Color32 colour = Color32::From(skin->Color());
        // The 9 by 9 samples reach 0.28 units to each side, and the spots are 0.75 apart, so no
        // grid runs into its neighbour's.
        for (int i = -4; i <= 4; ++i)
            for (int j = -4; j <= 4; ++j) {
                const Color32 p = PixelAt({at.x + i * 0.07f, at.y + j * 0.07f});
                // One int holds the three colour bytes; alpha is left out.
                signature.push_back(p.r << 16 | p.g << 8 | p.b);
                showsColour = showsColour || p == colour;
            }
        EXPECT_TRUE(showsColour) << skin->Id();
        looks.insert(signature);
    }
    // The set drops equal signatures, so the sizes match only if no two skins gave the same 81
    // samples.
    EXPECT_EQ(looks.size(), list->Skins().size());
}

}  // namespace
