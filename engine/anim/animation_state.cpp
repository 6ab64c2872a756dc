/*
 * Moves animation entries along numbered tracks and writes their values into a skeleton. Each slot
 * of _tracks holds the current entry, and waiting entries hang from it as a list through _next.
 * Update steps the tracks in turn, raising events and handing over to queued entries, while Apply
 * only reads the entries' times to pose bones and slots. Listeners run in the middle of this and
 * may change tracks, so a slot is updated before End is called and checked again after listeners
 * return.
 */
#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/playhead.h"
#include "engine/core/log.h"

namespace engine {

float TrackEntry::AnimationTime() const {
    double len = Duration();
    if (len <= 0.0) return 0.0f;
    // With a cycle of 2 and _time 5, a looping entry reads 1 and a non-looping one holds 2; a loop
    // at exactly 4 reads 0.
    if (_loop) return static_cast<float>(std::fmod(_time, len));
    return static_cast<float>(std::min(_time, len));
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    // Empty data replaces null, so MakeEntry can use _data unchecked.
    if (!_data) _data = std::make_shared<SkeletonData>();
}

void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
    ClearTracks();
    _data = data ? std::move(data) : std::make_shared<SkeletonData>();
}

bool AnimationState::ValidTrack(int track, const std::string& name) const {
    if (track >= 0 && track < kMaxTracks) return true;
    Log::Error("AnimationState: track " + std::to_string(track) + " for \"" + name +
               "\" is outside 0.." + std::to_string(kMaxTracks - 1));
    return false;
}

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, const std::string& name, bool loop) {
    const SkeletonAnimationData* anim = _data->FindAnimation(name);
    if (!anim) {
        Log::Error("AnimationState: no animation \"" + name + "\" in skeleton \"" + _data->name + "\"");
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->_data = _data;
    e->_animation = anim;
    e->_track = track;
    e->_loop = loop;
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(_tracks.size())) return nullptr;
    return _tracks[track];
}

float AnimationState::CurrentDuration(int track) const {
    auto e = GetCurrent(track);
    return e ? e->Duration() : 0.0f;
}

// OnEnd is raised at most once per entry. A caller that wants the queue to survive must detach
// _next first, as Step does.
void AnimationState::End(const std::shared_ptr<TrackEntry>& entry) {
    // Entries still queued behind it never started; they are dropped quietly.
    for (auto q = entry->_next; q; q = q->_next) q->_ended = true;
    entry->_next = nullptr;
    if (entry->_ended) return;
    entry->_ended = true;
    entry->OnEnd.Raise();
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    if (!ValidTrack(track, name)) return nullptr;
    auto e = MakeEntry(track, name, loop);
    if (!e) return nullptr;
    if (static_cast<int>(_tracks.size()) <= track) _tracks.resize(track + 1);
    // The new entry is in its slot before End runs, so an OnEnd listener finds it there and may
    // replace it.
    auto old = std::exchange(_tracks[track], e);
    if (old) End(old);
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const std::string& name, bool loop,
                                                         float delay) {
    if (!ValidTrack(track, name)) return nullptr;
    auto e = MakeEntry(track, name, loop);
    if (!e) return nullptr;
    if (static_cast<int>(_tracks.size()) <= track) _tracks.resize(track + 1);
    auto& slot = _tracks[track];
    if (!slot) {
        e->_delay = std::max(0.0f, delay);
        slot = e;
        return e;
    }
    e->_queueDelay = delay;
    TrackEntry* last = slot.get();
    while (last->_next) last = last->_next.get();
    last->_next = e;
    ScheduleNext(*last);
    return e;
}

// Sets when the follower takes over, on this entry's clock and never before its current time. For
// a loop of length 2 at time 4.5 the cycle ends at (2 + 1) * 2 = 6; a queue delay of -0.5 gives
// 5.5, and -3 gives 3, which is raised to 4.5.
void AnimationState::ScheduleNext(TrackEntry& entry) {
    if (!entry._next) return;
    const double len = entry.Duration();
    const double t = entry._time;
    double end = t;
    if (len > 0.0) end = entry._loop ? (std::floor(t / len) + 1.0) * len : std::max(t, len);
    entry._nextStartAt = std::max(t, end + static_cast<double>(entry._next->_queueDelay));
}

void AnimationState::ClearTrack(int track) {
    auto e = GetCurrent(track);
    if (!e) return;
    _tracks[track] = nullptr;
    End(e);
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < static_cast<int>(_tracks.size()); ++i) ClearTrack(i);
    _tracks.clear();
}

