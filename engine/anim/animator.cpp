#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/anim_asset_source.h"
#include "engine/anim/animation_event_receiver.h"
#include "engine/anim/playhead.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

namespace {
const std::string kNoState;

}  // namespace

void Animator::Visit(FieldVisitor& v) {
    v.Field("_controller", _controller);
    v.Field("_controllerData", _controllerData);
    v.Field("_speed", _speed);
    v.Field("_unscaledTime", _unscaledTime);
    v.Field("_keepStateOnDisable", _keepStateOnDisable);
    // New fields on a live animator invalidate the resolved states and clips.
    if (v.GetMode() == FieldVisitor::Mode::Load) Unbind();
}

void Animator::Unbind() {
    ++_entry;  // a walk in progress stops: its state and clip are gone
    _planTurn = false;
    _planIdle = false;
    _planHeld = false;
    _bound = false;
    _active = nullptr;
    _clips.clear();
    _lengths.clear();
    _exitStart.clear();
    _exits.clear();
    _triggered.clear();
    _binding.Reset();
    _state = -1;
    _time = 0.0;
    _finished = false;
}

void Animator::Bind() {
    _bound = true;
    const std::string where = "Animator on \"" + Owner().Name() + "\": ";
    if (!_controller.path.empty()) {
        _active = AnimAssetSource<AnimatorController>::Load(_controller.path);
        if (!_active) Log::Error(where + "controller \"" + _controller.path + "\" did not load");
    } else {
        _active = &_controllerData;
    }
    if (!_active) return;
    for (const std::string& p : _active->Problems()) Log::Error(where + p);
    _clips.clear();
    _lengths.clear();
    _exitStart.clear();
    _exits.clear();
    for (const AnimatorState& s : _active->states) {
        const AnimationClip* clip = &s.inlineClip;
        if (!s.clip.path.empty()) {
            clip = AnimAssetSource<AnimationClip>::Load(s.clip.path);
            if (!clip)
                Log::Error(where + "clip \"" + s.clip.path + "\" of state \"" + s.name +
                           "\" did not load");
        }
        if (clip)
            for (const std::string& m : clip->MissingTargets(Owner()))
                Log::Warning(where + "state \"" + s.name + "\": " + m);
        _clips.push_back(clip);
    }
    for (const AnimatorParameter& p : _active->parameters) _parameters.emplace(p.name, p.value);
}

void Animator::SetController(AnimatorController controller) {
    _controllerData = std::move(controller);
    _controller.path.clear();
    Unbind();
    _restartOnEnable = false;
    if (IsActiveAndEnabled()) {
        EnsureBound();
        EnterDefaultState();
    }
}

const AnimatorController* Animator::Controller() const { return _bound ? _active : nullptr; }

void Animator::OnEnable() {
    EnsureBound();
    bool restart = _state < 0 || _restartOnEnable;
    _restartOnEnable = false;
    if (restart) EnterDefaultState();  // last: a listener may destroy the animator
}

void Animator::OnDisable() {
    if (_keepStateOnDisable) return;
    _restartOnEnable = true;
    _triggers.clear();
    _triggerSet = false;
    ResetParameters();
}

void Animator::ResetParameters() {
    _parameters.clear();
    if (_active)
        for (const AnimatorParameter& p : _active->parameters) _parameters.emplace(p.name, p.value);
}

const AnimationClip* Animator::ClipOf(int state) const {
    if (state < 0 || state >= static_cast<int>(_clips.size())) return nullptr;
    return _clips[state];
}

bool Animator::Loops() const {
    return _active && _state >= 0 && _active->states[_state].loop;
}

void Animator::EnterDefaultState() {
    if (!_active) return;
    int i = _active->DefaultStateIndex();
    if (i >= 0) EnterState(i, 0.0);
}

void Animator::EnterState(int index, double time) {
    _state = index;
    _time = std::max(0.0, time);
    _finished = false;
    const std::uint64_t entry = ++_entry;
    _planTurn = false;
    _planIdle = false;
    _planHeld = false;
    // The state's name is copied: a listener may replace the controller.
    std::string name = _active->states[index].name;
    SampleCurrent();
    if (_entry != entry) return;  // applying the clip woke something that switched state
    std::shared_ptr<Events> keep = _events;
    keep->stateEntered.Raise(name);
}

