#pragma once
#include "engine/core/object.h"
#include "engine/core/subscription.h"
#include "engine/core/transform.h"

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/field_reader.h"
#include "engine/core/signal.h"
#include "engine/core/template.h"
#include "game/gameplay/cars_scheme_type.h"
#include "game/util/hashtable.h"

namespace engine {
class Sprite;
}

namespace game {

class Car;
class CarSettings;
class CarsMover;
class CameraMover;
class Core;
class DataService;
class IPoolService;
class ISaveLoadService;
class IUIService;
class RandomService;
class Tutorial;

// Spawns the targets in formations (columns), one column alive at a time, and keeps the
// level's score. The next column comes 0.5 s of real time after the last car of the previous
// one is removed; the persisted column index walks a new player through every formation kind.
class Cars : public engine::Component {
public:
    static constexpr const char* ContainerName = "CarsContainer";

    Cars();
    void ReadFields(engine::FieldReader& r);
    void Construct(IPoolService& poolService, IUIService& uiService, DataService& dataService,
                   RandomService& randomService, ISaveLoadService& saveLoadService);
    void Initialize(Core* core, Tutorial* tutorial, CameraMover* cameraMover);

    static constexpr int PoolSize = 100;
    // A burst keeps its copy while its scorch fades (4 s): more than the kills of a few
    // seconds of the quickest play.
    static constexpr int ExplosionPoolSize = 16;
    static constexpr const char* ExplosionContainerName = "ExplosionsContainer";

    // Pools the cars, and the explosions of the car template so that a kill builds nothing.
    void FillPool();
    // An explosion of the template at `at`, from the pool when it holds that kind, leaving
    // `wreck` (if any) turned by `rotation` on its scorch mark.
    void SpawnExplosion(const engine::Template& explosionTemplate, const glm::vec3& at,
                        const engine::Sprite* wreck = nullptr,
                        const glm::quat& rotation = glm::quat(1, 0, 0, 0));
    void CreateCarsByScheme(const glm::vec2& at, CarsSchemeType scheme,
                            const CarSettings* carSettings);
    void CreateCar(const CarSettings* carSettings, const glm::vec2& at);
    void AddCar(Car* car);
    void CreateNewColumn(bool needIncrease);
    // Called by a car at the end of its damage sequence.
    void RemoveCar(Car* car);

    void OnGameStarted(Hashtable* param);
    // The level is over: from now on a removed car adds nothing to the level's numbers.
    void OnGameFinished(Hashtable* param);

    // The level's points and the number of cars destroyed, both final once the level is over.
    int32_t DownedPlanesAmount = 0;  // points, not planes: the destroyed cars' points summed
    int32_t CarsDestroyed = 0;
    // The cars of the current column (the pool owns them: a car gone from the scene reads as
    // absent).
    const std::vector<engine::Handle<Car>>& TempColumn() const { return _tempColumn; }
    // The kinds of target the spawner draws from.
    const std::vector<const CarSettings*>& Kinds() const { return _cars; }
    engine::Transform* CarsParent() const;
    CarsMover* Mover() const;
    // Every formation created since the scene started, in order (for the run report).
    const std::vector<CarsSchemeType>& CreatedSchemes() const { return _createdSchemes; }
    // Raised after each removal with the car's points (for the run report).
    engine::Signal<int32_t> CarDestroyed;
    // Raised in the frame a car is hit, as its damage sequence starts (the hit's feedback).
    engine::Signal<Car&> CarHit;

private:
    std::vector<const CarSettings*> _cars;
    const engine::Template* _carTemplate = nullptr;
    float _creationOffset = 1.0f;
    engine::Handle<engine::GameObject> _carsParent;  // what the column moves with
    engine::Handle<CarsMover> _carsMover;
    IPoolService* _poolService = nullptr;
    DataService* _dataService = nullptr;
    RandomService* _randomService = nullptr;
    IUIService* _uiService = nullptr;
    engine::Handle<Core> _core;
    engine::Handle<Tutorial> _tutorial;
    std::string _templateName;  // never set: the pool is filed under the empty name
    engine::Handle<CameraMover> _cameraMover;
    ISaveLoadService* _saveLoadService = nullptr;
    std::vector<engine::Handle<Car>> _tempColumn;
    bool _levelOver = false;
    std::vector<CarsSchemeType> _createdSchemes;
    const engine::Template* _pooledExplosion = nullptr;
    // Reused for every removal, its one entry made with the spawner, so that raising the event
    // allocates nothing even the first time.
    Hashtable _removedTable{{"DownedPlanesAmount", 0}};
    // The bus's listeners of this object, removed with it.
    engine::Subscription _gameStartedSubscription;
    engine::Subscription _gameWinSubscription;
};

}  // namespace game
