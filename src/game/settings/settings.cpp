/*
 * Ties the members of the settings records to the names they go by in the data: each ReadFields
 * here hands its members to an engine::FieldReader one at a time, paired with a string.
 */
#include "game/settings/settings.h"

namespace game {

void WorldSettings::ReadFields(engine::FieldReader& r) {
    r.Field("_bgMoveSpeed", _bgMoveSpeed);
    r.Field("_levelTime", _levelTime);
    r.Field("_deltaLevelTime", _deltaLevelTime);
    r.Field("_failAttacksAmount", _failAttacksAmount);
}

void UISettings::ReadFields(engine::FieldReader& r) {
    r.Field("_openDuration", _openDuration);
    r.Field("_closeDuration", _closeDuration);
}

void PlanesSettings::ReadFields(engine::FieldReader& r) {
    r.Field("_planeMoveSpeed", _planeMoveSpeed);
    // A MinMaxFloat is a nested record: its own ReadFields names MinValue and MaxValue, and
    // nothing checks their order.
    r.Field("_createPlanesDelay", _createPlanesDelay);
    r.Field("_increaseDangerSpeed", _increaseDangerSpeed);
    r.Field("_yFlyBorders", _yFlyBorders);
    r.Field("_ghostAttackDelay", _ghostAttackDelay);
    r.Field("_moveToTargetDuration", _moveToTargetDuration);
    r.Field("_projectileMoveSpeed", _projectileMoveSpeed);
}

void CarSettings::ReadFields(engine::FieldReader& r) {
    r.Field("_wholeCar", _wholeCar);
    r.Field("_brokenCar", _brokenCar);
    r.Field("_pointsAmount", _pointsAmount);
    r.Field("_lights", _lights);
    r.Field("_track", _track);
    r.Field("_name", _name);
    r.Field("_color", _color);
}

void MeshTileProperties::ReadFields(engine::FieldReader& r) {
    // The names are string literals, so renaming a member does not rename its field in the data.
    r.Field("TileID", TileID);
    r.Field("Vertices", Vertices);
    r.Field("UVs", UVs);
    r.Field("Triangles", Triangles);
}

}  // namespace game
