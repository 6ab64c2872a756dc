#pragma once
// TeleportsController: coordinates the seamless teleports of one board and announces which
// ball is the board's main ball after each pass.
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/statics.h"

namespace kelvane {

class BallObject;
class TeleportObject;

class TeleportsController : public engine::Component {
public:
    ENGINE_COMPONENT(TeleportsController)

    /// Raised with the new main ball whenever OriginalBall changes (a seamless pass swapped
    /// the balls). The Level and every enabled TeleportObject listen.
    static inline engine::StaticEvent<BallObject&> OnOriginalBallChanged;

    /// Prepares every teleport, in the given order, for the board's first ball and keeps
    /// the list. Called by the Level right after it spawned that ball.
    void Init(BallObject* ballObject, const std::vector<TeleportObject*>& teleports);
    /// The first teleport of the list into which a ball is sinking now, or nullptr.
    TeleportObject* GetActiveTeleport() const;

    /// The main ball as last announced; empty until the first pass.
    BallObject* OriginalBall() const { return _originalBall.Get(); }
    /// Stores a different ball and raises OnOriginalBallChanged with it; the ball already
    /// held, or none, changes nothing.
    void SetOriginalBall(BallObject* ball);

private:
    engine::Ref<BallObject> _originalBall;
    std::vector<engine::Ref<TeleportObject>> _teleports;
};

}  // namespace kelvane
