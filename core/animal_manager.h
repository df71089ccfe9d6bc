#pragma once
// The animal registry: one Animal record per catalogue row, by ID, in catalogue
// order. It carries out adoptions and paid re-recordings, routes every animal's
// income to the wallet and announces adoptions and edits to the screens and to
// the spawning of figures. One instance for the whole run; Init rebuilds it.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/animal.h"
#include "core/ordered_dict.h"
#include "platform/runtime/event.h"

namespace mc {

using AnimalPtr = std::shared_ptr<Animal>;

class AnimalManager {
  public:
    static AnimalManager& Instance();

    // One uncollected, unnamed, voiceless record per row of
    // DataManager.Instance().GetAnimalDataDict(), in its order. Replaces every record.
    void Init();

    const OrderedDict<int, AnimalPtr>& AnimalDict() const { return _animalDict; }
    // The record under `animalID`, or nullptr (no log).
    Animal* Find(int animalID) const;

    // Adopts an animal not yet collected whose price the player can pay: takes the
    // gold (a full save), marks it collected, lets the tutorial end, saves in full,
    // raises OnProcessStartAdoptEdit then OnAdoptAnimal, and re-applies the worn
    // costume's voice. A failure in those steps is logged and ends the adoption.
    void AdoptAnimal(Animal& animal);
    // A paid re-recording (not limited to adopted animals): takes EditCost, raises
    // OnProcessStartAdoptEdit then OnEditAnimal.
    void EditAnimal(Animal& animal);
    // Not found: the error "동물을 찾을 수 없습니다 : {0}".
    void AnimalCollectStateChange(int animalID, bool collectState);
    void SetAnimalVoice(int animalID, AudioClipPtr voice);
    bool IsAnimalCollected(int animalID) const;
    // Pays an animal's income into the wallet, then raises OnAddIncomePerSecond.
    void AddIncomePerSecond(std::int64_t income);
    void Notify_OnAdoptEditProcessStart(Animal& animal) { OnProcessStartAdoptEdit.Raise(animal); }
    void Notify_OnAdoptEditProcessEnd(Animal& animal) { OnProcessEndAdoptEdit.Raise(animal); }
    // A new list of every record in catalogue order.
    std::vector<AnimalPtr> GetAnimalList() const;

    Event<Animal&> OnCollectAnimal;
    Event<Animal&> OnAdoptAnimal;
    Event<Animal&> OnEditAnimal;
    Event<Animal&> OnProcessStartAdoptEdit;
    Event<Animal&> OnProcessEndAdoptEdit;
    Event<std::int64_t> OnAddIncomePerSecond;

  private:
    AnimalManager() = default;
    // The record or nullptr, logging the not-found error.
    Animal* FindOrLog(int animalID) const;

    OrderedDict<int, AnimalPtr> _animalDict;
};

}  // namespace mc
