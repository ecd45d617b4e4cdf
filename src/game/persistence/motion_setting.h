#pragma once

#include <string>

#include "game/persistence/record_fields.h"
#include "game/persistence/writer_reader.h"

namespace game {

// The player's choice of reduced motion: no shake of the view, no drift of the title, no
// pulses.
struct MotionSetting {
    bool _reducedMotion = false;

    void VisitFields(IFieldVisitor& v) { v.Field("_reducedMotion", _reducedMotion); }
    friend bool operator==(const MotionSetting&, const MotionSetting&) = default;
};

// Keeps the reduced-motion switch in a file of its own, "MotionSetting" in the data folder,
// read when the store is made. Until the player has pressed the switch there is no file and
// the system's own preference holds (a browser's prefers-reduced-motion); a press writes the
// file at once, atomically. A damaged file is treated as the other save files are.
class MotionSettingStore {
public:
    explicit MotionSettingStore(IWriterReader& writerReader);

    // Whether motion is reduced: the player's choice, else the system's preference.
    bool Reduced() const;
    // Whether the player has chosen (a file was read or written).
    bool IsChosen() const { return _chosen; }
    // The player's press of the switch: kept, and written at once.
    void SetReduced(bool reduced);
    const std::string& Path() const { return _path; }

private:
    IWriterReader& _writerReader;
    std::string _path;
    MotionSetting _setting;
    bool _chosen = false;
};

}  // namespace game
