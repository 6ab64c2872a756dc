#pragma once
// Haptics with named patterns. The game plays patterns only; whether vibration is wanted is
// the game's own setting. A backend delivers them: a recording one for tests, a desktop one
// that drives an SDL haptic device when there is one and otherwise plays nothing.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

/// The named haptic patterns a phone offers.
enum class EHapticPattern {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
};

const char* HapticPatternName(EHapticPattern p);

class IHapticsBackend {
public:
    virtual ~IHapticsBackend() = default;
    /// Plays the pattern if the device can; never falls back to a plain vibration.
    virtual void Play(EHapticPattern pattern) = 0;
    /// True when the device has haptics at all.
    virtual bool Supported() const = 0;
};

/// One played pattern with the game time (seconds) it was played at.
struct PlayedHaptic {
    EHapticPattern pattern;
    double gameTime;
};

/// Keeps the played patterns in order (the newest kLimit of them, so a long headless
/// session stays in bounded memory); for tests and bots.
class RecordingHaptics : public IHapticsBackend {
public:
    /// Patterns kept at most.
    static constexpr std::size_t kLimit = 1024;

    void Play(EHapticPattern pattern) override;
    bool Supported() const override { return true; }
    /// The kept patterns, oldest first.
    const std::vector<PlayedHaptic>& Played() const { return _played; }
    int Count(EHapticPattern p) const;
    void Clear() { _played.clear(); }

private:
    std::vector<PlayedHaptic> _played;
};

/// The process-wide haptics facade.
class Haptics {
public:
    /// Plays a pattern through the current backend (nothing when none is set).
    static void Play(EHapticPattern pattern);
    static bool Supported();
    /// Installs a backend; the facade owns it. nullptr removes it.
    static void SetBackend(std::unique_ptr<IHapticsBackend> backend);
    /// Installs a recording backend and returns it (owned by the facade).
    static RecordingHaptics& UseRecording();
    /// Installs the desktop backend: an SDL haptic device if one is attached.
    static void UseDesktop();
    static IHapticsBackend* Backend();
};

}  // namespace engine
