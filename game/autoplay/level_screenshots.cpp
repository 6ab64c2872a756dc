#include "game/autoplay/level_screenshots.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "game/levels/level.h"
#include "game/levels/level_manager.h"
#include "game/screens/e_panel_type.h"
#include "game/screens/ui.h"

namespace kelvane {

namespace {

struct ShotState {
    bool installed = false;
    std::string folder;
    int hook = -1;
    engine::EventToken startedToken = 0;
    engine::EventToken endedToken = 0;
    // The picture of the release is taken in the frame after it, when it has been drawn.
    bool releasePending = false;
    std::string releaseName;
    // The level just won, for the win screen's picture.
    std::string wonName;
    // The panel on top and the frames it has been there.
    int panel = 0;
    int panelFrames = 0;
};

ShotState& S() {
    static ShotState s;
    return s;
}

// "level-007-zigzag" for the board now loaded.
std::string CurrentName() {
    const LevelManager* manager = LevelManager::TryInstance();
    if (!manager) return "level-000-board";
    std::string board = "board";
    if (const auto& t = manager->CurrentTemplate())
        if (const engine::SceneObject* proto = t.Prototype()) board = proto->Name();
    char level[16];
    std::snprintf(level, sizeof level, "%03d", manager->CurLevel());
    return std::string("level-") + level + "-" + board;
}

void Save(const std::string& name) {
    ShotState& s = S();
    std::error_code ec;
    std::filesystem::create_directories(s.folder, ec);
    const std::string file = (std::filesystem::path(s.folder) / (name + ".png")).string();
    if (!engine::RenderSystem::SaveScreenshot(file))
        engine::Log::Error("could not save the screenshot " + file);
}

// At the start of each frame: the last frame drawn is still in the target.
void OnFrameStart() {
    ShotState& s = S();
    if (s.releasePending) {
        s.releasePending = false;
        Save(s.releaseName + "-play");
    }
    const UI* ui = UI::Instance();
    const int panel = ui ? ui->CurrentPanelId() : 0;
    if (panel != s.panel) {
        s.panel = panel;
        s.panelFrames = 0;
    }
    ++s.panelFrames;
    if (panel == static_cast<int>(EPanelType::Win) && s.panelFrames == LevelScreenshots::kWinFrames)
        Save(s.wonName + "-win");
    if (panel == static_cast<int>(EPanelType::Chest) &&
        s.panelFrames == LevelScreenshots::kChestFrames)
        Save(s.wonName + "-chests");
}

}  // namespace

void LevelScreenshots::Install(const std::string& folder) {
    Uninstall();
    ShotState& s = S();
    s.installed = true;
    s.folder = folder;
    s.startedToken = Level::OnLevelStarted.Subscribe([] {
        ShotState& st = S();
        st.releasePending = true;
        st.releaseName = CurrentName();
    });
    s.endedToken = Level::OnLevelEnded.Subscribe([](bool win) {
        if (win) S().wonName = CurrentName();
    });
    s.hook = engine::World::AddHook(engine::FramePhase::Input, [](float) { OnFrameStart(); });
}

void LevelScreenshots::Uninstall() {
    ShotState& s = S();
    if (!s.installed) return;
    Level::OnLevelStarted.Unsubscribe(s.startedToken);
    Level::OnLevelEnded.Unsubscribe(s.endedToken);
    engine::World::RemoveHook(s.hook);
    s = ShotState{};
}

}  // namespace kelvane
