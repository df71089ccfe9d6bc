#include "core/animal.h"

#include <utility>

#include "core/game_hooks.h"

namespace mc {

Animal::Animal(mc::AnimalData animalData, bool isCollected, std::string name)
    : _animalData(std::move(animalData)), _isCollected(isCollected), _name(std::move(name)) {}

void Animal::SetName(std::string name) {
    _name = name;
    // Raised with the local copy: a handler that renames the animal again must not
    // change the text the later handlers receive.
    OnNameChanged.Raise(name);
}

void Animal::SetVoice(AudioClipPtr voice, bool markDirty) {
    _voice = std::move(voice);
    if (markDirty) _isVoiceDirty = true;
    OnVoiceChanged.Raise(_voice);
    // A worn animal costume makes every animal sing with this animal's voice, so a
    // new recording must reach them at once.
    GameHooks::CallUpdateAnimalsCostumeVoice();
}

}  // namespace mc
