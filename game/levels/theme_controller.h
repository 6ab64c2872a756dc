#pragma once
// ThemeController: the colour theme behind the board, a backdrop template tinted with one
// colour. Ordinary and bonus levels draw from their own lists. A new draw avoids the
// backdrop index and the colour index of the draw before (whichever lists that came from);
// every choice is kept in the profile's ThemeData (saved at the profile's next save point)
// so that the next launch can show it again.
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace kelvane {

class ThemeItem;

class ThemeController : public engine::Component {
public:
    ENGINE_COMPONENT(ThemeController)

    /// Declares _themesTemplateList, _colorsList, _bonusThemeTemplateList, _bonusColorList.
    void Visit(engine::FieldVisitor& v) override;

    /// Replaces the backdrop with a random one from the bonus lists (isBonus) or the
    /// ordinary lists, tints it with a random colour and stores the choice in the profile.
    void CreateRandomTheme(bool isBonus);
    /// Replaces the backdrop with the one the profile stores. Stored indices outside the
    /// current lists (the authored lists changed) draw a new theme from the stored lists.
    void LoadLastSavedTheme();
    /// True when the profile stores both a colour index and a theme index.
    bool SavedThemeExists() const;

    /// The backdrop now shown; nullptr when none.
    ThemeItem* CurrentTheme() const { return _currentTheme.Get(); }
    /// Index of the last backdrop drawn (in its list), -1 for none.
    int CurThemeIndex() const { return _curThemeIndex; }
    /// Index of the last colour drawn (in its list), -1 for none.
    int CurColorIndex() const { return _curColorIndex; }

private:
    using TemplateList = std::vector<engine::TemplateRef<ThemeItem>>;
    void DestroyCurrentTheme();
    ThemeItem* ShowBackdrop(const engine::TemplateRef<ThemeItem>& backdrop);

    TemplateList _themesTemplateList;
    std::vector<engine::Color> _colorsList;
    TemplateList _bonusThemeTemplateList;
    std::vector<engine::Color> _bonusColorList;
    engine::Ref<ThemeItem> _currentTheme;
    int _curThemeIndex = -1;
    int _curColorIndex = -1;
};

}  // namespace kelvane
