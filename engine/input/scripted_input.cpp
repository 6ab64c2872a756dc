/*
 * Builds SDL touch, mouse and window events from screen positions and hands them to
 * Input::ProcessEvent, so scripted fingers go through the same queue as a device's. Immediate
 * calls send at once, while the frame-numbered ones wait in _scheduled until Input's update calls
 * Flush for a frame that has reached them. Each object registers itself with Input for its
 * lifetime, and _nextDue tells Input the earliest frame at which it must be asked.
 */
#include "engine/input/scripted_input.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace engine {

namespace {

// The touch device number scripted fingers claim to come from.
constexpr SDL_TouchID kScriptedTouchDevice = 7;

// Inverts the conversion in ProcessEvent: on a 540 x 960 screen, (270, 240) becomes (0.5, 0.75),
// which is read back as (270, 240).
SDL_Event TouchEvent(Uint32 type, std::int64_t finger, Vector2 screen) {
    const Vector2 size = Input::ScreenSize();
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = kScriptedTouchDevice;
    e.tfinger.fingerId = static_cast<SDL_FingerID>(finger);
    e.tfinger.x = screen.x / size.x;
    e.tfinger.y = 1.0f - screen.y / size.y;  // SDL counts from the top
    e.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    return e;
}

SDL_Event MouseEvent(Uint32 type, Vector2 screen, bool held) {
    const Vector2 size = Input::ScreenSize();
    const int x = static_cast<int>(std::lround(screen.x));
    // Mouse events carry whole pixels, so fractions are lost: at height 960, y 240.4 is sent as
    // 720 and read back as 240.
    const int y = static_cast<int>(std::lround(size.y - screen.y));
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.type = type;
        e.motion.which = 0;
        // ProcessEvent reads this mask to tell a drag (Move) from a Hover.
        e.motion.state = held ? SDL_BUTTON_LMASK : 0;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.type = type;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

SDL_Event WindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

}  // namespace

ScriptedInput::ScriptedInput() {
    Input::AddSource(this);
}

ScriptedInput::~ScriptedInput() {
    // Input holds a raw pointer to this object, so it must be gone before the memory is.
    Input::RemoveSource(this);
}

void ScriptedInput::Down(std::int64_t finger, Vector2 screen) {
    Send(Kind::Down, finger, screen);
}
void ScriptedInput::Move(std::int64_t finger, Vector2 screen) {
    Send(Kind::Move, finger, screen);
}
void ScriptedInput::Up(std::int64_t finger, Vector2 screen) {
    Send(Kind::Up, finger, screen);
}

void ScriptedInput::Send(Kind kind, std::int64_t finger, Vector2 screen) {
    Uint32 type = kind == Kind::Down ? SDL_FINGERDOWN
                  : kind == Kind::Up ? SDL_FINGERUP
                                     : SDL_FINGERMOTION;
    Input::ProcessEvent(TouchEvent(type, finger, screen));
}

void ScriptedInput::MouseDown(Vector2 screen) {
    _mouseHeld = true;
    Input::ProcessEvent(MouseEvent(SDL_MOUSEBUTTONDOWN, screen, true));
}
void ScriptedInput::MouseMove(Vector2 screen) {
    Input::ProcessEvent(MouseEvent(SDL_MOUSEMOTION, screen, _mouseHeld));
}
void ScriptedInput::MouseUp(Vector2 screen) {
    _mouseHeld = false;
    Input::ProcessEvent(MouseEvent(SDL_MOUSEBUTTONUP, screen, false));
}

void ScriptedInput::FocusLost() {
    Input::ProcessEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
}
void ScriptedInput::FocusGained() {
    Input::ProcessEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
}

void ScriptedInput::DownAt(std::int64_t frame, std::int64_t finger, Vector2 screen) {
    Schedule(frame, Kind::Down, finger, screen);
}
void ScriptedInput::MoveAt(std::int64_t frame, std::int64_t finger, Vector2 screen) {
    Schedule(frame, Kind::Move, finger, screen);
}
void ScriptedInput::UpAt(std::int64_t frame, std::int64_t finger, Vector2 screen) {
    Schedule(frame, Kind::Up, finger, screen);
}

void ScriptedInput::Schedule(std::int64_t frame, Kind kind, std::int64_t finger, Vector2 screen) {
    // World::Reset drops the input hook; without a new one no update would run to flush this
    // event.
    Input::EnsureHook();
    _scheduled.push_back({frame, kind, finger, screen});
    _nextDue = std::min(_nextDue, frame);
    // Lowers the due frame shared by all sources; otherwise Update's short path could skip the
    // frame.
    Input::NoteScheduled(frame);
}

void ScriptedInput::FindNextDue() {
    _nextDue = kNever;
    for (const Scheduled& s : _scheduled) _nextDue = std::min(_nextDue, s.frame);
}

void ScriptedInput::Flush(std::int64_t frame) {
    // Most frames have nothing due.
    if (!Due(frame)) return;
    // In the order scheduled; anything overdue goes out too.
    std::vector<Scheduled> due;
    // With frames 5, 3 and 9 scheduled, a flush at 5 takes 5 then 3 and leaves _nextDue at 9.
    std::erase_if(_scheduled, [&](const Scheduled& s) {
        if (s.frame > frame) return false;
        due.push_back(s);
        return true;
    });
    FindNextDue();
    // Positions become SDL coordinates only here, using the screen size at sending time.
    // ProcessEvent just queues them, and UpdateFully applies the queue after the flush, in this
    // same frame.
    for (const Scheduled& s : due) Send(s.kind, s.finger, s.screen);
}

}  // namespace engine
