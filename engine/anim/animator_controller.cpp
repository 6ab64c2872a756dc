/*
 * Hands the fields of an animator's states, transitions, conditions and parameters to a field
 * visitor, and answers look-ups on them. Transitions and the default state refer to states by
 * name, so both resolve through FindState. Problems runs the same look-ups over the whole record
 * and describes what fails, changing nothing.
 */
#include "engine/anim/animator_controller.h"

#include <set>

namespace engine {

void AnimatorState::Visit(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("clip", clip);
    v.Field("inlineClip", inlineClip);
    v.Field("speed", speed);
    v.Field("loop", loop);
}

void AnimatorCondition::Visit(FieldVisitor& v) {
    v.Field("parameter", parameter);
    v.Field("op", op);
    v.Field("threshold", threshold);
}

// Comparisons are exact on floats. The op list must match ValidOp: an op added only here is
// reported by Problems, and one added only there goes unreported yet never holds.
bool AnimatorCondition::Holds(float value) const {
    if (op == "true") return value != 0.0f;
    if (op == "false") return value == 0.0f;
    if (op == ">") return value > threshold;
    if (op == "<") return value < threshold;
    if (op == "==") return value == threshold;
    if (op == "!=") return value != threshold;
    return false;
}

bool AnimatorCondition::ValidOp() const {
    return op == "true" || op == "false" || op == ">" || op == "<" || op == "==" || op == "!=";
}

void AnimatorTransition::Visit(FieldVisitor& v) {
    v.Field("from", from);
    v.Field("to", to);
    v.Field("trigger", trigger);
    v.Field("hasExitTime", hasExitTime);
    v.Field("exitTime", exitTime);
    v.Field("conditions", conditions);
}

void AnimatorParameter::Visit(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("value", value);
}

void AnimatorController::Visit(FieldVisitor& v) {
    v.Field("states", states);
    v.Field("transitions", transitions);
    v.Field("parameters", parameters);
    v.Field("defaultState", defaultState);
}

// Linear search where the first match wins, so a later state with a duplicate name is never found
// by name.
int AnimatorController::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    if (defaultState.empty()) return 0;
    int i = FindState(defaultState);
    // An unknown name falls back to the first state: with states idle and run and a default of
    // jump, the result is 0, not -1.
    return i >= 0 ? i : 0;
}

std::vector<std::string> AnimatorController::Problems() const {
    std::vector<std::string> out;
    std::set<std::string> seen;
    // insert fails for a name already seen, so a name used three times gives two lines.
    for (const AnimatorState& s : states)
        if (!seen.insert(s.name).second) out.push_back("duplicate state \"" + s.name + "\"");
    if (!defaultState.empty() && FindState(defaultState) < 0)
        out.push_back("no default state \"" + defaultState + "\"");
    for (const AnimatorTransition& t : transitions) {
        if (!t.FromAnyState() && FindState(t.from) < 0)
            out.push_back("transition from unknown state \"" + t.from + "\"");
        // Checked for any-state transitions too; an empty target is reported unless some state has
        // an empty name.
        if (FindState(t.to) < 0) out.push_back("transition to unknown state \"" + t.to + "\"");
        for (const AnimatorCondition& c : t.conditions)
            if (!c.ValidOp()) out.push_back("unknown condition op \"" + c.op + "\"");
    }
    return out;
}

}  // namespace engine
