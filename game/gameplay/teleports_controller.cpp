/*
 * Hands a board's first ball to its teleports in list order, skipping null entries, and announces
 * each later change of the main ball.
 */
#include "game/gameplay/teleports_controller.h"

#include "game/gameplay/ball_object.h"
#include "game/gameplay/teleport_object.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(TeleportsController);

void TeleportsController::Init(BallObject* ballObject, const std::vector<TeleportObject*>& teleports) {
    _teleports.clear();
    for (TeleportObject* t : teleports) {
        if (!t) continue;
        t->Init(ballObject);
        _teleports.emplace_back(t);
    }
}

TeleportObject* TeleportsController::GetActiveTeleport() const {
    for (const auto& t : _teleports)
        if (t && t->Active()) return t.Get();
    return nullptr;
}

void TeleportsController::SetOriginalBall(BallObject* ball) {
    if (!ball || _originalBall.Get() == ball) return;
    // Stored before the event is raised, so a listener that asks for OriginalBall already gets the
    // new ball.
    _originalBall.Reset(ball);
    OnOriginalBallChanged.Raise(*ball);
}

}  // namespace kelvane
