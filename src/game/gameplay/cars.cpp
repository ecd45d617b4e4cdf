#include "game/gameplay/cars.h"

#include <iterator>
#include <span>

#include "engine/core/engine.h"
#include "engine/core/required.h"
#include "engine/tween/tweens.h"
#include "game/app/core.h"
#include "game/gameplay/camera_mover.h"
#include "game/gameplay/car.h"
#include "game/gameplay/cars_mover.h"
#include "game/gameplay/explosion.h"
#include "game/gameplay/tutorial.h"
#include "game/persistence/save_load_service.h"
#include "game/services/pool_service.h"
#include "game/services/random_service.h"
#include "game/settings/settings.h"
#include "game/ui/i_ui_service.h"
#include "game/util/enum_tools.h"
#include "game/util/extensions.h"
#include "game/util/saturating.h"

namespace game {

namespace {

// One step of a formation: either draw a new kind, or place a car at (dx, dy) × spacing with
// the kind drawn last. ThreeTriangle draws three kinds first and places one car with each.
struct SchemeStep {
    enum Kind { Draw, Place, PlaceWithDrawn } kind;
    float dx = 0, dy = 0;
    int drawn = 0;  // which of the kinds drawn so far (PlaceWithDrawn)
};

// The steps of every formation, in a table made once, so that spawning a column allocates
// nothing.
std::span<const SchemeStep> StepsOf(CarsSchemeType scheme) {
    using S = SchemeStep;
    constexpr S draw{S::Draw};
    auto at = [](float x, float y) { return S{S::Place, x, y}; };
    // In the order of CarsSchemeType.
    static const std::vector<SchemeStep> steps[] = {
        /* One */ {draw, at(0, 0)},
        /* TwoVertical */ {draw, at(0, -1 * 0.7f), draw, at(0, 1 * 0.7f)},
        /* TwoHorizontal */ {draw, at(-1 * 0.5f, 0), draw, at(1 * 0.5f, 0)},
        /* ThreeVertical */ {draw, at(0, -1.5f), draw, at(0, 0), draw, at(0, 1.5f)},
        /* ThreeHorizontal */ {draw, at(-1, 0), draw, at(0, 0), draw, at(1, 0)},
        /* ThreeTriangle */
        {draw, draw, draw, S{S::PlaceWithDrawn, 0, 0.5f, 0}, S{S::PlaceWithDrawn, -0.5f, -0.5f, 1},
         S{S::PlaceWithDrawn, 0.5f, -0.5f, 2}},
        /* FourSquare */
        {draw, at(-0.5f, -1 * 0.7f), at(-0.5f, 1 * 0.7f), draw, at(0.5f, -1 * 0.7f),
         at(0.5f, 1 * 0.7f)},
        /* FourRhombus */
        {draw, at(-0.5f, 0), at(0, 1.5f * -1), draw, at(0.5f, 0), at(0, 1.5f * 1)},
        /* Five */ {draw, at(-1, -1), at(-1, 1), draw, at(0, 0), draw, at(1, -1), at(1, 1)},
        /* Six */
        {draw, at(1, -1.5f), at(-1, -1.5f), draw, at(1, 0), at(-1, 0), draw, at(1, 1.5f),
         at(-1, 1.5f)},
        /* Seven */
        {draw, at(-1, -1), at(-1, 1), draw, at(0, 0), at(0, -1), at(0, 1), draw, at(1, -1),
         at(1, 1)},
    };
    const auto index = static_cast<size_t>(scheme);
    if (index >= std::size(steps)) return {};
    return steps[index];
}

}  // namespace

engine::Transform* Cars::CarsParent() const {
    engine::GameObject* parent = _carsParent.Get();
    return parent ? &parent->GetTransform() : nullptr;
}

Cars::Cars() {
    _tempColumn.reserve(30);
    _createdSchemes.reserve(256);  // far more columns than a level sees, so play never grows it
}

CarsMover* Cars::Mover() const {
    return _carsMover.Get();
}

void Cars::ReadFields(engine::FieldReader& r) {
    r.Field("_cars", _cars);
    r.Field("_carTemplate", _carTemplate);
    r.Field("_creationOffset", _creationOffset);
    r.Field("_carsParent", _carsParent);
    r.Field("_carsMover", _carsMover);
}

void Cars::Construct(IPoolService& poolService, IUIService& uiService, DataService& dataService,
                     RandomService& randomService, ISaveLoadService& saveLoadService) {
    _poolService = &poolService;
    _uiService = &uiService;
    _dataService = &dataService;
    _randomService = &randomService;
    _saveLoadService = &saveLoadService;
}

void Cars::Initialize(Core* core, Tutorial* tutorial, CameraMover* cameraMover) {
    _core = core;
    _tutorial = tutorial;
    _cameraMover = cameraMover;
    FillPool();
    _carsMover->Initialize(cameraMover, this);
    _gameStartedSubscription = _uiService->AddListener(UIEventType::GameStartedAction,
                                                       [this](Hashtable* p) { OnGameStarted(p); });
    _gameWinSubscription = _uiService->AddListener(UIEventType::GameWinAction,
                                                   [this](Hashtable* p) { OnGameFinished(p); });
}

void Cars::FillPool() {
    engine::Engine& engine = GetGameObject().GetEngine();
    const engine::Template& source =
        engine::RequireTemplate<Cars>(engine, _carTemplate, "_carTemplate");
    const Car& prototype = engine::RequireRootComponent<Car>(engine, source);
    _pooledExplosion = prototype.ExplosionTemplate();
    _poolService->FillPool(PoolInfo::Create(_templateName, PoolSize, _carTemplate, ContainerName));
    if (engine::Transform* parent = CarsParent()) parent->ReserveChildren(PoolSize);
    if (_pooledExplosion)
        _poolService->FillPool(PoolInfo::Create(Explosion::PoolName, ExplosionPoolSize,
                                                _pooledExplosion, ExplosionContainerName));
}

void Cars::SpawnExplosion(const engine::Template& explosionTemplate, const glm::vec3& at,
                          const engine::Sprite* wreck, const glm::quat& rotation) {
    engine::GameObject* object = &explosionTemplate == _pooledExplosion
                                     ? _poolService->GetPoolObject(Explosion::PoolName)
                                     : nullptr;
    Explosion* explosion = object ? object->GetComponent<Explosion>() : nullptr;
    if (!explosion) {
        engine::GameObject& made = GetGameObject().GetEngine().Instantiate(explosionTemplate, at);
        made.GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        // Its burst plays as it starts, at the end of this frame's updates.
        if (auto* own = made.GetComponent<Explosion>()) own->SetWreck(wreck, rotation);
        return;
    }
    explosion->GetTransform().SetPosition(at);
    explosion->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    object->SetActive(true);
    explosion->SetWreck(wreck, rotation);
    explosion->Play(_poolService);
}

void Cars::OnGameStarted(Hashtable*) {
    CreateNewColumn(false);
}

void Cars::OnGameFinished(Hashtable*) {
    _levelOver = true;
}

void Cars::CreateNewColumn(bool needIncrease) {
    const int n = EnumTools::GetLength<CarsSchemeType>();
    PlayerData& player = _saveLoadService->PlayerData();
    // A negative index only comes from a damaged save; it would give an empty column, and with
    // no car to remove no column would ever follow. The walk starts again instead.
    if (player.ColumnIndex() < 0) player.SetColumnIndex(0);
    if (player.ColumnIndex() < n && needIncrease) {
        player.SetColumnIndex(player.ColumnIndex() + 1);
        _saveLoadService->SavePlayerData();
    }
    const glm::vec2 at = _randomService->GetValue(_carsMover->CarsBorders());
    const int k = _saveLoadService->PlayerData().ColumnIndex();
    const CarsSchemeType scheme =
        k < n ? static_cast<CarsSchemeType>(k) : EnumTools::GetRandom<CarsSchemeType>();
    // The group parent stands where the new formation is centred (the column before it is
    // gone), so that what follows the group — the off-screen arrow, the heading — follows the
    // formation itself.
    CarsParent()->SetPosition({at.x, at.y, 0.0f});
    CreateCarsByScheme(at, scheme, nullptr);
    _carsMover->CarsRotationHandler();
}

void Cars::CreateCarsByScheme(const glm::vec2& at, CarsSchemeType scheme,
                              const CarSettings* carSettings) {
    _tempColumn.clear();
    _createdSchemes.push_back(scheme);
    const float s = _creationOffset;
    const CarSettings* kind = carSettings;
    const CarSettings* drawn[3] = {nullptr, nullptr, nullptr};
    int drawCount = 0;
    for (const SchemeStep& step : StepsOf(scheme)) {
        switch (step.kind) {
            case SchemeStep::Draw:
                if (!carSettings) kind = Extensions::GetRandomElement(_cars);
                if (drawCount < 3) drawn[drawCount] = kind;
                ++drawCount;
                break;
            case SchemeStep::Place:
                CreateCar(kind, {at.x + step.dx * s, at.y + step.dy * s});
                break;
            case SchemeStep::PlaceWithDrawn:
                CreateCar(drawn[step.drawn], {at.x + step.dx * s, at.y + step.dy * s});
                break;
        }
    }
}

void Cars::CreateCar(const CarSettings* carSettings, const glm::vec2& at) {
    engine::GameObject* object = _poolService->GetPoolObject(_templateName);
    if (!object) return;
    Car* car = object->GetComponent<Car>();
    car->GetTransform().SetParent(CarsParent(), true);
    object->SetActive(true);
    car->GetTransform().SetPosition({at.x, at.y, 0.0f});
    car->Construct(*_dataService, *_randomService, *this);
    car->Initialize(carSettings);
    AddCar(car);
}

void Cars::AddCar(Car* car) {
    _tempColumn.emplace_back(car);
}

void Cars::RemoveCar(Car* car) {
    const engine::Handle<Car> removed(car);
    std::erase_if(_tempColumn,
                  [&removed](const engine::Handle<Car>& c) { return c == removed || !c; });
    // A car still fading when the level ended explodes, but the level's numbers are final:
    // it scores nothing and brings no new column.
    if (_levelOver) return;
    ++CarsDestroyed;
    if (_tempColumn.empty())
        engine::Tweens::Delay(
            0.5f, [this] { CreateNewColumn(true); }, true, this);
    const int32_t points = car->carSettings ? car->carSettings->PointsAmount() : 0;
    DownedPlanesAmount = SaturatingAdd(DownedPlanesAmount, points);
    // Each raise carries a table of its own entry only, whatever a listener did to the last.
    _removedTable.Clear();
    _removedTable.Set("DownedPlanesAmount", DownedPlanesAmount);
    _uiService->TriggerEvent(UIEventType::CarRemovedAction, &_removedTable);
    CarDestroyed.Invoke(points);
}

}  // namespace game
