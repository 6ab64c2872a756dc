/*
 * Copies a component by running its Visit twice. The first pass, over the source, flattens the
 * fields into a list of entries; the second, over the destination, takes the entries off in the
 * same order and writes them. Field names are ignored, so position and kind alone decide what
 * matches. Entries can point into the source, which therefore has to stay unchanged until the
 * second pass ends.
 */
#include "engine/content/field_copier.h"

#include <atomic>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/content/clone_map.h"
#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// One declared field of the original, in declaration order. Values are copied out because
// some fields are visited through temporaries (enums, elements of std::vector<bool>);
// strings are real members and are referred to.
struct Entry {
    enum class Kind : std::uint8_t {
        Int, Float, Double, Bool, String, Vec2, Col, List, Record, Ref, Path, Poly, PolyUnknown
    };
    Kind kind;
    // Holds ints, enums (which arrive as ints) and bools as 0 or 1.
    int i = 0;
    double d = 0;
    float f[4] = {0, 0, 0, 0};
    // Borrowed, and read according to kind: a std::string for String and Path, an Object for Ref,
    // a registry entry for Poly. Null means an empty reference or an empty polymorphic field.
    const void* p = nullptr;
    std::size_t n = 0;
};
using K = Entry::Kind;

// Writes a container's own entry before its contents, depth first: a vector of ints {4, 7} becomes
// List with n = 2, Int 4, Int 7.
class GatherVisitor final : public FieldVisitor {
public:
    explicit GatherVisitor(std::vector<Entry>& out) : _out(out) {}
    Mode GetMode() const override { return Mode::Clone; }

    void Primitive(const char*, PrimitivePtr p) override {
        Entry e{K::Int};
        if (auto* v = std::get_if<int*>(&p)) {
            e.i = **v;
        } else if (auto* v = std::get_if<float*>(&p)) {
            e.kind = K::Float;
            e.f[0] = **v;
        } else if (auto* v = std::get_if<double*>(&p)) {
            e.kind = K::Double;
            e.d = **v;
        } else if (auto* v = std::get_if<bool*>(&p)) {
            e.kind = K::Bool;
            e.i = **v ? 1 : 0;
        } else if (auto* v = std::get_if<std::string*>(&p)) {
            e.kind = K::String;
            e.p = *v;
        } else if (auto* v = std::get_if<Vector2*>(&p)) {
            e.kind = K::Vec2;
            e.f[0] = (*v)->x;
            e.f[1] = (*v)->y;
        } else if (auto* v = std::get_if<Color*>(&p)) {
            e.kind = K::Col;
            e.f[0] = (*v)->r;
            e.f[1] = (*v)->g;
            e.f[2] = (*v)->b;
            e.f[3] = (*v)->a;
        }
        _out.push_back(e);
    }
    void List(const char*, ListAccess& list) override {
        Entry e{K::List};
        e.n = list.Size();
        _out.push_back(e);
        for (std::size_t i = 0; i < e.n; ++i) list.VisitElement(*this, i);
    }
    void Record(const char*, RecordAccess& rec) override {
        _out.push_back(Entry{K::Record});
        rec.VisitFields(*this);
    }
    void Reference(const char*, ReferenceAccess& ref) override {
        Entry e{K::Ref};
        // Stored as exactly the Object* that Get returns, since the way back from void* casts to
        // Object*; a pointer to a derived type could come back with a wrong address.
        e.p = ref.Get();
        _out.push_back(e);
    }
    void Path(const char*, PathAccess& path) override {
        Entry e{K::Path};
        // Path() refers to the string inside the field itself, so the pointer outlives the
        // temporary access object.
        e.p = &path.Path();
        _out.push_back(e);
    }
    void Poly(const char*, PolyAccess& poly) override {
        const KindRegistry::Entry* kind = poly.KindEntry();
        // Three cases: nothing held gives Poly with a null entry, a registered kind gives Poly
        // followed by its fields, and an unregistered one gives PolyUnknown with no fields after
        // it.
        Entry e{poly.HasValue() && !kind ? K::PolyUnknown : K::Poly};
        e.p = kind;
        _out.push_back(e);
        if (kind) poly.VisitFields(*this);
    }

private:
    std::vector<Entry>& _out;
};

class ApplyVisitor final : public FieldVisitor {
public:
    ApplyVisitor(const std::vector<Entry>& in, const CloneMap& map) : _in(in), _map(map) {}
    Mode GetMode() const override { return Mode::Clone; }
    // Entries left over count as a failure too: they mean the destination declared fewer fields
    // than the source.
    bool Complete() const { return !_bad && _pos == _in.size(); }
    const std::type_info* UnknownKindBase() const { return _unknownBase; }

