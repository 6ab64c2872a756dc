#pragma once
// AnimationState: plays skeletal animations on numbered tracks and raises their events.
//
// - SetAnimation(track, name, loop) replaces what the track plays (its queue is dropped and
//   the old entry ends); AddAnimation queues after the track's last entry.
// - Update(seconds) advances every track: events passed fire (each once per cycle, see
//   WalkPlayhead), a cycle end raises OnComplete (once for a non-looping entry, every cycle
//   for a looping one), and a queued entry takes over at its start time.
// - Apply(skeleton) poses the skeleton: tracks in index order, later tracks over earlier.
// - Listeners may set or clear tracks while they are called; the replaced entry stops there.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/event.h"

namespace engine {

class AnimationState;

/// One animation placed on a track. Held by shared pointer, so it stays readable after it
/// left its track.
class TrackEntry {
public:
    const std::string& AnimationName() const { return _animation->name; }
    const SkeletonAnimationData& Animation() const { return *_animation; }
    int TrackIndex() const { return _track; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    /// Length of one cycle in seconds.
    float Duration() const { return _animation->Length(); }
    /// Seconds played since it started (its own time scale applied).
    float TrackTime() const { return static_cast<float>(_time); }
    /// The time within the animation: wrapped into the cycle when looping, else held at the end.
    float AnimationTime() const;
    /// Multiplier of this entry's play rate; negative values count as 0.
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale; }
    /// Seconds still to wait before it starts (an entry added to an empty track).
    float Delay() const { return _delay; }
    bool Started() const { return _started; }
    /// True once a cycle has ended.
    bool IsComplete() const { return _completed; }
    /// True once it left its track (replaced, cleared or followed by a queued entry).
    bool Ended() const { return _ended; }

    /// Raised when it starts playing.
    Event<> OnStart;
    /// Raised at each end of a cycle (once for a non-looping entry).
    Event<> OnComplete;
    /// Raised when it leaves its track.
    Event<> OnEnd;
    /// Raised with the name of each event passed.
    Event<const std::string&> OnEvent;

private:
    friend class AnimationState;
    std::shared_ptr<const SkeletonData> _data;  // keeps _animation alive
    const SkeletonAnimationData* _animation = nullptr;
    int _track = 0;
    bool _loop = false;
    double _time = 0.0;
    float _timeScale = 1.0f;
    float _delay = 0.0f;       // wait before starting (added to an empty track)
    float _queueDelay = 0.0f;  // offset from the end of the previous entry's cycle
    double _nextStartAt = 0.0;  // on this entry's clock, when _next takes over
    bool _started = false;
    bool _completed = false;
    bool _ended = false;
    std::shared_ptr<TrackEntry> _next;
};

class AnimationState {
public:
    /// Tracks are numbered from 0 below this limit.
    static constexpr int kMaxTracks = 16;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    /// Switches to other skeleton data; every track is cleared.
    void SetData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData& Data() const { return *_data; }

    /// Plays the named animation on the track from its start, replacing what was there.
    /// nullptr (logged, nothing changed) for an unknown name or track.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    /// Queues the named animation after the track's last entry: it starts at the end of
    /// that entry's cycle in progress, plus delay seconds (negative starts earlier). On an
    /// empty track it starts after delay seconds. nullptr (logged) for an unknown name or track.
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop,
                                             float delay = 0.0f);
    /// The entry playing (or waiting to start) on the track, or nullptr.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    /// Duration in seconds of the animation current on the track; 0 when empty.
    float CurrentDuration(int track) const;
    /// Empties the track; its entries end.
    void ClearTrack(int track);
    void ClearTracks();

    /// Advances every track by seconds × TimeScale().
    void Update(float seconds);
    /// Poses the skeleton from every started track (call after SetToSetupPose()).
    void Apply(Skeleton& skeleton) const;

    /// Multiplier of every track's play rate; negative values count as 0.
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale; }

    /// Raised with the name of every event passed on any track.
    Event<const std::string&> OnEvent;
    /// Raised with the entry at each end of a cycle on any track.
    Event<TrackEntry&> OnComplete;

private:
    std::shared_ptr<TrackEntry> MakeEntry(int track, const std::string& name, bool loop);
    bool ValidTrack(int track, const std::string& name) const;
    void Step(int track, double seconds);
    void End(const std::shared_ptr<TrackEntry>& entry);
    static void ScheduleNext(TrackEntry& entry);

    std::shared_ptr<const SkeletonData> _data;
    std::vector<std::shared_ptr<TrackEntry>> _tracks;
    float _timeScale = 1.0f;
};

}  // namespace engine
