#include "engine/physics/contact_recorder.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <functional>

#include "engine/core/scene_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

Vector2 V(const b2Vec2& v) {
    return {v.x, v.y};
}

}  // namespace

bool ContactRecorder::PairTable::Before(const Entry& e, const Key& k) {
    const std::less<const Collider2D*> less;
    return less(e.key.a, k.a) || (e.key.a == k.a && less(e.key.b, k.b));
}

std::shared_ptr<ContactRecorder::Pair>* ContactRecorder::PairTable::Find(const Key& k) {
    std::size_t at = 0;
    return Find(k, at);
}

const std::shared_ptr<ContactRecorder::Pair>* ContactRecorder::PairTable::Find(const Key& k) const {
    return const_cast<PairTable*>(this)->Find(k);
}

std::shared_ptr<ContactRecorder::Pair>& ContactRecorder::PairTable::Slot(const Key& k) {
    auto it = std::lower_bound(_entries.begin(), _entries.end(), k, Before);
    if (it == _entries.end() || !(it->key == k)) it = _entries.insert(it, Entry{k, nullptr});
    return it->pair;
}

std::shared_ptr<ContactRecorder::Pair>* ContactRecorder::PairTable::Find(const Key& k,
                                                                         std::size_t& at) {
    auto it = std::lower_bound(_entries.begin(), _entries.end(), k, Before);
    if (it == _entries.end() || !(it->key == k)) return nullptr;
    at = static_cast<std::size_t>(it - _entries.begin());
    return &it->pair;
}

void ContactRecorder::PairTable::EraseAt(std::size_t at) {
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(at));
}

ContactRecorder::Key ContactRecorder::MakeKey(const Collider2D* x, const Collider2D* y) {
    return std::less<const Collider2D*>{}(x, y) ? Key{x, y} : Key{y, x};
}

// Inside the step: record only ------------------------------------------------

void ContactRecorder::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb || ca == cb) return;
    const Key key = MakeKey(ca, cb);
    std::shared_ptr<Pair>& slot = _pairs.Slot(key);
    if (!slot) {
        slot = NewPair();
        slot->a = key.a;
        slot->b = key.b;
        slot->refA.Reset(const_cast<Collider2D*>(key.a));
        slot->refB.Reset(const_cast<Collider2D*>(key.b));
    }
    Pair& p = *slot;
    if (++p.touching > 1) return;  // another shape of the same two colliders
    if (p.suspended) {
        p.suspended = false;  // rebuilt shapes touch again: the pair simply goes on
        return;
    }
    p.trigger = fa->IsSensor() || fb->IsSensor();
    if (!p.trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        const int n = std::min(contact->GetManifold()->pointCount, 2);
        const bool flip = ca != p.a;  // Box2D's normal runs from fixture A to fixture B
        p.normal = flip ? -V(wm.normal) : V(wm.normal);
        p.pointCount = n;
        for (int i = 0; i < n; ++i) {
            p.points[i] = V(wm.points[i]);
            p.separations[i] = wm.separations[i];
        }
        b2Vec2 at = n > 0 ? wm.points[0] : fa->GetBody()->GetWorldCenter();
        b2Vec2 rel = fb->GetBody()->GetLinearVelocityFromWorldPoint(at) -
                     fa->GetBody()->GetLinearVelocityFromWorldPoint(at);
        p.relativeVelocity = flip ? -V(rel) : V(rel);
    }
    Queue({true, slot});
}

void ContactRecorder::EndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    const Key key = MakeKey(ca, cb);
    std::size_t at = 0;
    std::shared_ptr<Pair>* slot = _pairs.Find(key, at);
    if (!slot) return;
    Pair& p = **slot;
    if (--p.touching > 0) return;
    if (_rebuilding && (p.a == _rebuilding || p.b == _rebuilding) && _silent == 0) {
        p.suspended = true;
        p.suspendedAt = _rebuildSerial;
        _suspended.push_back(*slot);
        _mayDeliver = true;
        return;
    }
    // The pair leaves the table for the notice, without a second search for its slot.
    std::shared_ptr<Pair> ended = std::move(*slot);
    _pairs.EraseAt(at);
    Queue({false, std::move(ended)});
}

void ContactRecorder::Queue(Notice n) {
    if (_silent > 0) {
        n.pair->state = State::Done;
        return;
    }
    (_stepping ? _stepQueue : _immediate).push_back(std::move(n));
    _mayDeliver = true;
}

// After the step: deliver ------------------------------------------------------

