/*
 * Runs one board from the spawning of its ball to a win or a loss. Awake builds the board's
 * contents, Update waits for the touch that frees the ball, and from then on events from the ball,
 * basket, hazards and teleports drive everything. The subscriptions follow the current ball, so a
 * swap by a teleport moves them to the new one. _gotIntoBasket separates the two endings: once it
 * is set, losing the ball no longer counts as a loss.
 */
#include "game/levels/level.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/platform/haptics.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/foundation/game_constants.h"
#include "game/foundation/saves.h"
#include "game/foundation/ui_utils.h"
#include "game/gameplay/ball_object.h"
#include "game/gameplay/basket.h"
#include "game/gameplay/coin_vibration_cooldown_helper.h"
#include "game/gameplay/i_destroyer.h"
#include "game/gameplay/object_spawner.h"
#include "game/gameplay/spawn_object_base.h"
#include "game/gameplay/teleport_object.h"
#include "game/gameplay/teleports_controller.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_panels.h"
#include "game/levels/zoner.h"

namespace kelvane {

ENGINE_REGISTER_COMPONENT(Level);

void Level::Visit(engine::FieldVisitor& v) {
    v.Field("_levelWidth", _levelWidth);
    v.Field("_restartLevel", _restartLevel);
}

float Level::CalcOrthoSizeByWidth(float maxWidth) {
    const float aspect =
        static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
    // The size is half the height, and height is width divided by aspect. On a 1080 x 1920 screen
    // the aspect is 0.5625, so a width of 5.71 gives 5.71 / 1.125, about 5.08.
    return maxWidth / (aspect * 2.0f);
}

void Level::Awake() {
    _objectSpawner.Reset(Owner().GetComponentInChildren<ObjectSpawner>());
    _basket.Reset(Owner().GetComponentInChildren<Basket>());
    // StartSpawning does not reset this count, so a ball respawned on the same board keeps the
    // coins already collected.
    _coinsCollected = 0;
    if (!_objectSpawner) engine::Log::Error("Level " + Name() + " has no ObjectSpawner");
    if (!_basket) engine::Log::Error("Level " + Name() + " has no Basket");

    // Boards are made by the level manager; one made otherwise is seeded as level 0.
    int seed = 0;
    if (const LevelManager* manager = LevelManager::TryInstance())
        seed = manager->CurLevel() + manager->CurStage();
    // Runs before StartSpawning, so whatever the zones move is in place when the ball is spawned.
    for (Zoner* zoner : Owner().GetComponentsInChildren<Zoner>()) zoner->UpdatePosition(seed);

    StartSpawning();

    // Must follow StartSpawning, because the teleports are initialised with the ball it made. The
    // cast gives null if nothing was spawned or the object is no BallObject.
    if (auto* teleports = Owner().GetComponentInChildren<TeleportsController>())
        teleports->Init(dynamic_cast<BallObject*>(_currSpawnedObject.Get()),
                        Owner().GetComponentsInChildren<TeleportObject>());

    for (IDestroyer* destroyer : Owner().GetComponentsInChildren<IDestroyer>()) {
        // The hazard is held through its component, since a handle can tell OnDestroy that the
        // hazard is already gone, which a bare interface pointer could not.
        auto* component = dynamic_cast<engine::Component*>(destroyer);
        DestroyerLink link{engine::Ref<engine::Component>(component), 0};
        link.token = destroyer->OnDestroyAction().Subscribe([this] { OnDieFromDestroyer(); });
        _destroyers.push_back(std::move(link));
    }
}

void Level::OnEnable() {
    if (engine::Camera* camera = engine::Camera::Main())
        camera->SetOrthographicSize(CalcOrthoSizeByWidth(_levelWidth));
    _ballChangedToken = TeleportsController::OnOriginalBallChanged.Subscribe(
        [this](BallObject& ball) { OnBallChanged(ball); });
    if (Basket* basket = _basket.Get()) {
        // OnDisable unsubscribes through this handle, which stays paired with _basketToken.
        _subscribedBasket.Reset(basket);
        _basketToken = basket->OnGetIntoBasket.Subscribe(
            [this](engine::SceneObject& obj) { OnGetIntoBasket(obj); });
    }
    // Raised last, when the camera is set and the board already listens to the ball swaps and the
    // basket.
    OnLevelLoaded.Raise();
}

void Level::OnDisable() {
    TeleportsController::OnOriginalBallChanged.Unsubscribe(_ballChangedToken);
    _ballChangedToken = 0;
    if (Basket* basket = _subscribedBasket.Get()) basket->OnGetIntoBasket.Unsubscribe(_basketToken);
    _subscribedBasket.Reset();
    _basketToken = 0;
}

// Marked hot: it runs every frame, and the linker keeps hot code together, away from
// the code that runs once.
[[gnu::hot]] void Level::Update() {
    if (!engine::Input::PointerDown()) [[likely]]
        return;
    auto* ball = dynamic_cast<IBallObject*>(_currSpawnedObject.Get());
    if (!ball) return;
    if (UIUtils::IsUITouched() || !LevelPanels::GamePlayPanelOnTop()) return;
    // An active ball has already been released, so later touches do not raise OnLevelStarted
    // again; a respawned frozen ball can raise it once more.
    if (ball->Active()) return;
    ball->SetActive(true);
    OnLevelStarted.Raise();
}

void Level::OnDestroy() {
    for (DestroyerLink& link : _destroyers)
        if (auto* destroyer = dynamic_cast<IDestroyer*>(link.component.Get()))
            destroyer->OnDestroyAction().Unsubscribe(link.token);
    _destroyers.clear();
    // The pointer is taken before the handle is cleared, and the ball is unsubscribed before it is
    // destroyed. Otherwise OnObjectDestroy would run and report a loss for a board that is merely
    // being removed.
    SpawnObjectBase* ball = _currSpawnedObject.Get();
    UnsubscribeBall();
    _currSpawnedObject.Reset();
    if (ball) engine::SceneObject::Destroy(&ball->Owner());
}

void Level::StartSpawning() {
    if (!_objectSpawner) return;
    SpawnObjectBase* ball = _objectSpawner->SpawnObject();
    _currSpawnedObject.Reset(ball);
    SubscribeBall(ball);
}

void Level::SubscribeBall(SpawnObjectBase* ball) {
    // Dropping the old ball first keeps the three tokens tied to a single ball. A null ball
    // therefore leaves the board with no ball subscriptions.
    UnsubscribeBall();
    if (!ball) return;
    _subscribedBall.Reset(ball);
    _ballDestroyToken =
        ball->OnDestroyAction.Subscribe([this](SpawnObjectBase& obj) { OnObjectDestroy(obj); });
    _ballKeyToken =
        ball->OnKeyCollected.Subscribe([this](engine::SceneObject& obj) { OnKeyCollected(obj); });
    _ballCoinToken =
        ball->OnCoinCollected.Subscribe([this](engine::SceneObject& obj) { OnCoinCollected(obj); });
}

void Level::UnsubscribeBall() {
    if (SpawnObjectBase* ball = _subscribedBall.Get()) {
        ball->OnDestroyAction.Unsubscribe(_ballDestroyToken);
        ball->OnKeyCollected.Unsubscribe(_ballKeyToken);
        ball->OnCoinCollected.Unsubscribe(_ballCoinToken);
    }
    _subscribedBall.Reset();
    _ballDestroyToken = _ballKeyToken = _ballCoinToken = 0;
}

void Level::OnBallChanged(BallObject& newBall) {
    _currSpawnedObject.Reset(&newBall);
    // The replaced ball is no longer listened to, so its later destruction does not end the board.
    SubscribeBall(&newBall);
}

void Level::OnGetIntoBasket(engine::SceneObject& /*obj*/) {
    // The basket reports every stay; a board is won, and its coins credited, once.
    if (_gotIntoBasket) return;
    _gotIntoBasket = true;
    Saves::SoftCurrency().Add(_coinsCollected * GameConstants::SoftMoneyPerCoin);
    SpawnObjectBase* ball = _currSpawnedObject.Get();
    // The ball is switched off rather than destroyed, and _gotIntoBasket is already set in case it
    // is destroyed afterwards.
    if (ball) ball->Owner().SetActive(false);
    if (Saves::VibrationSetting().Value() > 0)
        engine::Haptics::Play(engine::EHapticPattern::HeavyImpact);
    auto* ballObject = dynamic_cast<BallObject*>(ball);
    const engine::Color color = ballObject ? ballObject->BallColor() : engine::Color::White();
    // The effect's callback may come after the board is gone; the handle then yields null and no
    // win is raised.
    engine::Ref<Level> self(this);
    _basket->PlayEffect(color, [self] {
        if (Level* level = self.Get())
            level->StartRoutine(
                WaitAndCall(GameConstants::DelayAfterWin, [] { OnLevelEnded.Raise(true); }));
    });
}

void Level::OnDieFromDestroyer() {
    if (Saves::VibrationSetting().Value() >= 1)
        engine::Haptics::Play(engine::EHapticPattern::Failure);
    if (auto* ball = dynamic_cast<BallObject*>(_currSpawnedObject.Get())) ball->PlayDestroyEffect();
    engine::Ref<Level> self(this);
    StartRoutine(WaitAndCall(DestroyBallDelay, [self] {
        // Whatever ball is current by then goes, even one a teleport swapped in.
        if (Level* level = self.Get())
            if (SpawnObjectBase* ball = level->_currSpawnedObject.Get())
                engine::SceneObject::Destroy(&ball->Owner());
    }));
}

void Level::OnObjectDestroy(SpawnObjectBase& obj) {
    // The ball already reads as dead to handles here, so it is matched by address.
    if (&obj == _subscribedBall.Raw()) {
        // UnsubscribeBall cannot do this later, because its Get() returns null for a dead ball.
        obj.OnDestroyAction.Unsubscribe(_ballDestroyToken);
        _ballDestroyToken = 0;
    }
    if (!_gotIntoBasket) OnLevelEnded.Raise(false);
}

void Level::OnKeyCollected(engine::SceneObject& obj) {
    if (Saves::VibrationSetting().Value() > 0)
        engine::Haptics::Play(engine::EHapticPattern::MediumImpact);
    // LevelManager listens to this counter and notes the current level as one that has given a
    // key.
    Saves::ChestKeys().Add(1);
    engine::SceneObject::Destroy(&obj);
}

void Level::OnCoinCollected(engine::SceneObject& obj) {
    CoinVibrationCooldownHelper::TryVibrate();
    ++_coinsCollected;
    engine::SceneObject::Destroy(&obj);
}

engine::Routine Level::WaitAndCall(float secs, std::function<void()> callback) {
    // Both parameters are taken by value because the coroutine outlives the call: its frame keeps
    // copies, while references could dangle after this suspension.
    co_await engine::WaitSeconds{secs};
    if (callback) callback();
}

}  // namespace kelvane
