#pragma once
// Animator: plays the states of a controller on its object and moves between them.
//
// - On enable the animator enters the controller's default state (its clip is applied at
//   once). After a disable it starts over in the default state, with its parameters back to
//   their starting values and no triggers set, unless `_keepStateOnDisable` is set. A Play()
//   while disabled is kept.
// - Each Update advances the current state by the frame time (unscaled when
//   `_unscaledTime` is set) × the animator's speed × the state's speed, raises the clip's
//   events that were passed, raises OnStateFinished when a non-looping state reaches its
//   end, then takes the first transition whose requirements hold (see AnimatorTransition),
//   or else applies the clip at the new time. Entering a state restarts it from 0 and
//   applies its clip at once.
// - Clip events go to OnAnimationEvent and to the enabled IAnimationEventReceiver
//   components on the object.
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_binding.h"
#include "engine/anim/playhead.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

class Animator : public Component {
    // What every update reads, first and together so that a steady update touches few
    // cache lines.
    enum class Exits : std::uint8_t { None, Triggered, Any };
    enum class Mode : std::uint8_t {
        Loop,  // looping clip without events: nothing to raise, only the clip to apply
        Hold,  // non-looping clip: once played past its end, nothing to raise either
        Walk,  // anything else: AdvanceWalking
    };
    float _speed = 1.0f;  // authored
    bool _unscaledTime = false;  // authored
    // What an update of the current state does, worked out once per state entry (the
    // controller and its clips do not change while bound, and every change of state or
    // binding counts in _entry).
    Mode _planMode = Mode::Walk;
    Exits _planExits = Exits::None;
    bool _planSamples = false;  // the clip has tracks to apply
    // Loop, one curve of two keys, linear, within [0, Length()]: applied straight to its
    // target, the sum of Between worked out in the same operations.
    bool _planDirect = false;
    bool _planOneCurve = false;  // its only track is one curve
    // _planDirect with no transition to take and a rotation for its target, as last found
    // (the target is checked against the hierarchy still); only while _planEntry is
    // _entry: every entry and unbinding clears it.
    bool _planTurn = false;
    // A loop with nothing to apply, as last planned; only while _planEntry is _entry, as
    // _planTurn. Its update moves the time alone while no transition may be taken.
    bool _planIdle = false;
    // A clip of one curve that does not loop, played past its end, as last found (time
    // only grows within a state); only while _planEntry is _entry, as _planTurn. Its
    // update applies the end value while no transition may be taken.
    bool _planHeld = false;
    bool _triggerSet = false;  // !_triggers.empty(), at hand for every update
    float _planLength = 0.0f;                      // the clip's Length()
    double _time = 0.0;
    std::uint64_t _entry = 0;  // counts state entries, to notice a switch from a callback
    std::uint64_t _planEntry = ~std::uint64_t{0};  // the _entry planned for; never a real one
    double _planSpeed = 1.0;                       // the state's speed
    double _planLengthD = 0.0;                     // the clip's Length(), as a double
    CycleGuess _planCycle;      // _planDirect: the cycle of the plan's own length
    struct Direct {
        float t0 = 0.0f, t1 = 0.0f;  // the keys' times: only a time between them
        float dt = 0.0f;             // t1 - t0
        float v0 = 0.0f, dv = 0.0f;  // the first value, and the second minus it
        // The Transform::HierarchyChanges() for which target is still right; never a real
        // one while unknown.
        std::uint64_t hierarchy = ~std::uint64_t{0};
        ClipBinding::Target target;  // what _binding found for the curve
    } _direct;

public:
    ENGINE_COMPONENT(Animator)

