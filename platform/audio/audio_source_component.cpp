/*
 * Ties a source to a scene object; disabling stops and rewinds it, and enabling does not restart
 * it.
 */
#include "platform/audio/audio_source_component.h"

#include "platform/audio/audio_system.h"

namespace mc {

AudioSourceComponent::AudioSourceComponent() : _source(AudioSystem::CreateSource()) {}

void AudioSourceComponent::OnDisable() {
    _source->Stop();
}

}  // namespace mc