void Animator::SampleCurrent() {
    if (const AnimationClip* clip = ClipOf(_state)) SampleClip(*clip, clip->Length());
}

void Animator::SampleClip(const AnimationClip& clip, float length) {
    if (Loops())
        SampleLooping(clip, length);
    else
        _binding.Sample(clip, Owner(), static_cast<float>(_time), length);
}

void Animator::SampleLooping(const AnimationClip& clip, float length) {
    const double len = length;
    const double t = len > 0.0 ? CycleTime(_time, len, _cycle) : _time;
    _binding.Sample(clip, Owner(), static_cast<float>(t), length);
}

bool Animator::Play(const std::string& stateName, float normalizedTime) {
    EnsureBound();
    int i = _active ? _active->FindState(stateName) : -1;
    if (i < 0) {
        Log::Warning("Animator on \"" + Owner().Name() + "\": no state \"" + stateName + "\"");
        return false;
    }
    _restartOnEnable = false;
    const AnimationClip* clip = ClipOf(i);
    double len = clip ? clip->Length() : 0.0;
    EnterState(i, static_cast<double>(normalizedTime) * len);
    return true;
}

void Animator::SetTrigger(const std::string& name) {
    _triggers.insert(name);
    _triggerSet = true;
}
void Animator::ResetTrigger(const std::string& name) {
    _triggers.erase(name);
    _triggerSet = !_triggers.empty();
}
bool Animator::IsTriggerSet(const std::string& name) const { return _triggers.count(name) > 0; }
void Animator::SetBool(const std::string& name, bool value) { _parameters[name] = value ? 1.0f : 0.0f; }
bool Animator::GetBool(const std::string& name) const { return GetFloat(name) != 0.0f; }
void Animator::SetInt(const std::string& name, int value) { _parameters[name] = static_cast<float>(value); }
int Animator::GetInt(const std::string& name) const { return static_cast<int>(std::lround(GetFloat(name))); }
void Animator::SetFloat(const std::string& name, float value) { _parameters[name] = value; }

float Animator::GetFloat(const std::string& name) const {
    auto it = _parameters.find(name);
    return it == _parameters.end() ? 0.0f : it->second;
}

const std::string& Animator::CurrentStateName() const {
    if (!_active || _state < 0) return kNoState;
    return _active->states[_state].name;
}

bool Animator::IsInState(const std::string& name) const {
    return _active && _state >= 0 && CurrentStateName() == name;
}

bool Animator::HasState(const std::string& name) const {
    const AnimatorController* c = _active;
    if (!_bound)
        c = _controller.path.empty() ? &_controllerData
                                     : AnimAssetSource<AnimatorController>::Load(_controller.path);
    return c && c->FindState(name) >= 0;
}

float Animator::CurrentClipLength() const {
    const AnimationClip* clip = ClipOf(_state);
    return clip ? clip->Length() : 0.0f;
}

float Animator::NormalizedTime() const {
    if (!_active || _state < 0) return 0.0f;
    float len = CurrentClipLength();
    return len > 0.0f ? static_cast<float>(_time / len) : 1.0f;
}

void Animator::DeliverEvent(std::string name) {
    std::shared_ptr<LifeToken> life = Life();
    std::shared_ptr<Events> keep = _events;
    keep->animationEvent.Raise(name);
    if (!life->alive) return;
    // Receivers are held by handle: one may remove another while it runs.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : Owner().Components())
        if (c->Alive() && dynamic_cast<IAnimationEventReceiver*>(c.get()))
            receivers.emplace_back(c.get());
    for (const Ref<Component>& r : receivers) {
        Component* c = r.Get();
        if (c && c->Enabled()) dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationEvent(name);
    }
}

void Animator::PrepareStates() {
    // Loaded clips and the bound controller do not change while bound.
    _lengths.clear();
    _exitStart.clear();
    _exits.clear();
    _triggered.clear();
    for (std::size_t i = 0; i < _clips.size(); ++i) {
        _lengths.push_back(_clips[i] ? _clips[i]->Length() : 0.0f);
        _exitStart.push_back(_exits.size());
        bool triggered = true;
        const std::string& name = _active->states[i].name;
        for (std::size_t k = 0; k < _active->transitions.size(); ++k) {
            const AnimatorTransition& t = _active->transitions[k];
            if (t.FromAnyState() ? t.to != name : t.from == name) {
                _exits.push_back(k);
                triggered = triggered && !t.trigger.empty();
            }
        }
        _triggered.push_back(triggered);
    }
    _exitStart.push_back(_exits.size());
}

