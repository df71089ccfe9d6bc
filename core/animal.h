#pragma once
// The run-time record of one animal kind: adopted or not, the name the player gave
// it, and its recorded voice. The figure in the world, the collection book, the
// adoption screen and the save all share this record; it announces its changes
// through events. A record owns its voice clip.
#include <cstdint>
#include <string>

#include "core/animal_data.h"
#include "platform/audio/audio_clip.h"
#include "platform/runtime/event.h"

namespace mc {

class Animal {
  public:
    Animal(mc::AnimalData animalData, bool isCollected, std::string name);
    Animal(const Animal&) = delete;
    Animal& operator=(const Animal&) = delete;

    const mc::AnimalData& AnimalData() const { return _animalData; }
    bool IsCollected() const { return _isCollected; }
    // "" when the player gave no name (the screens then show the catalogue name).
    const std::string& Name() const { return _name; }
    const AudioClipPtr& Voice() const { return _voice; }
    // The voice changed since the full save last wrote its voice file.
    bool IsVoiceDirty() const { return _isVoiceDirty; }

    std::int64_t GetIncome() const { return _animalData.Income; }
    int GetIncomeInterval() const { return _animalData.IncomeInterval; }

    // Stores the flag; raises nothing.
    void SetIsCollected(bool isCollected) { _isCollected = isCollected; }
    // Stores the name, then raises OnNameChanged(name).
    void SetName(std::string name);
    // Stores the voice, marks it dirty when asked (a false markDirty keeps the flag
    // as it was), raises OnVoiceChanged, then lets the worn costume's voice follow.
    void SetVoice(AudioClipPtr voice, bool markDirty);
    void ChangeIsAdoptProcessing(bool isAdoptProcessing) {
        OnChangeIsAdoptProcessing.Raise(isAdoptProcessing);
    }
    void PlayVoice() { OnPlayVoice.Raise(); }
    // Called by the figure at each income tick with the kind's income.
    void AddIncomePerSecond(std::int64_t income) { OnAddIncomePerSecond.Raise(income); }
    // Called by the full save once the voice file is written.
    void ClearVoiceDirty() { _isVoiceDirty = false; }

    Event<const std::string&> OnNameChanged;
    Event<const AudioClipPtr&> OnVoiceChanged;
    Event<bool> OnChangeIsAdoptProcessing;
    Event<> OnPlayVoice;
    Event<std::int64_t> OnAddIncomePerSecond;

  private:
    mc::AnimalData _animalData;
    bool _isCollected = false;
    std::string _name;
    AudioClipPtr _voice;
    bool _isVoiceDirty = false;
};

}  // namespace mc
