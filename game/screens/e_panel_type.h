#pragma once
// EPanelType: the identifiers of the game's screens. The panel manager keys panels by plain
// ints, so any int enumeration can name panels; 0 is no panel.
namespace kelvane {

/// The game's panels by identifier.
enum class EPanelType {
    MainPanel = 1,
    GamePlayPanel = 2,
    Store = 3,
    Chest = 4,
    Settings = 5,
    Win = 6,
};

}  // namespace kelvane
