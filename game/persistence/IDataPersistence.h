#pragma once

namespace br {

struct GameData;

// A component with saved state. Both calls get the manager's own record, which lives as long
// as the manager and keeps its address (and its SkinData members theirs) across loads.
class IDataPersistence {
public:
    virtual ~IDataPersistence() = default;
    // Copy this component's values out of the record.
    virtual void LoadData(GameData& data) = 0;
    // Write this component's current values into the record.
    virtual void SaveData(GameData& data) = 0;
};

}   // namespace br
