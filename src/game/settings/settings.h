/*
 * Holds the game's tuning values in asset types whose members start from defaults and are filled
 * through ReadFields. The getters return the stored members as they are, with no clamping or
 * conversion, so a reader must cope with whatever the data holds. Types derived from engine::Asset
 * can be fetched by exact type through IStaticDataService::GetStaticData; MeshTileProperties is a
 * plain value that lives inside the list of TilesMeshSaveSettings.
 */
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/field_reader.h"
#include "engine/render/sprite.h"
#include "game/settings/value_types.h"

namespace game {

// Designer-edited records of the game's tuning. The fields keep their file names; the game
// reads them through the read-only properties.

class WorldSettings : public engine::Asset {
public:
    float BgMoveSpeed() const { return _bgMoveSpeed; }
    float LevelTime() const { return _levelTime; }
    float DeltaLevelTime() const { return _deltaLevelTime; }
    int32_t FailAttacksAmount() const { return _failAttacksAmount; }
    void ReadFields(engine::FieldReader& r);

private:
    float _bgMoveSpeed = 1.0f;
    float _levelTime = 30.0f;
    float _deltaLevelTime = 5.0f;
    int32_t _failAttacksAmount = 0;
};

// WindowBase::Initialize copies both durations into the window, so a change to this record reaches
// only windows initialised afterwards.
class UISettings : public engine::Asset {
public:
    float OpenDuration() const { return _openDuration; }
    float CloseDuration() const { return _closeDuration; }
    void ReadFields(engine::FieldReader& r);

private:
    float _openDuration = 1.0f;
    float _closeDuration = 1.0f;
};

class PlanesSettings : public engine::Asset {
public:
    float PlaneMoveSpeed() const { return _planeMoveSpeed; }
    // Returns a reference into this record, which is valid only as long as the record lives; copy
    // the range to keep it longer.
    const MinMaxFloat& CreatePlanesDelay() const { return _createPlanesDelay; }
    float IncreaseDangerSpeed() const { return _increaseDangerSpeed; }
    const MinMaxFloat& YFlyBorders() const { return _yFlyBorders; }
    float GhostAttackDelay() const { return _ghostAttackDelay; }
    float MoveToTargetDuration() const { return _moveToTargetDuration; }
    float ProjectileMoveSpeed() const { return _projectileMoveSpeed; }
    void ReadFields(engine::FieldReader& r);

private:
    // Hostile properties.
    float _planeMoveSpeed = 1.0f;
    // Unlike the scalar fields, which start at 1, a range starts with both ends at 0. Left
    // unfilled, it is 0..0, and a RandomService::GetValue draw from it can only give 0.
    MinMaxFloat _createPlanesDelay;
    float _increaseDangerSpeed = 1.0f;
    MinMaxFloat _yFlyBorders;
    // Ghost properties.
    float _ghostAttackDelay = 1.0f;
    float _moveToTargetDuration = 1.0f;
    float _projectileMoveSpeed = 1.0f;
};

// One kind of target.
class CarSettings : public engine::Asset {
public:
    const engine::Sprite* WholeCar() const { return _wholeCar; }
    const engine::Sprite* BrokenCar() const { return _brokenCar; }
    int32_t PointsAmount() const { return _pointsAmount; }
    // The kind's lights and track overlays; none keeps the template's.
    const engine::Sprite* Lights() const { return _lights; }
    const engine::Sprite* Track() const { return _track; }
    // What the player calls the kind, and its colour on the screen (its "+N" and its card).
    const std::string& Name() const { return _name; }
    const engine::Color& KindColor() const { return _color; }
    void ReadFields(engine::FieldReader& r);

private:
    // The sprites are plain pointers that this record does not delete. They are null until filled,
    // so code that uses WholeCar or BrokenCar has to allow for null.
    const engine::Sprite* _wholeCar = nullptr;
    const engine::Sprite* _brokenCar = nullptr;
    int32_t _pointsAmount = 1;
    const engine::Sprite* _lights = nullptr;
    const engine::Sprite* _track = nullptr;
    std::string _name;
    engine::Color _color{1, 1, 1, 1};
};

class HealthSettings : public engine::Asset {
public:
    int32_t MAXHealth() const { return _maxHealth; }
    void ReadFields(engine::FieldReader& r) { r.Field("_maxHealth", _maxHealth); }

private:
    int32_t _maxHealth = 1;
};

struct MeshTileProperties {
    int32_t TileID = 0;
    std::vector<glm::vec3> Vertices;
    std::vector<glm::vec2> UVs;
    std::vector<int32_t> Triangles;

    // Asked for explicitly because the constructor below suppresses the implicit default one.
    MeshTileProperties() = default;
    // The arguments come in a different order from the members: triangles precede uvs here, while
    // UVs is declared before Triangles. The vectors are taken by value and then moved, so a caller
    // that passes temporaries or moved vectors avoids copying the elements. Nothing compares their
    // sizes.
    MeshTileProperties(int32_t id, std::vector<glm::vec3> vertices, std::vector<int32_t> triangles,
                       std::vector<glm::vec2> uvs)
        : TileID(id),
          Vertices(std::move(vertices)),
          UVs(std::move(uvs)),
          Triangles(std::move(triangles)) {}
    void ReadFields(engine::FieldReader& r);
};

class TilesMeshSaveSettings : public engine::Asset {
public:
    std::vector<MeshTileProperties> MeshTilePropertiesList;
    void ReadFields(engine::FieldReader& r) {
        r.Field("MeshTilePropertiesList", MeshTilePropertiesList);
    }
};

}  // namespace game
