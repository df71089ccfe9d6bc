#pragma once
// An audio source that lives on a scene object, as a figure's own voice source does.
//
// The component owns one source, made when the component is made. Deactivating the object
// (or disabling the component) stops the source, as an engine's audio source component
// falls silent with its object; destroying it drops the source, which silences it at once.
//
//   auto* voice = figure->AddComponent<AudioSourceComponent>();
//   voice->Source().SetOutputGroup(AudioMixerGroup::Effects);
#include "platform/audio/audio_source.h"
#include "platform/runtime/object.h"

namespace mc {

class AudioSourceComponent : public Component {
  public:
    AudioSourceComponent();
    AudioSource& Source() const { return *_source; }
    const AudioSourcePtr& SourcePtr() const { return _source; }

    void OnDisable() override;

  private:
    AudioSourcePtr _source;
};

}  // namespace mc
