#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/flow/Singleton.h"
#include "game/persistence/GameData.h"

namespace br {

class IDataPersistence;
template <class T> class FileDataHandler;

// Owns the saved record. When created it reads data.json from the persistent data directory
// (or starts a fresh record) and hands it to every IDataPersistence component present in the
// scene, inactive ones too. Must be created before every other component.
class DataPersistenceManager : public Singleton<DataPersistenceManager> {
public:
    static constexpr const char* fileName = "data.json";

    // editor: the save code word, 12 ASCII letters/digits (checked by the scene assembly)
    std::string saveCodeWord;

    DataPersistenceManager();
    ~DataPersistenceManager() override;

    void OnCreate() override;

    // Asks every listed component for its values, then writes the whole record. False when
    // the write failed (logged; the previous file stays as it was).
    bool SaveData();
    // Makes `data` the record and writes it at once, then loads it back into every component.
    void SetNewGameData(const GameData& data);
    // The current record as pretty-printed JSON, not scrambled.
    std::string jsonString() const;
    const GameData& gameData() const { return _gameData; }
    std::size_t PersistentCount() const { return _dataPersistenceObjects.size(); }

private:
    struct Entry {
        Ref<Component> owner;   // a destroyed owner is skipped, not called
        IDataPersistence* data;
    };
    void LoadData();
    void FindAllDataPersistence();

    GameData _gameData;
    std::vector<Entry> _dataPersistenceObjects;
    std::unique_ptr<FileDataHandler<GameData>> _fileDataHandler;
};

} // namespace br
