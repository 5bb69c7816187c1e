#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/Singleton.h"
#include "game/persistence/GameData.h"

namespace br {

class FileWriterQueue;
class IDataPersistence;
template <class T> class FileDataHandler;

// Owns the saved record. When created it reads data.json from the persistent data directory
// (or starts a fresh record) and hands it to every IDataPersistence component present in the
// scene, inactive ones too. Must be created before every other component.
class DataPersistenceManager : public Singleton<DataPersistenceManager> {
public:
    static constexpr const char* fileName = "data.json";

    // set by the assembly: the save code word, 12 ASCII letters/digits (checked by the scene assembly)
    std::string saveCodeWord;
    // set by the assembly: the queue saves go through; nullptr takes the shared one
    FileWriterQueue* writer = nullptr;

    DataPersistenceManager();
    // Waits for the saves asked for to be written.
    ~DataPersistenceManager() override;

    void OnCreate() override;
    // Logs saves that failed in the background.
    void OnFrame(float dt) override;

    // Asks every listed component for its values, then hands the whole record to the writer,
    // which replaces the file off the game's thread (or at once, with an inline writer). False
    // when the save was refused or an inline write failed (logged; the previous file stays as
    // it was). The game's state never waits on the write.
    bool SaveData();

    // While one is alive, SaveData only notes that a save was asked for (and answers true);
    // the last to go makes that one save. A burst of changes in one call writes one record.
    class SaveHold {
    public:
        explicit SaveHold(DataPersistenceManager* manager);
        ~SaveHold();
        SaveHold(const SaveHold&) = delete;
        SaveHold& operator=(const SaveHold&) = delete;

    private:
        DataPersistenceManager* _manager;
    };
    // Makes `data` the record and writes it at once, then loads it back into every component.
    void SetNewGameData(const GameData& data);
    // Waits until every save asked for is on disk (tests, the end of a run).
    void Flush();
    // Why the save in `dataDir` exists but cannot be read; empty when it can, or is missing.
    static std::string SaveProblem(const std::filesystem::path& dataDir);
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
    int _holds = 0;
    bool _heldSave = false;
    std::vector<Entry> _dataPersistenceObjects;
    std::unique_ptr<FileDataHandler<GameData>> _fileDataHandler;
};

}   // namespace br
