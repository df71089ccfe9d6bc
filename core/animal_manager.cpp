/*
 * Keeps the run-time animal records and moves gold for them. Init builds the records from the rows
 * DataManager holds, so the catalogue must be loaded first. Adoption and re-recording take the
 * price from the wallet and then raise events that carry the record; income flows the other way,
 * from a record's event through AddIncomePerSecond into the wallet and on to the registry's own
 * event.
 */
#include "core/animal_manager.h"

#include <exception>

#include "core/data_manager.h"
#include "core/game_hooks.h"
#include "core/wallet.h"
#include "platform/runtime/log.h"

namespace mc {

AnimalManager& AnimalManager::Instance() {
    static AnimalManager instance;
    return instance;
}

void AnimalManager::Init() {
    // Gives up only the registry's share of the old records. One still held elsewhere, say in a
    // list from GetAnimalList, stays alive and keeps its income subscription.
    _animalDict.clear();
    for (const auto& [id, row] : DataManager::Instance().GetAnimalDataDict()) {
        auto animal = std::make_shared<Animal>(row, false, "");
        // The registry outlives every record, so the subscription is kept for the
        // record's life.
        animal->OnAddIncomePerSecond
            .Subscribe([this](std::int64_t income) { AddIncomePerSecond(income); })
            .Release();
        _animalDict.Add(id, std::move(animal));
    }
}

Animal* AnimalManager::Find(int animalID) const {
    const AnimalPtr* found = _animalDict.Find(animalID);
    return found == nullptr ? nullptr : found->get();
}

Animal* AnimalManager::FindOrLog(int animalID) const {
    Animal* animal = Find(animalID);
    if (animal == nullptr) Log::Error(Fmt("동물을 찾을 수 없습니다 : {0}", animalID));
    return animal;
}

void AnimalManager::AdoptAnimal(Animal& animal) {
    if (animal.IsCollected()) return;
    if (!Wallet::Instance().HasEnoughGold(animal.AnimalData().AdoptCost)) return;
    try {
        Log::Info("开始解锁动物");
        Wallet::Instance().ReduceGold(animal.AnimalData().AdoptCost);
        // Looks the record up again by ID, so the flag lands on the registered record. A reference
        // kept from before a later Init would itself stay uncollected.
        AnimalCollectStateChange(animal.AnimalData().ID, true);
        GameHooks::CallTryEndTutorial();
        Log::Info("开始解锁动物1");
        // Asks for a full save. It comes after the collected flag is set; the save made while
        // taking the gold ran before that and could not include the adoption.
        GameHooks::CallSaveGame(false);
        Log::Info("开始解锁动物2");
        OnProcessStartAdoptEdit.Raise(animal);
        Log::Info("开始解锁动物3");
        OnAdoptAnimal.Raise(animal);
        Log::Info("开始解锁动物4");
        GameHooks::CallUpdateAnimalsCostumeVoice();
        Log::Info("完成解锁动物");
    } catch (const std::exception& e) {
        // The steps already done stay done; the gold taken is not returned.
        Log::Error(e.what());
    }
}

void AnimalManager::EditAnimal(Animal& animal) {
    if (!Wallet::Instance().HasEnoughGold(animal.AnimalData().EditCost)) return;
    Wallet::Instance().ReduceGold(animal.AnimalData().EditCost);
    OnProcessStartAdoptEdit.Raise(animal);
    OnEditAnimal.Raise(animal);
}

void AnimalManager::AnimalCollectStateChange(int animalID, bool collectState) {
    Animal* animal = FindOrLog(animalID);
    if (animal == nullptr) return;
    animal->SetIsCollected(collectState);
    // Raised on every call with true, even if the animal was already collected; clearing the flag
    // raises nothing. AdoptAnimal avoids a repeat by returning early.
    if (collectState) OnCollectAnimal.Raise(*animal);
}

void AnimalManager::SetAnimalVoice(int animalID, AudioClipPtr voice) {
    Animal* animal = FindOrLog(animalID);
    if (animal != nullptr) animal->SetVoice(std::move(voice), true);
}

bool AnimalManager::IsAnimalCollected(int animalID) const {
    Animal* animal = FindOrLog(animalID);
    return animal != nullptr && animal->IsCollected();
}

void AnimalManager::AddIncomePerSecond(std::int64_t income) {
    // The wallet is credited before the event, so handlers run with the payment already made.
    Wallet::Instance().AddGold(income);
    OnAddIncomePerSecond.Raise(income);
}

std::vector<AnimalPtr> AnimalManager::GetAnimalList() const {
    std::vector<AnimalPtr> list;
    list.reserve(_animalDict.size());
    for (const auto& [id, animal] : _animalDict) list.push_back(animal);
    return list;
}

}  // namespace mc
