/*
 * Keeps one game record in memory and carries it between the save file and the scene components
 * that implement IDataPersistence. Loading hands the record to each of them; saving lets each
 * write its part into the record before it goes to the file handler. A SaveHold postpones such
 * saves until the last hold ends.
 */
#include "game/persistence/DataPersistenceManager.h"

#include <nlohmann/json.hpp>

#include "game/persistence/FileDataHandler.h"
#include "game/persistence/IDataPersistence.h"
#include "platform/core/Paths.h"
#include "platform/scene/Scene.h"

namespace br {

DataPersistenceManager::DataPersistenceManager() : saveCodeWord(FileDataHandler<GameData>::kDefaultCodeWord) {}
DataPersistenceManager::~DataPersistenceManager() {
    if (_fileDataHandler) _fileDataHandler->Flush();
}

void DataPersistenceManager::OnCreate() {
    Singleton<DataPersistenceManager>::OnCreate();
    _fileDataHandler =
        std::make_unique<FileDataHandler<GameData>>(Paths::DataDirectory(), fileName, saveCodeWord, writer);
    // The handler must exist and the components be collected before LoadData, which uses the
    // handler unchecked and hands the record only to collected components.
    FindAllDataPersistence();
    LoadData();
}

void DataPersistenceManager::FindAllDataPersistence() {
    _dataPersistenceObjects.clear();
    // The Ref is stored beside the interface pointer so that later loops can tell when the
    // component is gone and leave the pointer alone.
    for (Component* c : GetScene().FindComponents<Component>(true))
        if (auto* p = dynamic_cast<IDataPersistence*>(c)) _dataPersistenceObjects.push_back({Ref<Component>(c), p});
}

void DataPersistenceManager::LoadData() {
    std::optional<GameData> loaded = _fileDataHandler->Load();
    // When nothing could be loaded, the components receive a default record.
    _gameData = loaded ? *loaded : GameData{};
    for (Entry& e : _dataPersistenceObjects)
        if (e.owner) e.data->LoadData(_gameData);
}

void DataPersistenceManager::OnFrame(float) {
    if (_fileDataHandler) _fileDataHandler->ReportWrites();
}

void DataPersistenceManager::Flush() {
    if (_fileDataHandler) _fileDataHandler->Flush();
}

std::string DataPersistenceManager::SaveProblem(const std::filesystem::path& dataDir) {
    return FileDataHandler<GameData>::ReadProblem(dataDir / fileName);
}

bool DataPersistenceManager::SaveData() {
    if (!_fileDataHandler) return false;
    // True here means the save was noted, not written; the result of the later write is not
    // reported to this caller.
    if (_holds > 0) {
        _heldSave = true;
        return true;
    }
    for (Entry& e : _dataPersistenceObjects)
        if (e.owner) e.data->SaveData(_gameData);
    return _fileDataHandler->Save(_gameData);
}

DataPersistenceManager::SaveHold::SaveHold(DataPersistenceManager* manager) : _manager(manager) {
    if (_manager) ++_manager->_holds;
}

DataPersistenceManager::SaveHold::~SaveHold() {
    // With two holds open, ending the first leaves the count at 1 and writes nothing. Ending the
    // second makes one save, however many were asked for. The count is already 0 by then, so
    // SaveData doesn't postpone it again.
    if (!_manager || --_manager->_holds > 0 || !_manager->_heldSave) return;
    _manager->_heldSave = false;
    _manager->SaveData();
}

// Writes at once, even while a hold is open.
void DataPersistenceManager::SetNewGameData(const GameData& data) {
    if (!_fileDataHandler) return;
    _gameData = data;
    // Loading back what was written proves the file holds it; if the write failed, reading
    // would hand out the old file (or a fresh record) instead of `data`, so keep `data`.
    std::optional<GameData> back;
    if (_fileDataHandler->Save(_gameData) && _fileDataHandler->Flush()) back = _fileDataHandler->Load();
    _gameData = back ? *back : data;
    for (Entry& e : _dataPersistenceObjects)
        if (e.owner) e.data->LoadData(_gameData);
}

std::string DataPersistenceManager::jsonString() const {
    std::string text;
    _gameData.AppendJson(text);
    return text;
}

}   // namespace br