void AnimationState::Update(float seconds) {
    double s = static_cast<double>(seconds) * std::max(0.0f, _timeScale);
    // Written this way to reject NaN as well as negative steps; a step of 0 goes on and can still
    // start an entry.
    if (!(s >= 0.0)) return;
    for (int i = 0; i < static_cast<int>(_tracks.size()); ++i) Step(i, s);
}

// The pass limit keeps zero-length entries that listeners queue again and again from looping
// forever; time left after the last pass is dropped.
void AnimationState::Step(int track, double seconds) {
    // Each pass plays one entry; a hand-over continues with the next one for the time left.
    for (int pass = 0; pass < 8; ++pass) {
        std::shared_ptr<TrackEntry> e = GetCurrent(track);
        if (!e) return;
        auto same = [&] { return GetCurrent(track) == e; };
        if (e->_delay > 0.0f) {
            if (seconds < e->_delay) {
                e->_delay -= static_cast<float>(seconds);
                return;
            }
            // A delay of 0.3 in a step of 0.5 leaves 0.2 to play.
            seconds -= e->_delay;
            e->_delay = 0.0f;
        }
        if (!e->_started) {
            e->_started = true;
            e->OnStart.Raise();
            if (!same()) return;
        }
        const double scale = std::max(0.0f, e->_timeScale);
        const double prev = e->_time;
        const double cur = prev + seconds * scale;
        const bool handOver = e->_next && cur >= e->_nextStartAt;
        const double stop = handOver ? std::max(prev, e->_nextStartAt) : cur;
        // Stored before the walk, so an entry queued by a listener is scheduled from the new time.
        // As handOver is already decided, a first follower added during the walk waits for the
        // next update.
        e->_time = stop;
        bool goOn = WalkPlayhead(
            prev, stop, e->Duration(), e->_loop, e->_animation->events,
            [&](const AnimationEvent& ev) {
                const std::string name = ev.name;
                e->OnEvent.Raise(name);
                if (!same()) return false;
                OnEvent.Raise(name);
                return same();
            },
            [&] {
                e->_completed = true;
                e->OnComplete.Raise();
                if (!same()) return false;
                OnComplete.Raise(*e);
                return same();
            });
        if (!goOn || !handOver) return;
        // Detached first, because End would mark the follower as ended.
        std::shared_ptr<TrackEntry> next = std::exchange(e->_next, nullptr);
        _tracks[track] = next;
        End(e);
        if (GetCurrent(track) != next) return;  // an end listener took the track
        // Times next's own follower again, since SetLoop may have changed next while it waited.
        ScheduleNext(*next);
        // Converts the rest back to unscaled seconds: from 1.9, a step of 0.1 at scale 2 reaches
        // 2.1, so a hand-over at 2 leaves 0.05.
        seconds = scale > 0.0 ? (cur - stop) / scale : 0.0;
    }
}

namespace {

void ApplyAnimation(const SkeletonAnimationData& a, float t, Skeleton& sk) {
    for (const BoneTimeline& bt : a.bones) {
        int b = sk.FindBone(bt.bone);
        if (b < 0) continue;
        const BonePose setup = sk.SetupPose(b);
        BonePose& p = sk.Pose(b);
        // Values build on the setup pose, not the current one, so a later track replaces an
        // earlier one's value. Channels with an empty curve keep what they had.
        if (!bt.rotation.Empty()) p.rotation = setup.rotation + bt.rotation.Evaluate(t);
        if (!bt.x.Empty()) p.position.x = setup.position.x + bt.x.Evaluate(t);
        if (!bt.y.Empty()) p.position.y = setup.position.y + bt.y.Evaluate(t);
        if (!bt.scaleX.Empty()) p.scale.x = setup.scale.x * bt.scaleX.Evaluate(t);
        if (!bt.scaleY.Empty()) p.scale.y = setup.scale.y * bt.scaleY.Evaluate(t);
    }
    for (const SlotTimeline& st : a.slots) {
        int s = sk.FindSlot(st.slot);
        if (s < 0) continue;
        if (!st.color.Empty()) sk.SetSlotColor(s, st.color.Evaluate(t));
        const AttachmentKey* shown = nullptr;
        // Finds the last key at or before t, which needs keys in time order; before the first key
        // the attachment stays as it is.
        for (const AttachmentKey& k : st.attachments) {
            if (k.time > t) break;
            shown = &k;
        }
        if (shown) sk.SetAttachment(s, shown->name);
    }
}

}  // namespace

void AnimationState::Apply(Skeleton& skeleton) const {
    // Tests the delay rather than _started, so a newly set entry is posed at time 0 even before
    // the first Update.
    for (const auto& e : _tracks)
        if (e && e->_delay <= 0.0f) ApplyAnimation(*e->_animation, e->AnimationTime(), skeleton);
}

}  // namespace engine