bool Animator::MakePlan() {
    EnsureBound();
    if (!_active || _state < 0) return false;
    if (_lengths.size() != _clips.size()) PrepareStates();
    const std::size_t at = static_cast<std::size_t>(_state);
    const AnimatorState& state = _active->states[at];
    const AnimationClip* clip = ClipOf(_state);
    _planClip = clip;
    _planSpeed = state.speed;
    _planLength = _lengths[at];
    _planLengthD = _planLength;
    // A looping clip without events raises nothing however far it plays (the walk would
    // find nothing to call); nor does a non-looping clip once past its end.
    if (!clip || (state.loop && !clip->events.empty()))
        _planMode = Mode::Walk;
    else
        _planMode = state.loop ? Mode::Loop : Mode::Hold;
    if (_exitStart[at] == _exitStart[at + 1])
        _planExits = Exits::None;
    else
        _planExits = _triggered[at] ? Exits::Triggered : Exits::Any;
    _planSamples = clip && !(clip->poses.empty() && clip->curves.empty() && clip->colors.empty());
    _planOneCurve = clip && clip->curves.size() == 1 && clip->poses.empty() && clip->colors.empty();
    _planEventsFrom = std::numeric_limits<double>::infinity();
    _planEventsTo = -std::numeric_limits<double>::infinity();
    if (clip)
        for (const AnimationEvent& e : clip->events) {
            const double t = e.time;
            if (std::isnan(t)) {  // such an event fires on every step of the walk
                _planEventsFrom = -std::numeric_limits<double>::infinity();
                _planEventsTo = std::numeric_limits<double>::infinity();
                break;
            }
            _planEventsFrom = std::min(_planEventsFrom, t);
            _planEventsTo = std::max(_planEventsTo, t);
        }
    // Past its end a played-out clip is sampled at exactly its length.
    if (_planMode == Mode::Hold && _planOneCurve && _planLength > 0.0f)
        _planEndValue = clip->curves[0].curve.Evaluate(_planLength);
    _planDirect = false;
    _planTurn = false;
    _planIdle = false;
    _planHeld = false;
    _direct.hierarchy = ~std::uint64_t{0};
    if (_planMode == Mode::Loop && _planOneCurve) {
        const std::vector<Keyframe>& keys = clip->curves[0].curve.keys;
        if (keys.size() == 2 && keys[0].interpolation == EInterpolation::Linear &&
            keys[0].time >= 0.0f && keys[1].time <= _planLength && keys[1].time - keys[0].time > 0.0f) {
            _planDirect = true;
            _planCycle = CycleGuess{};
            _direct.t0 = keys[0].time;
            _direct.t1 = keys[1].time;
            _direct.dt = keys[1].time - keys[0].time;
            _direct.v0 = keys[0].value;
            _direct.dv = keys[1].value - keys[0].value;
        }
    }
    _planIdle = _planMode == Mode::Loop && !_planDirect && !_planSamples;
    _planEntry = _entry;
    return true;
}

// Inlined in Update: a turning loop, an idle loop and a played-out clip are stepped with no
// call but their last; the rest is left to StepPlanned.
[[gnu::always_inline]] inline void Animator::Step(float seconds) {
    // A turning loop (the plan is the current one: every new entry clears _planTurn, and
    // nothing leaves its state), and an idle loop or a played-out clip while no transition
    // may be taken: the time moves the same way for all three, worked out once here.
    if (_planTurn || ((_planIdle || _planHeld) && !MayTransition())) [[likely]] {
        double step = static_cast<double>(seconds) * _speed * _planSpeed;
        if (!(step > 0.0)) step = 0.0;
        _time += step;
        if (_planTurn) [[likely]] {
            // The _planDirect loop of StepPlanned, for a rotation. The cycle of the last
            // step, as CycleTimeOfLength tries it; a new cycle is left to TurnInNewCycle,
            // so that this path makes no call but the last and needs no frame.
            const double tc = _time;
            if (!(tc >= _planCycle.low && tc <= _planCycle.high)) [[unlikely]]
                return TurnInNewCycle();
            const double r = (tc - _planCycle.start) - _planCycle.error;
            if (!(r >= 0.0 && r < _planLengthD)) [[unlikely]]
                return TurnInNewCycle();
            return Turn(static_cast<float>(r));
        }
        // A played-out clip of one curve is applied at its end.
        if (_planHeld) return HoldEnd();
        return;
    }
    return StepPlanned(seconds);
}