void ContactRecorder::DeliverQueued(std::uint64_t stepSerial) {
    if (!_immediate.empty()) [[unlikely]]  // contacts seldom end between steps
        DeliverImmediate();
    _delivering.clear();
    _delivering.swap(_stepQueue);  // both keep their room for the next steps
    // Delivered in place: the list, which holds each notice's pair, stays as it is until
    // the loop ends (no step runs meanwhile, and a reset waits for the step to return).
    for (_deliverIndex = 0; _deliverIndex < _delivering.size(); ++_deliverIndex)
        Deliver(_delivering[_deliverIndex]);
    _deliverIndex = 0;
    KeepSpares(_delivering);

    // Pairs a rebuild before this step left apart and that did not touch again end now.
    if (_suspended.empty()) return;  // the usual case: no rebuild left any apart
    std::vector<std::shared_ptr<Pair>> ended, kept;
    for (auto& p : _suspended) {
        if (!p->suspended) continue;
        if (p->suspendedAt < stepSerial) {
            p->suspended = false;
            std::size_t at = 0;
            std::shared_ptr<Pair>* slot = _pairs.Find({p->a, p->b}, at);
            if (slot && *slot == p) _pairs.EraseAt(at);
            ended.push_back(p);
        } else {
            kept.push_back(p);
        }
    }
    _suspended = std::move(kept);
    for (auto& p : ended) Deliver({false, p});
}

std::shared_ptr<ContactRecorder::Pair> ContactRecorder::NewPair() {
    if (_spares.empty()) return std::make_shared<Pair>();
    std::shared_ptr<Pair> p = std::move(_spares.back());
    _spares.pop_back();
    return p;
}

void ContactRecorder::KeepSpares(std::vector<Notice>& notices) {
    // Few pairs touch at once: a few spares spare the allocations of the pair and of its
    // lists of receivers.
    constexpr std::size_t kMaxSpares = 32;
    for (Notice& n : notices) {
        std::shared_ptr<Pair> p = std::move(n.pair);
        if (p.use_count() != 1 || _spares.size() >= kMaxSpares) continue;
        // Its last holder: reset it as a new pair, keeping the room of its lists. All but
        // the lists are assigned anew, so no field is left over from the last touch.
        static_cast<PairFields&>(*p) = PairFields{};
        p->heardA.clear();
        p->heardB.clear();
        _spares.push_back(std::move(p));
    }
    notices.clear();
}

void ContactRecorder::DeliverImmediate() {
    while (!_immediate.empty()) {
        std::vector<Notice> batch = std::move(_immediate);
        _immediate.clear();
        for (const Notice& n : batch) Deliver(n);
    }
}

void ContactRecorder::Deliver(const Notice& n) {
    Pair& p = *n.pair;
    if (n.enter) {
        if (p.state != State::Pending) return;  // ended (and settled) before its turn
        p.state = State::Entered;
        DeliverSide(p, true, true);
        DeliverSide(p, false, true);
    } else {
        const bool heard = p.state == State::Entered;
        p.state = State::Done;
        if (!heard) return;  // its enter was never delivered: drop both
        // An exit goes only to a side where components heard the enter.
        if (!p.heardA.empty()) DeliverSide(p, true, false);
        if (!p.heardB.empty()) DeliverSide(p, false, false);
    }
}

namespace {

// Points the handle at p unless it already holds p (same object, same life), which spares
// the handle's token a release and a take.
template <typename T>
void Aim(Ref<T>& r, T* p) {
    if (r.Raw() != p || (p && r.Token() != static_cast<const Object*>(p)->Life())) r.Reset(p);
}

}  // namespace

// Apart from DeliverSide: a nesting level's scratch is made once, at its first use.
[[gnu::noinline]] void ContactRecorder::GrowScratch() {
    _scratch.push_back(std::make_unique<Scratch>());
}