    void Primitive(const char*, PrimitivePtr p) override {
        if (auto* v = std::get_if<int*>(&p)) {
            if (const Entry* e = Next(K::Int)) **v = e->i;
        } else if (auto* v = std::get_if<float*>(&p)) {
            if (const Entry* e = Next(K::Float)) **v = e->f[0];
        } else if (auto* v = std::get_if<double*>(&p)) {
            if (const Entry* e = Next(K::Double)) **v = e->d;
        } else if (auto* v = std::get_if<bool*>(&p)) {
            if (const Entry* e = Next(K::Bool)) **v = e->i != 0;
        } else if (auto* v = std::get_if<std::string*>(&p)) {
            if (const Entry* e = Next(K::String)) **v = *static_cast<const std::string*>(e->p);
        } else if (auto* v = std::get_if<Vector2*>(&p)) {
            if (const Entry* e = Next(K::Vec2)) **v = {e->f[0], e->f[1]};
        } else if (auto* v = std::get_if<Color*>(&p)) {
            if (const Entry* e = Next(K::Col)) **v = {e->f[0], e->f[1], e->f[2], e->f[3]};
        }
    }
    void List(const char*, ListAccess& list) override {
        const Entry* e = Next(K::List);
        if (!e) return;
        std::size_t n = e->n;
        // Sized before the visits, because each element is written in place. A shorter source list
        // also cuts off the destination's surplus elements.
        list.Resize(n);
        for (std::size_t i = 0; i < n && !_bad; ++i) list.VisitElement(*this, i);
    }
    void Record(const char*, RecordAccess& rec) override {
        if (Next(K::Record)) rec.VisitFields(*this);
    }
    void Reference(const char*, ReferenceAccess& ref) override {
        const Entry* e = Next(K::Ref);
        if (!e) return;
        // The const_cast only undoes the const of Entry::p; the object was reached through a
        // non-const pointer.
        auto* original = static_cast<Object*>(const_cast<void*>(e->p));
        Object* copy = original ? _map.Find(original) : nullptr;
        // A target inside the copied tree is replaced by its copy, and one outside is kept. If the
        // field's type refuses the target, the reference is cleared.
        if (!ref.Set(copy ? copy : original)) ref.Set(nullptr);
    }
    void Path(const char*, PathAccess& path) override {
        if (const Entry* e = Next(K::Path)) path.Path() = *static_cast<const std::string*>(e->p);
    }
    void Poly(const char*, PolyAccess& poly) override {
        // Next accepts a single kind, but two are valid here, so the entry is looked at before it
        // is taken.
        if (_bad || _pos >= _in.size()) {
            _bad = true;
            return;
        }
        const Entry& e = _in[_pos];
        if (e.kind == K::PolyUnknown) {
            ++_pos;
            poly.Reset();
            // Serves as the sign that a value was dropped. This does not set _bad, so the copy
            // still counts as complete and Copy only warns.
            _unknownBase = &poly.Base();
            return;
        }
        if (!Next(K::Poly)) return;
        auto* kind = static_cast<const KindRegistry::Entry*>(e.p);
        if (!kind) {
            poly.Reset();
            return;
        }
        if (!poly.CreateFrom(*kind)) {
            _bad = true;
            return;
        }
        // The new object is visited at once, because its field entries follow directly after the
        // Poly entry.
        poly.VisitFields(*this);
    }

private:
    // The first mismatch is final: _bad makes later calls return null, so no further entry is
    // written into a field it does not belong to. For example, an Int entry met by a float field
    // stops the copy there.
    const Entry* Next(K kind) {
        if (_bad || _pos >= _in.size() || _in[_pos].kind != kind) {
            _bad = true;
            return nullptr;
        }
        return &_in[_pos++];
    }
    const std::vector<Entry>& _in;
    const CloneMap& _map;
    std::size_t _pos = 0;
    bool _bad = false;
    const std::type_info* _unknownBase = nullptr;
};

// Reused between copies by whichever copy finds it free; a copy made while it is taken (a
// Visit that copies again, or another thread) works in a vector of its own. Not a
// thread_local: the first use of one with a destructor registers it under the dynamic
// loader's lock, and so waits out a library being loaded on another thread at start-up.
std::vector<Entry> g_spare;
std::atomic<bool> g_spareTaken{false};

}  // namespace

// Gathering ends before anything is applied, so the entry list no longer grows while ApplyVisitor
// holds pointers into it.
bool FieldCopier::Copy(Component& src, Component& dst, const CloneMap& map) {
    std::vector<Entry> entries;
    // exchange returns the old value, so just one copy at a time sees false and gets the spare.
    // Acquire pairs with the release store below, which makes the vector handed back by the
    // previous holder visible here.
    const bool spare = !g_spareTaken.exchange(true, std::memory_order_acquire);
    if (spare) entries = std::move(g_spare);
    // The spare still holds the entries of an earlier copy, whose pointers may be stale. Clearing
    // removes them and keeps the capacity, which is the point of reusing it.
    entries.clear();
    GatherVisitor gather(entries);
    src.Visit(gather);
    ApplyVisitor apply(entries, map);
    dst.Visit(apply);
    bool ok = apply.Complete();
    if (!ok)
        Log::Error("copy of " + ComponentRegistry::NameOf(src) + " on \"" + src.Name() +
                   "\": its fields are not declared the same way twice; the copy is partial");
    else if (apply.UnknownKindBase())
        Log::Warning("copy of " + ComponentRegistry::NameOf(src) + " on \"" + src.Name() +
                     "\": a field holds an unregistered kind and is left empty");
    if (spare) {
        // The vector goes back before the flag is cleared; in the other order another copy could
        // take g_spare while it is being written.
        g_spare = std::move(entries);
        g_spareTaken.store(false, std::memory_order_release);
    }
    return ok;
}

}  // namespace engine