// Apart from Step, so that the turn above needs no frame of its own.
[[gnu::noinline]] void Animator::StepPlanned(float seconds) {
    if (_planEntry != _entry && !MakePlan()) return;
    double step = static_cast<double>(seconds) * _speed * _planSpeed;
    if (!(step > 0.0)) step = 0.0;
    if (_planMode != Mode::Loop) return AdvanceOnce(step);
    _time += step;
    if (MayTransition() && TakeTransition()) return;
    if (_planDirect) {
        // The plan's length is above 0, and a time between the keys is one the clamp
        // leaves and the curve's two-key span takes.
        const float t = static_cast<float>(CycleTimeOfLength(_time, _planLengthD, _planCycle));
        if (_direct.hierarchy == Transform::HierarchyChanges() && t > _direct.t0 &&
            t < _direct.t1) {
            const float s = (t - _direct.t0) / _direct.dt;
            const float value = _direct.v0 + _direct.dv * s;
            if (_direct.target.channel == AnimatedProperty::ETransformChannel::Rotation)
                return _direct.target.object->GetTransform().SetLocalRotation(value);
            return ClipBinding::ApplyFloat(_direct.target, value);
        }
        return SampleDirectAnew(t);
    }
    if (_planSamples) SampleLoopingPlanned();
}

// The turn of a _planTurn state at the wrapped time t.
[[gnu::always_inline]] inline void Animator::Turn(float t) {
    if (_direct.hierarchy == Transform::HierarchyChanges() && t > _direct.t0 && t < _direct.t1)
        [[likely]] {
        const float s = (t - _direct.t0) / _direct.dt;
        return _direct.target.object->GetTransform().SetLocalRotation(_direct.v0 + _direct.dv * s);
    }
    return SampleDirectAnew(t);
}

// Apart from Update: it runs once a cycle.
[[gnu::noinline]] void Animator::TurnInNewCycle() {
    Turn(static_cast<float>(CycleTimeAnew(_time, _planLengthD, _planCycle)));
}

// Marked hot: it runs every frame, and the linker keeps hot code together, away from the
// code that runs once.
[[gnu::hot]] void Animator::Update() {
    // The scaled time is read on the way, the unscaled one only by the animators that ask.
    float seconds = Time::DeltaTime();
    if (_unscaledTime) [[unlikely]]
        seconds = Time::UnscaledDeltaTime();
    Step(seconds);
}

void Animator::Advance(float seconds) { Step(seconds); }

// Apart from Advance, as are the two below: the steady loop would pay for their locals.
[[gnu::noinline]] void Animator::SampleDirectAnew(float t) {
    if (t >= 0.0f && t <= _planLength) {
        _binding.SampleCurve(*_planClip, Owner(), t);
        return NoteDirect();
    }
    SampleLooping(*_planClip, _planLength);
}

[[gnu::noinline]] void Animator::SampleLoopingPlanned() {
    if (_planOneCurve) {
        // SampleLooping with what the plan knows: one curve, and a time that the clamp
        // leaves as it is (all but a non-finite one).
        const float length = _planLength;
        const double len = _planLengthD;
        const float t = static_cast<float>(len > 0.0 ? CycleTime(_time, len, _cycle) : _time);
        if (t >= 0.0f && t <= length) return _binding.SampleCurve(*_planClip, Owner(), t);
    }
    SampleLooping(*_planClip, _planLength);
}

// Apart from Step, which reaches it by a jump.
[[gnu::noinline]] void Animator::HoldEnd() {
    _binding.ApplyCurve(*_planClip, Owner(), _planEndValue);
}

