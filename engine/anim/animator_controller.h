#pragma once
// AnimatorController: the states and transitions an Animator plays (a plain record).
#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/content/field_visitor.h"

namespace engine {

/// A named state playing one clip: the asset at `clip` when set, else `inlineClip`.
struct AnimatorState {
    std::string name;
    AssetRef<AnimationClip> clip;
    AnimationClip inlineClip;
    float speed = 1.0f;  ///< multiplier of the animator's speed
    bool loop = false;   ///< repeats the clip; otherwise it holds its last pose

    void Visit(FieldVisitor& v);
};

/// A test of one parameter. `op` is "true" (not 0), "false" (0), ">", "<", "==" or "!="
/// (against `threshold`). Unknown parameters read as 0.
struct AnimatorCondition {
    std::string parameter;
    std::string op = "true";
    float threshold = 0.0f;

    void Visit(FieldVisitor& v);
    /// Whether the parameter value passes; an unknown op never passes.
    bool Holds(float value) const;
    /// Whether `op` is one of the known ones.
    bool ValidOp() const;
};

/// Moves from state `from` ("" or "*": from any other state) to state `to` when every
/// set requirement holds: the trigger is set (it is then consumed), the normalized time of
/// the current state has reached `exitTime`, and every condition holds.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;       ///< empty: no trigger needed
    bool hasExitTime = false;  ///< wait for exitTime
    float exitTime = 1.0f;     ///< in cycles of the current clip: 1 is its end
    std::vector<AnimatorCondition> conditions;

    void Visit(FieldVisitor& v);
    bool FromAnyState() const { return from.empty() || from == "*"; }
};

/// A parameter with its starting value (bools as 0 or 1).
struct AnimatorParameter {
    std::string name;
    float value = 0.0f;

    void Visit(FieldVisitor& v);
};

/// States, transitions (checked in list order, at most one per update) and parameters.
struct AnimatorController {
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimatorParameter> parameters;
    std::string defaultState;  ///< entered on enable; empty means the first state

    void Visit(FieldVisitor& v);
    /// Index of the state with the name, or -1.
    int FindState(const std::string& name) const;
    /// Index of the state entered on enable, or -1 when there are no states.
    int DefaultStateIndex() const;
    /// One line per authoring mistake: a duplicate state, an unknown default, transition
    /// state or condition op.
    std::vector<std::string> Problems() const;
};

}  // namespace engine
