/*
 * Connects skeleton data, an animation state and a scene object. Data is loaded lazily: the public
 * calls that need it go through EnsureData, which tries once and hands over to Build. Build makes
 * a new Skeleton, gives the state the same data and starts the authored animation. From then on
 * each Advance moves the state forward and Pose writes the result into the skeleton, whose
 * transforms are read by the drawing and bone queries.
 */
#include "engine/anim/skeleton_animation.h"

#include <algorithm>

#include "engine/anim/anim_asset_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SkeletonAnimation);

// The state exists from the start and is kept when the data changes, so State() can return a
// reference before anything is loaded.
SkeletonAnimation::SkeletonAnimation() : _state(std::make_shared<AnimationState>(nullptr)) {}

void SkeletonAnimation::Visit(FieldVisitor& v) {
    v.Field("_skeletonData", _skeletonData);
    v.Field("_animationName", _animationName);
    v.Field("_loop", _loop);
    v.Field("_timeScale", _timeScale);
    v.Field("_unscaledTime", _unscaledTime);
    // New fields on a live component load their skeleton again on next use.
    if (v.GetMode() == FieldVisitor::Mode::Load) _resolved = false;
}

void SkeletonAnimation::Awake() { EnsureData(); }

void SkeletonAnimation::EnsureData() {
    if (_resolved) return;
    // Set before loading, so a path that fails is logged once and not tried again every frame;
    // loading the fields through Visit clears it.
    _resolved = true;
    if (_skeletonData.path.empty()) return;
    const SkeletonData* data = AnimAssetSource<SkeletonData>::Load(_skeletonData.path);
    if (!data) {
        Log::Error("SkeletonAnimation on \"" + Owner().Name() + "\": skeleton \"" +
                   _skeletonData.path + "\" did not load");
        return;
    }
    // The resource store keeps assets for the whole run: the pointer is not owned here.
    _data = std::shared_ptr<const SkeletonData>(data, [](const SkeletonData*) {});
    Build();
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    // Marks the data as settled, so a later EnsureData does not replace it with the asset from the
    // path.
    _resolved = true;
    _data = std::move(data);
    Build();
}

// Null data drops the skeleton and clears the state's data, after which IsReady() is false.
void SkeletonAnimation::Build() {
    if (!_data) {
        _skeleton.reset();
        _state->SetData(nullptr);
        return;
    }
    _skeleton = std::make_unique<Skeleton>(_data);
    for (const std::string& p : _skeleton->Problems())
        Log::Error("SkeletonAnimation on \"" + Owner().Name() + "\": skeleton \"" + _data->name +
                   "\": " + p);
    _state->SetData(_data);
    if (!_animationName.empty()) _state->SetAnimation(0, _animationName, _loop);
    // Poses at once, so the skeleton can be drawn correctly before the first Update.
    Pose();
}

bool SkeletonAnimation::IsReady() {
    EnsureData();
    return _skeleton != nullptr;
}

AnimationState& SkeletonAnimation::State() {
    EnsureData();
    return *_state;
}

// Build replaces the skeleton object, so a pointer taken earlier must not be kept across a change
// of data.
Skeleton* SkeletonAnimation::GetSkeleton() {
    EnsureData();
    return _skeleton.get();
}

std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    EnsureData();
    auto e = _state->SetAnimation(track, name, loop);
    if (e) Pose();
    return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop,
                                                            float delay) {
    EnsureData();
    auto e = _state->AddAnimation(track, name, loop, delay);
    if (e) Pose();
    return e;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::GetCurrent(int track) {
    EnsureData();
    return _state->GetCurrent(track);
}

float SkeletonAnimation::CurrentDuration(int track) {
    EnsureData();
    return _state->CurrentDuration(track);
}

void SkeletonAnimation::Update() {
    Advance(_unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void SkeletonAnimation::Advance(float seconds) {
    EnsureData();
    // Listeners may destroy this component while the state runs them.
    std::shared_ptr<AnimationState> state = _state;
    std::shared_ptr<LifeToken> life = Life();
    // A frame of 0.02 s at scale 0.5 advances 0.01 s; at scale -1 the state still updates, by 0
    // seconds.
    state->Update(seconds * std::max(0.0f, _timeScale));
    // Once the component is gone its members may not be touched, so Pose must not run. The local
    // copies keep the state and the life flag usable until here.
    if (!life->alive) return;
    Pose();
}

void SkeletonAnimation::Pose() {
    if (!_skeleton) return;
    // Starting from the setup pose keeps values from the last frame from lingering where no track
    // writes them. It also means that bone poses set by hand last only until the next call.
    _skeleton->SetToSetupPose();
    _state->Apply(*_skeleton);
    // Must come last, as it turns the local poses just written into the transforms that are read
    // outside.
    _skeleton->UpdateWorldTransform();
}

// Appends to out without clearing it, and adds nothing while there is no skeleton.
void SkeletonAnimation::CollectDrawCommands(std::vector<SkeletonDrawCommand>& out) {
    EnsureData();
    if (_skeleton) _skeleton->CollectDrawCommands(Affine2::FromTransform(GetTransform()), out);
}

// Combines the bone as last posed with the object's transform at the time of the call; out is left
// untouched when the result is false.
bool SkeletonAnimation::BoneWorldTransform(const std::string& bone, Affine2& out) {
    EnsureData();
    if (!_skeleton) return false;
    int b = _skeleton->FindBone(bone);
    if (b < 0) return false;
    out = _skeleton->BoneWorld(b, Affine2::FromTransform(GetTransform()));
    return true;
}

}  // namespace engine