[[gnu::noinline]] void Animator::AdvanceOnce(double step) {
    if (_planMode == Mode::Hold) {
        const double length = _planLengthD;
        // Past the end, as the walk measures it, a non-looping clip is only applied.
        if (length <= 0.0 ? _time > 0.0 : _time >= length) {
            _time += step;
            if (MayTransition() && TakeTransition()) return;
            if (_planOneCurve && length > 0.0) {
                // Set first: applying may enter another state, which clears it.
                _planHeld = true;
                return HoldEnd();
            }
            if (_planSamples)
                _binding.Sample(*_planClip, Owner(), static_cast<float>(_time), _planLength);
            return;
        }
        // Short of the end, a step that passes no event raises nothing either.
        const double to = _time + step;
        if (to < length && (to <= _planEventsFrom || _time > _planEventsTo)) {
            _time = to;
            if (MayTransition() && TakeTransition()) return;
            if (_planSamples)
                _binding.Sample(*_planClip, Owner(), static_cast<float>(_time), _planLength);
            return;
        }
    }
    AdvanceWalking(_active->states[static_cast<std::size_t>(_state)], _planClip, step);
}

// It runs when the binding looked its targets up again.
[[gnu::noinline]] void Animator::NoteDirect() {
    std::uint64_t hierarchy = 0;
    const ClipBinding::Target* target = _binding.FoundCurveTarget(*_planClip, Owner(), &hierarchy);
    _direct.hierarchy = target ? hierarchy : ~std::uint64_t{0};
    if (target) _direct.target = *target;
    // Only for the plan in use: applying the sample may have entered another state.
    _planTurn = target && _planEntry == _entry && _planExits == Exits::None &&
                target->channel == AnimatedProperty::ETransformChannel::Rotation;
}

// Apart from Advance, which most updates leave early: its locals would cost them all.
[[gnu::noinline]] void Animator::AdvanceWalking(const AnimatorState& state,
                                               const AnimationClip* clip, double step) {
    const float length = clip ? _lengths[static_cast<std::size_t>(_state)] : 0.0f;
    double prev = _time;
    _time += step;

    // Listeners may destroy this animator or switch its state; both end this update. The
    // life token is taken before the first listener runs (most updates call none).
    std::shared_ptr<LifeToken> life;
    auto hold = [&] {
        if (!life) life = Life();
    };
    const std::uint64_t entry = _entry;
    auto same = [&] { return life->alive && _entry == entry; };
    if (clip) {
        const bool loop = state.loop;
        bool goOn = WalkPlayhead(
            prev, _time, length, loop, clip->events,
            [&](const AnimationEvent& e) {
                hold();
                DeliverEvent(e.name);
                return same();
            },
            [&] {
                if (loop || _finished) return true;
                _finished = true;
                hold();
                std::string name = state.name;  // a copy: a listener may replace the states
                std::shared_ptr<Events> keep = _events;
                keep->stateFinished.Raise(name);
                return same();
            });
        if (!goOn) return;
    } else if (!_finished && !state.loop && step > 0.0) {
        _finished = true;
        hold();
        std::string name = state.name;
        std::shared_ptr<Events> keep = _events;
        keep->stateFinished.Raise(name);
        if (!same()) return;
    }
    // Without a transition the state, and so its clip, is the one measured above.
    if (!TakeTransition() && clip) SampleClip(*clip, length);
}

bool Animator::TakeTransition() {
    const std::size_t state = static_cast<std::size_t>(_state);
    if (_state < 0 || state + 1 >= _exitStart.size()) return false;
    for (std::size_t e = _exitStart[state]; e < _exitStart[state + 1]; ++e) {
        const AnimatorTransition& t = _active->transitions[_exits[e]];
        if (!t.trigger.empty() && (_triggers.empty() || !_triggers.count(t.trigger))) continue;
        if (t.hasExitTime && NormalizedTime() < t.exitTime) continue;
        bool ok = true;
        for (const AnimatorCondition& c : t.conditions)
            if (!c.Holds(GetFloat(c.parameter))) {
                ok = false;
                break;
            }
        if (!ok) continue;
        int target = _active->FindState(t.to);
        if (target < 0) continue;
        if (!t.trigger.empty()) {
            _triggers.erase(t.trigger);
            _triggerSet = !_triggers.empty();
        }
        EnterState(target, 0.0);
        return true;
    }
    return false;
}

}  // namespace engine
