#pragma once
// The catalogue: the authored animal and costume rows, by ID. One instance for the
// whole run; Init (at each start of the game scene) loads both data assets again and
// replaces both maps. Both maps keep the order of the asset lists, which is the order
// of the animal registry, the collection book and the save file.
#include <string>
#include <string_view>

#include "core/animal_data.h"
#include "core/costume_data.h"
#include "core/ordered_dict.h"

namespace mc {

class DataManager {
  public:
    static DataManager& Instance();

    // Loads "Data/Animal/AnimalData" and "Data/Costume/CostumeData" through the
    // resource loader and rebuilds both maps. False (with an error logged, and both
    // maps empty) when an asset is missing or not a catalogue: the game scene must
    // not start on an empty catalogue, or its first save would drop every animal.
    bool Init();
    // The same from the assets' texts (tests and tools feed their own rows).
    bool InitFromText(std::string_view animalJson, std::string_view costumeJson);

    // The map itself, in catalogue order.
    const OrderedDict<int, AnimalData>& GetAnimalDataDict() const { return _animalDataDict; }
    // The row, or nullptr with the error "코스튬 데이터를 찾을 수 없습니다. {0}".
    const CostumeData* GetCostumeData(CostumeID costumeID) const;

    const std::string ANIMAL_DATA_SO_PATH = "Data/Animal/AnimalData";
    const std::string COSTUME_DATA_SO_PATH = "Data/Costume/CostumeData";

  private:
    DataManager() = default;
    OrderedDict<int, AnimalData> _animalDataDict;
    AnimalDataSO _animalDataSO;
    OrderedDict<CostumeID, CostumeData> _costumeDataDict;
    CostumeDataSO _costumeDataSO;
};

}  // namespace mc
