#pragma once
// Level: the component at the root of one board.
//
// While the level manager creates the board (Awake) it places the zoned points with the
// level index as seed, spawns the frozen ball, prepares the teleports and listens to every
// hazard. When enabled it fits the camera to the board's width and raises OnLevelLoaded.
// The first touch on the board (not on the interface, with the gameplay panel on top)
// releases the ball and raises OnLevelStarted. Coins are counted and credited at
// GameConstants::SoftMoneyPerCoin each when the ball gets into the basket; the win
// (OnLevelEnded(true)) follows GameConstants::DelayAfterWin seconds after the basket's
// effect. A hazard plays the ball's destroy effect and removes the ball one second later;
// a ball destroyed before the basket ends the board with OnLevelEnded(false). Destroying
// the board removes its ball without raising anything.
#include <functional>
#include <vector>

#include "engine/content/field_visitor.h"
#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/statics.h"

namespace engine {
class SceneObject;
}

namespace kelvane {

class Basket;
class BallObject;
class ObjectSpawner;
class SpawnObjectBase;

class Level : public engine::Component {
public:
    ENGINE_COMPONENT(Level)

    /// Seconds between a hazard hit and the removal of the ball.
    static constexpr float DestroyBallDelay = 1.0f;

    /// Raised when the player's first touch releases the ball.
    static inline engine::StaticEvent<> OnLevelStarted;
    /// Raised when a board ends: true for a win, false when the ball was lost.
    static inline engine::StaticEvent<bool> OnLevelEnded;
    /// Raised when a board becomes enabled.
    static inline engine::StaticEvent<> OnLevelLoaded;

    /// Declares _levelWidth and _restartLevel.
    void Visit(engine::FieldVisitor& v) override;
    /// The board's creation: zones, first ball, teleports, hazards.
    void Awake() override;
    /// Fits the camera, listens to ball swaps and the basket, raises OnLevelLoaded.
    void OnEnable() override;
    void OnDisable() override;
    /// Releases the ball on the first valid touch.
    void Update() override;
    /// Removes the ball without ending the board.
    void OnDestroy() override;

    /// Spawns a new frozen ball and makes it the board's ball.
    void StartSpawning();

    /// Width of the board the camera shows (world units; default 5.71).
    float LevelWidth() const { return _levelWidth; }
    /// On a loss: true reloads the board, false spawns only a new ball.
    bool NeedRestartLevel() const { return _restartLevel; }
    /// The ball in play; nullptr once it is gone.
    SpawnObjectBase* CurrentBall() const { return _currSpawnedObject.Get(); }
    /// Coins collected on this board so far.
    int CoinsCollected() const { return _coinsCollected; }
    /// True once the ball got into the basket.
    bool GotIntoBasket() const { return _gotIntoBasket; }

    /// The orthographic size (half the visible height, world units) at which the screen
    /// (engine::Screen) shows maxWidth world units across.
    static float CalcOrthoSizeByWidth(float maxWidth);

private:
    void SubscribeBall(SpawnObjectBase* ball);
    void UnsubscribeBall();
    void OnBallChanged(BallObject& newBall);
    void OnGetIntoBasket(engine::SceneObject& obj);
    void OnDieFromDestroyer();
    void OnObjectDestroy(SpawnObjectBase& obj);
    void OnKeyCollected(engine::SceneObject& obj);
    void OnCoinCollected(engine::SceneObject& obj);
    /// Waits secs of game time (any length), then calls back.
    static engine::Routine WaitAndCall(float secs, std::function<void()> callback);

    float _levelWidth = 5.71f;
    bool _restartLevel = true;

    engine::Ref<Basket> _basket;
    engine::Ref<ObjectSpawner> _objectSpawner;
    engine::Ref<SpawnObjectBase> _currSpawnedObject;
    bool _gotIntoBasket = false;
    int _coinsCollected = 0;
    // Hazards are held by their component, with the token of this board's handler.
    struct DestroyerLink {
        engine::Ref<engine::Component> component;
        engine::EventToken token = 0;
    };
    std::vector<DestroyerLink> _destroyers;

    // Subscriptions to the current ball.
    engine::Ref<SpawnObjectBase> _subscribedBall;
    engine::EventToken _ballDestroyToken = 0;
    engine::EventToken _ballKeyToken = 0;
    engine::EventToken _ballCoinToken = 0;
    // Subscriptions while enabled.
    engine::EventToken _ballChangedToken = 0;
    engine::Ref<Basket> _subscribedBasket;
    engine::EventToken _basketToken = 0;
};

}  // namespace kelvane
