#pragma once
#include <string>

#include "game/flow/Singleton.h"
#include "game/persistence/IDataPersistence.h"
#include "platform/core/MathUtil.h"

namespace br {

class SceneObject;
class UiText;

// The keys the player holds (at most 3) and the level number in which the last one was
// picked up, both saved as decimal text.
class ChestKeyManager : public Singleton<ChestKeyManager>, public IDataPersistence {
public:
    static constexpr int _maxNumberOfKey = 3;

    UiText* keyText = nullptr;            // set by the assembly: the key counter
    SceneObject* keyPosition = nullptr;   // set by the assembly: where flying keys go

    int numberOfKey() const;
    int maxNumberOfKey() const { return _maxNumberOfKey; }
    int keyLevelNumber() const;

    // One more key (none beyond 3), remembered for this level number, saved, and one key
    // picture flies from the world point to the counter.
    void AddKey(Vec3 position);
    // False without a key; else one fewer, and true while keys remain.
    bool RemoveKey();
    void FullKey(Vec3 position);

    void OnStart() override;
    // A saved count outside 0..3, or text that is no number, is read as no key (logged).
    void LoadData(GameData& data) override;
    void SaveData(GameData& data) override;

private:
    void ShowKey();
    void Save();

    std::string _numberOfKey = "0";
    std::string _keyLevelNumber = "0";
};

}   // namespace br