void ContactRecorder::DeliverSide(Pair& p, bool sideA, bool enter) {
    Ref<Collider2D>& selfRef = sideA ? p.refA : p.refB;
    Ref<Collider2D>& otherRef = sideA ? p.refB : p.refA;
    std::vector<Ref<Component>>& heard = sideA ? p.heardA : p.heardB;
    Collider2D* self = selfRef.Get();
    if (!self || !otherRef) return;
    if (!enter && heard.empty()) return;

    // A handler may deliver notices of its own (a collider switched off at once): each
    // nesting level has its own receivers and record, kept with their room from call to call.
    // A trigger's exit, which goes to those who heard its enter with no record, needs none.
    const bool scratchNeeded = enter || !p.trigger;
    if (scratchNeeded && _depth == _scratch.size()) [[unlikely]]
        GrowScratch();
    Scratch* scratch = scratchNeeded ? _scratch[_depth].get() : nullptr;
    struct Release {
        std::size_t& depth;
        bool taken;
        ~Release() { depth -= taken; }
    } release{_depth, scratchNeeded};
    _depth += scratchNeeded;

    if (enter) {
        std::vector<Ref<Component>>& receivers = scratch->receivers;
        receivers.clear();
        SceneObject* objects[2] = {&self->Owner(), nullptr};
        if (Rigidbody2D* rb = self->AttachedRigidbody())
            if (&rb->Owner() != objects[0]) objects[1] = &rb->Owner();
        for (SceneObject* o : objects) {
            if (!o || !o->ActiveInHierarchy() || o->IsDestroying()) continue;
            for (const auto& c : o->Components())
                if (c->ListensToContacts() && c->Alive() && c->IsActiveAndEnabled())
                    receivers.emplace_back(c.get());
        }
        if (receivers.empty()) return;
        heard.reserve(heard.size() + receivers.size());
    }
    // Exits go to those who heard the enter. That list no longer changes: only an enter
    // adds to it, and the pair's enter is over once its exit is delivered.
    std::vector<Ref<Component>>& to = enter ? scratch->receivers : heard;

    Collision2D* collision = scratch ? &scratch->collision : nullptr;
    if (!p.trigger) {
        Collider2D* other = otherRef.Get();
        Aim(collision->collider, other);
        Aim(collision->otherCollider, self);
        Aim(collision->rigidbody, other->AttachedRigidbody());
        Aim(collision->otherRigidbody, self->AttachedRigidbody());
        collision->contacts.clear();
        if (enter) {
            // p.normal runs from a to b: towards b, away from a's surface.
            collision->normal = sideA ? -p.normal : p.normal;
            collision->relativeVelocity = sideA ? p.relativeVelocity : -p.relativeVelocity;
            for (int i = 0; i < p.pointCount; ++i)
                collision->contacts.push_back({p.points[i], collision->normal, p.separations[i]});
        } else {
            collision->normal = Vector2();
            collision->relativeVelocity = Vector2();
        }
    }

    for (std::size_t i = 0; i < to.size(); ++i) {
        Ref<Component>& r = to[i];
        // Earlier handlers may have ended the pair, or destroyed or switched off anything.
        if (enter && p.state != State::Entered) return;
        Collider2D* other = otherRef.Get();
        if (!other || !selfRef) return;
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled() || c->Owner().IsDestroying()) continue;
        // An enter's receivers are this call's own: a hearer's handle moves on to the pair.
        if (enter) heard.push_back(std::move(r));
        if (p.trigger) {
            if (enter)
                c->OnTriggerEnter2D(*other);
            else
                c->OnTriggerExit2D(*other);
        } else {
            if (enter)
                c->OnCollisionEnter2D(*collision);
            else
                c->OnCollisionExit2D(*collision);
        }
    }
}

// Outside the step -------------------------------------------------------------

void ContactRecorder::BeginRebuild(const Collider2D* c) {
    _rebuilding = c;
    _rebuildSerial = PhysicsWorld::StepSerial();
}

void ContactRecorder::ColliderDetached(const Collider2D* c, bool notify) {
    auto involves = [c](const Pair& p) { return p.a == c || p.b == c; };
    // Notices of this step not delivered yet: settle them while the collider exists.
    for (std::size_t i = _deliverIndex + 1; i < _delivering.size(); ++i) {
        Notice n = _delivering[i];
        Pair& p = *n.pair;
        if (!involves(p)) continue;
        if (n.enter) {
            if (p.state == State::Pending) p.state = State::Done;
        } else if (notify) {
            Deliver(n);
        } else {
            p.state = State::Done;
        }
    }
    // Pairs waiting for a rebuilt shape to touch again.
    std::vector<std::shared_ptr<Pair>> ended;
    std::erase_if(_suspended, [&](const std::shared_ptr<Pair>& p) {
        if (!involves(*p)) return false;
        if (p->suspended) ended.push_back(p);
        return true;
    });
    for (auto& p : ended) {
        p->suspended = false;
        std::size_t at = 0;
        std::shared_ptr<Pair>* slot = _pairs.Find({p->a, p->b}, at);
        if (slot && *slot == p && p->touching == 0) _pairs.EraseAt(at);
        if (notify)
            Deliver({false, p});
        else
            p->state = State::Done;
    }
}

bool ContactRecorder::IsTouching(const Collider2D* a, const Collider2D* b) const {
    const std::shared_ptr<Pair>* slot = _pairs.Find(MakeKey(a, b));
    return slot && ((*slot)->touching > 0 || (*slot)->suspended);
}

void ContactRecorder::Clear() {
    _pairs.Clear();
    _stepQueue.clear();
    _delivering.clear();
    _deliverIndex = 0;
    _immediate.clear();
    _suspended.clear();
    _mayDeliver = false;
    _rebuilding = nullptr;
    _stepping = false;
}

}  // namespace engine