    void Visit(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// Replaces the controller with a copy of the given one (built in code) and, when
    /// active, enters its default state.
    void SetController(AnimatorController controller);
    /// The controller in use; nullptr when none loaded.
    const AnimatorController* Controller() const;

    /// Enters the named state at the normalized time (cycles of its clip). False, logged and
    /// nothing changed when there is no such state.
    bool Play(const std::string& stateName, float normalizedTime = 0.0f);
    /// Sets a trigger; it stays set until a transition consumes it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetInt(const std::string& name, int value);
    int GetInt(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    /// The parameter's value; 0 for an unknown one.
    float GetFloat(const std::string& name) const;

    /// Name of the current state; empty when none.
    const std::string& CurrentStateName() const;
    bool IsInState(const std::string& name) const;
    bool HasState(const std::string& name) const;
    /// Time in the current state in cycles of its clip (1.5 is halfway through the second
    /// loop); 1 for a clip of no length; 0 with no state.
    float NormalizedTime() const;
    /// Seconds played in the current state (speeds applied).
    float StateTime() const { return static_cast<float>(_time); }
    /// Length in seconds of the current state's clip; 0 when none.
    float CurrentClipLength() const;

    /// Multiplier of the play rate of every state; negative values count as 0.
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    /// Whether the animator runs on unscaled frame time (menus while the game is paused).
    bool UnscaledTime() const { return _unscaledTime; }
    void SetUnscaledTime(bool unscaled) { _unscaledTime = unscaled; }

    /// Advances the current state by seconds of animator time (Update does this with the
    /// frame time); events, finishes and transitions as described above.
    void Advance(float seconds);

private:
    // The events live in a shared block so that a listener may destroy the animator while
    // one of them is being raised.
    struct Events {
        Event<const std::string&> stateEntered, stateFinished, animationEvent;
    };
    std::shared_ptr<Events> _events = std::make_shared<Events>();

public:
    /// Raised with the state's name each time a state is entered.
    Event<const std::string&>& OnStateEntered = _events->stateEntered;
    /// Raised with the state's name when a non-looping state reaches its end (once per entry).
    Event<const std::string&>& OnStateFinished = _events->stateFinished;
    /// Raised with an event's name when playback passes it.
    Event<const std::string&>& OnAnimationEvent = _events->animationEvent;

private:
    /// Advance's body; Update runs it inline.
    void Step(float seconds);
    /// Step for a state that is not _planTurn, _planIdle or _planHeld (or not planned yet).
    void StepPlanned(float seconds);
    void EnsureBound() {
        if (!_bound) Bind();
    }
    /// Resolves the controller, the states' clips and the parameters.
    void Bind();
    void Unbind();
    void EnterState(int index, double time);
    void EnterDefaultState();
    void ResetParameters();
    /// Fills _lengths, _exits and _triggered for the bound controller.
    void PrepareStates();
    /// Binds when needed and works out the plan of the current state; false (no plan) when
    /// there is no state to play.
    bool MakePlan();
    bool TakeTransition();
    void SampleCurrent();
    /// Applies the clip (the current state's, of the given Length()) at the state's time.
    void SampleClip(const AnimationClip& clip, float length);
    /// SampleClip for a looping state: the time wraps at the clip's length.
    void SampleLooping(const AnimationClip& clip, float length);
    /// Whether TakeTransition may take one now: the state has transitions, and one needs
    /// no trigger or a trigger is set.
    bool MayTransition() const {
        return _planExits != Exits::None && (_planExits == Exits::Any || _triggerSet);
    }
    /// The rest of Advance for a state whose clip has events, ends or is missing: walks
    /// the playhead from the time before the step and raises what it passes.
    void AdvanceWalking(const AnimatorState& state, const AnimationClip* clip, double step);
    /// Applies the played-out clip of one curve at its end (Hold, _planOneCurve).
    void HoldEnd();
    /// The rest of Advance for a state that does not loop (or has no plain loop).
    void AdvanceOnce(double step);
    /// Advance's sample of a _planDirect loop at the wrapped time t when _direct cannot
    /// apply it (target not known for this hierarchy, a time outside the keys).
    void SampleDirectAnew(float t);
    /// The turn of a _planTurn state at the wrapped time t (seconds into the cycle).
    void Turn(float t);
    /// Advance's turn of a _planTurn state whose time has left the cycle of the last step.
    void TurnInNewCycle();
    /// Advance's sample of a looping state with tracks that is not _planDirect.
    void SampleLoopingPlanned();
    const AnimationClip* ClipOf(int state) const;
    bool Loops() const;
    void DeliverEvent(std::string name);  // a copy: listeners may replace the clip

    // Authored.
    AssetRef<AnimatorController> _controller;  // shared controller; wins over _controllerData
    AnimatorController _controllerData;        // inline controller
    bool _keepStateOnDisable = false;

    // Runtime.
    bool _bound = false;
    const AnimatorController* _active = nullptr;
    std::vector<const AnimationClip*> _clips;  // per state; nullptr when it did not load
    // Taken at the first update after binding (loading a board binds many animators that
    // may never run): per state its clip's Length() (0 without a clip), and the
    // transitions that may leave it, in list order: _exits[_exitStart[i].._exitStart[i+1]).
    std::vector<float> _lengths;
    std::vector<std::size_t> _exitStart;
    std::vector<std::size_t> _exits;
    std::vector<bool> _triggered;  // per state: every transition that may leave it needs a trigger

    const AnimationClip* _planClip = nullptr;      // the state's clip (Loop and Hold)
    // Hold: the first and last time of the clip's events (seconds; -inf and +inf when one
    // is not a number), so a step that passes none needs no walk.
    double _planEventsFrom = 0.0, _planEventsTo = 0.0;
    float _planEndValue = 0.0f;  // Hold, one curve, Length() > 0: its value at the end
    /// Takes the binding's target for _direct after a sample of the looping curve.
    void NoteDirect();
    CycleGuess _cycle;          // the cycle of the looping clip last applied
    ClipBinding _binding;                      // the current state's clip on this object
    int _state = -1;
    bool _finished = false;
    bool _restartOnEnable = false;
    std::unordered_map<std::string, float> _parameters;
    std::unordered_set<std::string> _triggers;
};

}  // namespace engine
