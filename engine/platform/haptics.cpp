/*
 * Sends named patterns to one process-wide backend, which may be absent. The desktop backend turns
 * a pattern into a rumble strength and length and opens its SDL device at the first Play or
 * Supported; the recording backend stores patterns with the game time instead. Installing a
 * backend destroys the one before it.
 */
#include "engine/platform/haptics.h"

#include <SDL.h>

#include "engine/core/time.h"

namespace engine {

namespace {
std::unique_ptr<IHapticsBackend>& Current() {
    static std::unique_ptr<IHapticsBackend> b;
    return b;
}

// Rumble strength (0..1) and length (ms) standing in for each pattern on a rumble device.
struct Rumble {
    float strength;
    Uint32 ms;
};
Rumble RumbleFor(EHapticPattern p) {
    switch (p) {
        case EHapticPattern::Selection: return {0.2f, 10};
        case EHapticPattern::Success: return {0.5f, 60};
        case EHapticPattern::Warning: return {0.6f, 80};
        case EHapticPattern::Failure: return {0.8f, 120};
        case EHapticPattern::LightImpact: return {0.3f, 15};
        case EHapticPattern::MediumImpact: return {0.5f, 25};
        case EHapticPattern::HeavyImpact: return {0.9f, 40};
    }
    // Reached only by a value outside the named patterns; each of those returns above.
    return {0.5f, 20};
}

class DesktopHaptics : public IHapticsBackend {
public:
    // The device is closed before the subsystem it belongs to is shut down.
    ~DesktopHaptics() override {
        if (_device) SDL_HapticClose(_device);
        if (_sdlStarted) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
    void Play(EHapticPattern p) override {
        Open();
        if (!_device) return;  // no device: nothing, as a phone without haptics
        Rumble r = RumbleFor(p);
        SDL_HapticRumblePlay(_device, r.strength, r.ms);
    }
    bool Supported() const override {
        Open();
        return _device != nullptr;
    }

private:
    // The device is looked for when first needed: the search scans the input devices,
    // which start-up need not wait for.
    void Open() const {
        if (_opened) return;
        // Set before the attempt, so the search runs once per backend: after a failure, later
        // calls play nothing, and a device attached afterwards is not noticed.
        _opened = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
        // Stays true even when no device is found, so the destructor still balances the successful
        // start.
        _sdlStarted = true;
        if (SDL_NumHaptics() > 0) {
            _device = SDL_HapticOpen(0);
            // A device that cannot rumble is given up, and Supported then reports false.
            if (_device && SDL_HapticRumbleInit(_device) != 0) {
                SDL_HapticClose(_device);
                _device = nullptr;
            }
        }
    }
    // These are mutable because Supported is const yet may be the call that opens the device.
    mutable SDL_Haptic* _device = nullptr;
    mutable bool _sdlStarted = false;
    mutable bool _opened = false;
};
}  // namespace

const char* HapticPatternName(EHapticPattern p) {
    switch (p) {
        case EHapticPattern::Selection: return "selection";
        case EHapticPattern::Success: return "success";
        case EHapticPattern::Warning: return "warning";
        case EHapticPattern::Failure: return "failure";
        case EHapticPattern::LightImpact: return "light";
        case EHapticPattern::MediumImpact: return "medium";
        case EHapticPattern::HeavyImpact: return "heavy";
    }
    return "?";
}

void RecordingHaptics::Play(EHapticPattern pattern) {
    // Drops the oldest entry first: the 1025th pattern pushes out the first and the size stays
    // 1024.
    if (_played.size() >= kLimit) _played.erase(_played.begin());
    _played.push_back({pattern, Time::GetTime()});
}

int RecordingHaptics::Count(EHapticPattern p) const {
    int n = 0;
    for (auto& h : _played) n += h.pattern == p ? 1 : 0;
    return n;
}

void Haptics::Play(EHapticPattern pattern) {
    if (auto& b = Current()) b->Play(pattern);
}

bool Haptics::Supported() { return Current() && Current()->Supported(); }

void Haptics::SetBackend(std::unique_ptr<IHapticsBackend> backend) { Current() = std::move(backend); }

RecordingHaptics& Haptics::UseRecording() {
    auto r = std::make_unique<RecordingHaptics>();
    // Taken before the move; the object itself stays where it is, so the reference holds until
    // another backend is installed or this one is removed.
    RecordingHaptics& ref = *r;
    Current() = std::move(r);
    return ref;
}

// No SDL call is made here.
void Haptics::UseDesktop() { Current() = std::make_unique<DesktopHaptics>(); }

IHapticsBackend* Haptics::Backend() { return Current().get(); }

}  // namespace engine
