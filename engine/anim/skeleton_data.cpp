/*
 * Lists the fields of each skeleton record for a FieldVisitor, and answers lookups by name and
 * questions of length. Loading also puts attachment keys and events in time order. The end time of
 * a slot timeline relies on that order, and an animation without a set duration takes its length
 * from the end times of its timelines and events.
 */
#include "engine/anim/skeleton_data.h"

#include <algorithm>

#include "engine/content/field_visitor.h"

namespace engine {

void BoneData::Visit(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("parent", parent);
    v.Field("length", length);
    v.Field("position", position);
    v.Field("rotation", rotation);
    v.Field("scale", scale);
}

void AttachmentData::Visit(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("shape", shape);
    v.Field("position", position);
    v.Field("rotation", rotation);
    v.Field("size", size);
    v.Field("radius", radius);
    v.Field("points", points);
    v.Field("color", color);
}

// Names match exactly, so "Circle" is unknown. An unknown name leaves out untouched, so read it
// only after a true result.
bool AttachmentData::Kind(EShapeKind& out) const {
    if (shape == "circle") out = EShapeKind::Circle;
    else if (shape == "box") out = EShapeKind::Box;
    else if (shape == "polygon") out = EShapeKind::Polygon;
    else if (shape == "capsule") out = EShapeKind::Capsule;
    else return false;
    return true;
}

void SlotData::Visit(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("bone", bone);
    v.Field("color", color);
    v.Field("attachment", attachment);
    v.Field("attachments", attachments);
}

// Scans in list order, so the first of two attachments with the same name wins.
int SlotData::FindAttachment(const std::string& n) const {
    for (std::size_t i = 0; i < attachments.size(); ++i)
        if (attachments[i].name == n) return static_cast<int>(i);
    return -1;
}

void BoneTimeline::Visit(FieldVisitor& v) {
    v.Field("bone", bone);
    v.Field("rotation", rotation);
    v.Field("x", x);
    v.Field("y", y);
    v.Field("scaleX", scaleX);
    v.Field("scaleY", scaleY);
}

float BoneTimeline::EndTime() const {
    return std::max({rotation.EndTime(), x.EndTime(), y.EndTime(), scaleX.EndTime(),
                     scaleY.EndTime()});
}

void AttachmentKey::Visit(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("name", name);
}

void SlotTimeline::Visit(FieldVisitor& v) {
    v.Field("slot", slot);
    v.Field("color", color);
    v.Field("attachments", attachments);
    // The sort is stable: keys at 0.5, 0.2, 0.5 become 0.2 and then the two 0.5 keys in their
    // listed order.
    if (v.GetMode() == FieldVisitor::Mode::Load)
        std::stable_sort(attachments.begin(), attachments.end(),
                         [](const AttachmentKey& a, const AttachmentKey& b) { return a.time < b.time; });
}

float SlotTimeline::EndTime() const {
    float end = color.EndTime();
    // Keys are in time order after a load, so the last one is the latest. Code that adds keys by
    // hand must keep that order.
    if (!attachments.empty()) end = std::max(end, attachments.back().time);
    return end;
}

void SkeletonAnimationData::Visit(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("duration", duration);
    v.Field("bones", bones);
    v.Field("slots", slots);
    v.Field("events", events);
    // Events that share a time keep their listed order.
    if (v.GetMode() == FieldVisitor::Mode::Load)
        std::stable_sort(events.begin(), events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

float SkeletonAnimationData::Length() const {
    // A set duration wins even over later keys: 1.0 with a last key at 1.4 gives 1.0.
    if (duration > 0.0f) return duration;
    // Starting from zero makes an animation with no keys or events 0 long. A bone ending at 0.8
    // and an event at 1.2 give 1.2.
    float end = 0.0f;
    for (const BoneTimeline& b : bones) end = std::max(end, b.EndTime());
    for (const SlotTimeline& s : slots) end = std::max(end, s.EndTime());
    for (const AnimationEvent& e : events) end = std::max(end, e.time);
    return end;
}

void SkeletonData::Visit(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("bones", bones);
    v.Field("slots", slots);
    v.Field("animations", animations);
}

// The result points into the animations list, so it is good only until that list changes.
const SkeletonAnimationData* SkeletonData::FindAnimation(const std::string& n) const {
    for (const SkeletonAnimationData& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

}  // namespace engine
