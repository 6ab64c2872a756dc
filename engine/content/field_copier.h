#pragma once
// FieldCopier: copies the declared fields of one component into another of the same type,
// field to field (no text in between). References to objects of the copied tree are
// redirected to their copies; others are kept. Polymorphic fields are copied deeply.
namespace engine {

class Component;
class CloneMap;

class FieldCopier {
public:
    /// Copies src's fields into dst (a default-built component of the same type). Returns
    /// false, leaving dst partly copied, when dst's Visit declares other fields than src's.
    static bool Copy(Component& src, Component& dst, const CloneMap& map);
};

}  // namespace engine
