/*
 * Draws, shows and remembers a tinted backdrop. A draw removes the old backdrop, picks a template
 * and a colour independently, each avoiding its previous index, and writes both indices with the
 * bonus flag to the profile. A restore reads them back and turns into a draw when either index no
 * longer fits its list. One backdrop is tracked at a time, and an empty reference means there is
 * nothing to tint.
 */
#include "game/levels/theme_controller.h"

#include <algorithm>
#include <string>

#include "engine/content/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "game/foundation/main_manager.h"
#include "game/levels/theme_item.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(ThemeController);

namespace {

// The entries a new draw may pick: all but the one at `avoid`. A list of one entry keeps
// it, so a short list repeats instead of failing.
template <typename T>
std::vector<T> Candidates(const std::vector<T>& list, int avoid) {
    std::vector<T> out;
    // An avoid of -1, or one past the end because the other list was longer, excludes nothing.
    // With four entries and avoid 1, the result holds entries 0, 2 and 3.
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (i != avoid) out.push_back(list[static_cast<std::size_t>(i)]);
    return out.empty() ? list : out;
}

template <typename T>
int FirstIndexOf(const std::vector<T>& list, const T& value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

ProfileData& Data() {
    return MainManager::Instance()->GetProfile().Data();
}

}  // namespace

void ThemeController::Visit(engine::FieldVisitor& v) {
    v.Field("_themesTemplateList", _themesTemplateList);
    v.Field("_colorsList", _colorsList);
    v.Field("_bonusThemeTemplateList", _bonusThemeTemplateList);
    v.Field("_bonusColorList", _bonusColorList);
}

void ThemeController::DestroyCurrentTheme() {
    if (ThemeItem* item = _currentTheme.Get()) engine::SceneObject::Destroy(&item->Owner());
    // Cleared at once, so that a draw which shows no backdrop finds nothing to tint.
    _currentTheme.Reset();
}

// Callers destroy the old backdrop first, because the reference is simply overwritten on success
// and left untouched on failure.
ThemeItem* ThemeController::ShowBackdrop(const engine::TemplateRef<ThemeItem>& backdrop) {
    ThemeItem* prototype = backdrop.Get();
    if (!prototype) {
        engine::Log::Error("ThemeController: the backdrop \"" + backdrop.path +
                           "\" does not load or has no ThemeItem");
        return nullptr;
    }
    ThemeItem* item = engine::Instantiate(prototype, &GetTransform(), true);
    _currentTheme.Reset(item);
    return item;
}

void ThemeController::CreateRandomTheme(bool isBonus) {
    DestroyCurrentTheme();
    const TemplateList& themes = isBonus ? _bonusThemeTemplateList : _themesTemplateList;
    const std::vector<engine::Color>& colors = isBonus ? _bonusColorList : _colorsList;

    if (themes.empty()) {
        engine::Log::Error(std::string("ThemeController: no ") + (isBonus ? "bonus " : "") +
                           "backdrops to draw from");
    } else {
        const TemplateList candidates = Candidates(themes, _curThemeIndex);
        const auto& chosen = candidates[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(candidates.size())))];
        ShowBackdrop(chosen);
        // Positions in the shortened list differ from those in the full one: with four entries and
        // avoid 1, a draw of 1 is entry 2. The full list is therefore searched, and equal entries
        // yield the first index.
        _curThemeIndex = FirstIndexOf(themes, chosen);
    }

    if (colors.empty()) {
        engine::Log::Error(std::string("ThemeController: no ") + (isBonus ? "bonus " : "") +
                           "colours to draw from");
    } else {
        const std::vector<engine::Color> candidates = Candidates(colors, _curColorIndex);
        const engine::Color color = candidates[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(candidates.size())))];
        // The backdrop may have failed to load; the colour index is recorded all the same.
        if (ThemeItem* item = _currentTheme.Get()) item->SetColor(color);
        _curColorIndex = FirstIndexOf(colors, color);
    }

    Data().SetThemeData(ThemeData(_curColorIndex, _curThemeIndex, isBonus));
}

void ThemeController::LoadLastSavedTheme() {
    DestroyCurrentTheme();
    const ThemeData saved = Data().ThemeData();
    const TemplateList& themes = saved.IsBonus() ? _bonusThemeTemplateList : _themesTemplateList;
    const std::vector<engine::Color>& colors = saved.IsBonus() ? _bonusColorList : _colorsList;
    const int themeIndex = saved.ThemeIndex();
    const int colorIndex = saved.ThemeColorIndex();
    // Both indices are checked before either is used, so one bad value discards the pair. An index
    // of 3, for example, fails in a list cut to three entries.
    if (themeIndex < 0 || themeIndex >= static_cast<int>(themes.size()) || colorIndex < 0 ||
        colorIndex >= static_cast<int>(colors.size())) {
        engine::Log::Warning(
            "ThemeController: the saved theme is not in the lists; drawing a new one");
        CreateRandomTheme(saved.IsBonus());
        return;
    }
    if (ThemeItem* item = ShowBackdrop(themes[static_cast<std::size_t>(themeIndex)]))
        item->SetColor(colors[static_cast<std::size_t>(colorIndex)]);
}

bool ThemeController::SavedThemeExists() const {
    const ThemeData& saved = Data().ThemeData();
    // Tests only for -1, the value before a first draw; LoadLastSavedTheme checks the ranges.
    return saved.ThemeColorIndex() != -1 && saved.ThemeIndex() != -1;
}

}  // namespace kelvane
