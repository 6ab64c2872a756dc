#pragma once
// SkeletonAnimation: a skeleton on a scene object, animated by an AnimationState.
//
// - The skeleton data comes from `_skeletonData` (an asset path, loaded on first use) or
//   from SetSkeletonData(). When loaded, `_animationName` (if any) starts on track 0.
// - Each Update advances the state by the frame time (unscaled when `_unscaledTime` is set)
//   × `_timeScale`, then poses the skeleton: setup pose, then every track.
// - The object's transform places the skeleton in the world; CollectDrawCommands() gives
//   the shapes to draw with world transforms taken when called (after LateUpdate moves).
// - Events of the animations are raised by State(): OnEvent (every event by name) and
//   OnComplete, and per entry by the TrackEntry returned from SetAnimation/AddAnimation.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton.h"
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"

namespace engine {

class SkeletonAnimation : public Component {
public:
    ENGINE_COMPONENT(SkeletonAnimation)

    SkeletonAnimation();

    void Visit(FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    /// Uses the given data instead of `_skeletonData`; every track is cleared and
    /// `_animationName` starts again.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    /// Whether skeleton data is loaded.
    bool IsReady();
    /// The animation state (never null; empty of animations until data is loaded).
    AnimationState& State();
    /// The live skeleton, or nullptr until data is loaded.
    Skeleton* GetSkeleton();

    /// Plays the named animation on the track from its start (see AnimationState) and
    /// poses the skeleton at once. nullptr (logged) when unknown.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    /// Queues the named animation on the track (see AnimationState::AddAnimation).
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop,
                                             float delay = 0.0f);
    /// The entry current on the track, or nullptr.
    std::shared_ptr<TrackEntry> GetCurrent(int track);
    /// Duration in seconds of the animation current on the track; 0 when none.
    float CurrentDuration(int track = 0);

    /// Multiplier of the play rate; negative values count as 0.
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale; }
    /// Whether it runs on unscaled frame time (menus while the game is paused).
    bool UnscaledTime() const { return _unscaledTime; }
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }

    /// Advances by seconds (× the time scale) and poses the skeleton; Update does this
    /// with the frame time.
    void Advance(float seconds);
    /// Appends the shapes to draw, placed in the world by the object's transform now.
    void CollectDrawCommands(std::vector<SkeletonDrawCommand>& out);
    /// The named bone's world transform; false when there is no such bone.
    bool BoneWorldTransform(const std::string& bone, Affine2& out);

private:
    void EnsureData();
    void Build();
    void Pose();

    // Authored.
    AssetRef<SkeletonData> _skeletonData;
    std::string _animationName;  // started on track 0 once loaded; empty for none
    bool _loop = true;
    float _timeScale = 1.0f;
    bool _unscaledTime = false;

    // Runtime.
    bool _resolved = false;
    std::shared_ptr<const SkeletonData> _data;
    std::unique_ptr<Skeleton> _skeleton;
    std::shared_ptr<AnimationState> _state;  // shared: kept alive while its listeners run
};

}  // namespace engine
