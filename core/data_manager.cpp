/*
 * Loads the two catalogue assets and serves their rows by key. Init fetches the texts and passes
 * them to InitFromText, which parses both before it fills either map, so a failure leaves both
 * empty and not one without the other. Rows the parsers leave out are no failure: the result can
 * be true with few rows or none.
 */
#include "core/data_manager.h"

#include "platform/runtime/log.h"
#include "platform/files/resources.h"

namespace mc {

DataManager& DataManager::Instance() {
    static DataManager instance;
    return instance;
}

bool DataManager::Init() {
    auto animalText = Resources::LoadText(ANIMAL_DATA_SO_PATH);
    auto costumeText = Resources::LoadText(COSTUME_DATA_SO_PATH);
    if (!animalText || !costumeText) {
        // InitFromText does its own clearing but is not reached on this path; without these lines
        // the rows of an earlier load would remain.
        _animalDataDict.clear();
        _costumeDataDict.clear();
        Log::Error(Fmt("Data asset not found: {0}",
                       !animalText ? ANIMAL_DATA_SO_PATH : COSTUME_DATA_SO_PATH));
        return false;
    }
    return InitFromText(*animalText, *costumeText);
}

bool DataManager::InitFromText(std::string_view animalJson, std::string_view costumeJson) {
    _animalDataDict.clear();
    _costumeDataDict.clear();
    std::string error;
    auto animals = AnimalDataSO::FromJson(animalJson, &error);
    if (!animals) {
        Log::Error(Fmt("Data asset {0} unreadable: {1}", ANIMAL_DATA_SO_PATH, error));
        return false;
    }
    auto costumes = CostumeDataSO::FromJson(costumeJson, &error);
    if (!costumes) {
        Log::Error(Fmt("Data asset {0} unreadable: {1}", COSTUME_DATA_SO_PATH, error));
        return false;
    }
    _animalDataSO = std::move(*animals);
    // FromJson has already dropped repeated IDs, so each Add meets a new key.
    for (const AnimalData& row : _animalDataSO.AnimalDataList) _animalDataDict.Add(row.ID, row);
    _costumeDataSO = std::move(*costumes);
    for (const CostumeData& row : _costumeDataSO.CostumeDataList) {
        _costumeDataDict.Add(row.CostumeID, row);
    }
    return true;
}

const CostumeData* DataManager::GetCostumeData(CostumeID costumeID) const {
    const CostumeData* row = _costumeDataDict.Find(costumeID);
    if (row == nullptr) {
        Log::Error(Fmt("코스튬 데이터를 찾을 수 없습니다. {0}", CostumeIDName(costumeID)));
    }
    return row;
}

}  // namespace mc
