#pragma once
// DevHideButtons: shows or hides every developer-only object (DevModeOnly) at once, so a
// tester can take clean pictures of the game and bring the tools back with one tap.
//
// - Creation (Awake): the labels of `_clickableTexts` start to catch the pointer, a Button
//   is added to this object whose click flips Active() and applies it, and the component
//   follows the panel manager's OnPanelChanged to apply Active() after every panel change.
// - Applying (also whenever the component is enabled): every developer-only object in the
//   loaded scenes, inactive ones included, joins the cache of objects seen so far; then
//   each cached object that still exists is set active or inactive as Active() says.
//   Developer-only objects are therefore shown by default: an object that must start
//   hidden (a log that a switch turns on) goes unmarked under a marked holder, so it hides
//   with the tools and comes back as its own switch left it.
// - Keep this object itself unmarked: once hidden it could not be tapped again.
// Active() and the cache are shared by every DevHideButtons; a statics reset brings back
// Active() == true and an empty cache.
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
}

namespace kelvane {

class DevModeOnly;
class UI;

class DevHideButtons : public engine::Component {
public:
    ENGINE_COMPONENT(DevHideButtons)

    /// Declares _clickableTexts.
    void Visit(engine::FieldVisitor& v) override;
    /// Makes the labels clickable, adds the toggle button and follows panel changes.
    void Awake() override;
    /// Applies Active().
    void OnEnable() override;
    /// Stops following panel changes.
    void OnDestroy() override;

    /// Whether developer-only objects are shown (initially true).
    static bool Active() { return s_active; }
    /// Flips Active() and applies it: the toggle button's click.
    void Toggle();
    /// Caches the developer-only objects of the loaded scenes and sets every cached one
    /// that still exists to Active().
    static void Apply();
    /// Developer-only objects seen so far that still exist.
    static std::size_t CachedCount();

private:
    std::vector<engine::Ref<engine::Label>> _clickableTexts;
    engine::Ref<UI> _ui;
    engine::EventToken _panelToken = 0;

    static inline bool s_active = true;
    static std::vector<engine::Ref<DevModeOnly>>& Cache();
    static const bool s_resetRegistered;
};

}  // namespace kelvane
