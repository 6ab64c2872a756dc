#pragma once
// ScriptedInput: touches for tests and bots, fed through the same path as real ones.
//
// Each call builds the SDL event a device would send and hands it to Input::ProcessEvent,
// so it is seen at the start of the next frame. Events may also be scheduled for a frame
// number (Time::FrameCount()): they are sent at the start of that frame, before the frame's
// input is applied, so they are seen in that very frame.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class ScriptedInput {
public:
    ScriptedInput();
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    /// A device finger touches at a screen position (pixels, origin bottom-left). Device
    /// fingers are any numbers; Input numbers them from 0 as they touch.
    void Down(std::int64_t finger, Vector2 screen);
    /// The held finger moves to the position.
    void Move(std::int64_t finger, Vector2 screen);
    /// The finger is lifted at the position.
    void Up(std::int64_t finger, Vector2 screen);
    /// The left mouse button goes down, moves or comes up at the position.
    void MouseDown(Vector2 screen);
    void MouseMove(Vector2 screen);
    void MouseUp(Vector2 screen);
    /// The window loses or regains the focus.
    void FocusLost();
    void FocusGained();

    /// Schedules a Down/Move/Up for the start of the given frame.
    void DownAt(std::int64_t frame, std::int64_t finger, Vector2 screen);
    void MoveAt(std::int64_t frame, std::int64_t finger, Vector2 screen);
    void UpAt(std::int64_t frame, std::int64_t finger, Vector2 screen);
    /// Number of scheduled events not yet sent.
    int Pending() const { return static_cast<int>(_scheduled.size()); }
    /// Drops the scheduled events.
    void ClearSchedule() {
        _scheduled.clear();
        _nextDue = kNever;
    }
    /// Drops the scheduled events of one device finger; the others stay scheduled.
    void ClearSchedule(std::int64_t finger) {
        std::erase_if(_scheduled, [finger](const Scheduled& s) { return s.finger == finger; });
        FindNextDue();
    }

private:
    friend class Input;
    enum class Kind { Down, Move, Up };
    struct Scheduled {
        std::int64_t frame;
        Kind kind;
        std::int64_t finger;
        Vector2 screen;
    };
    static constexpr std::int64_t kNever = INT64_MAX;
    void Send(Kind kind, std::int64_t finger, Vector2 screen);
    void Schedule(std::int64_t frame, Kind kind, std::int64_t finger, Vector2 screen);
    void FindNextDue();
    /// Whether anything scheduled is due at the frame.
    bool Due(std::int64_t frame) const { return _nextDue <= frame; }
    /// Sends what is due at the frame.
    void Flush(std::int64_t frame);

    std::vector<Scheduled> _scheduled;
    std::int64_t _nextDue = kNever;  // the earliest frame in _scheduled; kNever when empty
    bool _mouseHeld = false;
};

}  // namespace engine
