#pragma once
// ContactRecorder: turns Box2D's contact callbacks into the engine's contact notices.
//
// Inside Box2D's callbacks nothing but recording happens: BeginContact and EndContact count
// the touching shape pairs of each pair of colliders (a chain or a split polygon has
// several shapes) and queue an enter when a collider pair starts touching and an exit when
// it stops. After the step the queue is delivered in order:
//   - a pair of which either collider is a trigger: OnTriggerEnter2D/Exit2D(other collider);
//   - otherwise OnCollisionEnter2D/Exit2D(Collision2D), with the contact points and normal
//     taken at the first touch (see collision2d.h),
// first to the components of the first collider's side, then to the other's. A side is the
// collider's object and, when different, its body's object; only enabled components of
// objects active in the scene that override a notice (Component::HearsContacts()) receive
// notices, and each receiver, collider and object is
// checked again before every call, so handlers may destroy, move, create or switch off
// anything. Every delivered enter is followed by exactly one exit: contacts ended outside
// the step (a collider switched off, an object deactivated or destroyed, a body taken out of
// the simulation) are delivered at once, while both colliders still exist; an enter not yet
// delivered when its pair already ended is dropped along with its exit.
#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/collision2d.h"

namespace engine {

class Collider2D;
class Component;

class ContactRecorder final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    /// While true, ended pairs are queued for the step's delivery; otherwise for at once.
    void SetStepping(bool stepping) { _stepping = stepping; }
    /// Delivers the notices queued during the step; then ends the pairs left apart by a
    /// shape rebuild before the step (stepSerial identifies the step just run).
    void DeliverStep(std::uint64_t stepSerial) {
        // Most steps begin and end no contact: nothing to deliver, nothing to settle.
        if (!_mayDeliver) return;
        DeliverQueued(stepSerial);
        _mayDeliver = !(_stepQueue.empty() && _immediate.empty() && _suspended.empty());
    }
    /// Delivers the exits of contacts ended outside the step.
    void DeliverImmediate();
    /// Between these calls, pairs of the collider that stop touching are kept as touching
    /// until the next step shows whether the rebuilt shapes still touch.
    void BeginRebuild(const Collider2D* c);
    void EndRebuild() { _rebuilding = nullptr; }
    /// The collider lost its shapes: its undelivered notices are settled now (exits of
    /// delivered enters delivered while it still exists, unless silent).
    void ColliderDetached(const Collider2D* c, bool notify);
    /// True while the two colliders have a touching pair.
    bool IsTouching(const Collider2D* a, const Collider2D* b) const;
    /// Counts ended pairs without notices (teardown).
    void PushSilent() { ++_silent; }
    void PopSilent() { --_silent; }
    /// Forgets every pair and notice.
    void Clear();

private:
    enum class State { Pending, Entered, Done };
    /// What a pair of colliders starts a touch from: everything of a pair but its lists.
    struct PairFields {
        const Collider2D* a = nullptr;  // the lower address of the two
        const Collider2D* b = nullptr;
        Ref<Collider2D> refA, refB;
        bool trigger = false;
        int touching = 0;
        State state = State::Pending;
        bool suspended = false;
        std::uint64_t suspendedAt = 0;
        // At the first touch, seen from a: the normal points from a towards b.
        Vector2 normal;
        Vector2 relativeVelocity;  // of b relative to a
        int pointCount = 0;
        Vector2 points[2];
        float separations[2] = {0.0f, 0.0f};
    };
    /// A pair of colliders that touch, or touched and wait for their notices.
    struct Pair : PairFields {
        // The components that heard the enter, on each side; they alone hear the exit.
        std::vector<Ref<Component>> heardA, heardB;
    };
    struct Notice {
        bool enter;
        std::shared_ptr<Pair> pair;
    };
    struct Key {
        const Collider2D* a;
        const Collider2D* b;
        bool operator==(const Key&) const = default;
    };
    /// The pairs that touch (or wait for a rebuilt shape), by key, in a vector kept sorted:
    /// few pairs touch at once, and a search with a short shift costs less than a hash
    /// table's node made and freed per pair.
    class PairTable {
    public:
        /// The pair's slot, or nullptr when the key has none. Valid until the next change.
        std::shared_ptr<Pair>* Find(const Key& k);
        const std::shared_ptr<Pair>* Find(const Key& k) const;
        /// The key's slot, made empty when it had none.
        std::shared_ptr<Pair>& Slot(const Key& k);
        /// Find's answer with the slot's place, for EraseAt.
        std::shared_ptr<Pair>* Find(const Key& k, std::size_t& at);
        /// Removes the slot at the place Find gave (no change since).
        void EraseAt(std::size_t at);
        void Clear() { _entries.clear(); }

    private:
        struct Entry {
            Key key;
            std::shared_ptr<Pair> pair;
        };
        static bool Before(const Entry& e, const Key& k);
        std::vector<Entry> _entries;
    };

    /// What one delivery of a side works with, kept for the next one.
    struct Scratch {
        std::vector<Ref<Component>> receivers;
        Collision2D collision;
    };
    /// Makes the scratch of the next nesting level of DeliverSide.
    void GrowScratch();

    static Key MakeKey(const Collider2D* x, const Collider2D* y);
    /// A pair as new: a spare one when there is one, else a fresh one.
    std::shared_ptr<Pair> NewPair();
    /// Keeps the notices' pairs that nothing else holds any more as spares (reset, with
    /// their lists' room), and empties the notices.
    void KeepSpares(std::vector<Notice>& notices);
    void DeliverQueued(std::uint64_t stepSerial);
    void Deliver(const Notice& n);
    void DeliverSide(Pair& p, bool sideA, bool enter);
    void Queue(Notice n);

    PairTable _pairs;
    std::vector<Notice> _stepQueue;
    std::vector<Notice> _delivering;  // the step queue being delivered
    std::size_t _deliverIndex = 0;
    std::vector<Notice> _immediate;
    std::vector<std::shared_ptr<Pair>> _suspended;
    std::vector<std::unique_ptr<Scratch>> _scratch;  // by nesting depth; never shrinks
    std::vector<std::shared_ptr<Pair>> _spares;      // ended pairs for reuse, as new
    std::size_t _depth = 0;                          // DeliverSide calls running
    const Collider2D* _rebuilding = nullptr;
    std::uint64_t _rebuildSerial = 0;
    bool _stepping = false;
    // False only while the step queue, the immediate queue and the suspended pairs are all
    // empty: raised by every addition to them, worked out again after each step's delivery.
    bool _mayDeliver = false;
    int _silent = 0;
};

}  // namespace engine
