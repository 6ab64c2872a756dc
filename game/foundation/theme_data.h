#pragma once
// ThemeData: the colour theme last chosen, as stored in the profile; -1 means none.
namespace engine {
class FieldVisitor;
}

namespace kelvane {

class ThemeData {
public:
    /// No theme: both indices -1, not bonus.
    ThemeData() = default;
    ThemeData(int themeColorIndex, int themeIndex, bool isBonus)
        : _themeColorIndex(themeColorIndex), _themeIndex(themeIndex), _isBonus(isBonus) {}

    int ThemeColorIndex() const { return _themeColorIndex; }
    int ThemeIndex() const { return _themeIndex; }
    /// True when the theme was chosen for a bonus level.
    bool IsBonus() const { return _isBonus; }

    /// Declares the stored fields: _themeColorIndex, _themeIndex, _isBonus.
    void Visit(engine::FieldVisitor& v);
    bool operator==(const ThemeData&) const = default;

private:
    int _themeColorIndex = -1;
    int _themeIndex = -1;
    bool _isBonus = false;
};

}  // namespace kelvane
