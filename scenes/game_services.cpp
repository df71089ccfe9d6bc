#include "scenes/game_services.h"

#include "platform/audio/audio_system.h"
#include "platform/runtime/engine.h"
#include "platform/microphone/microphone.h"
#include "platform/runtime/time.h"

namespace mc {

namespace {
// Audio advances with real time: a paused game (time scale 0) still plays its
// music and finishes its sounds.
class AudioFrameSystem : public EngineSystem {
  public:
    SystemSlot Slot() const override { return SystemSlot::Audio; }
    void BeginFrame() override { AudioSystem::Update(Time::UnscaledDeltaTime()); }
};
AudioFrameSystem g_audioFrames;
}  // namespace

void StartGameServices(bool headless) {
    AudioSystem::Init(!headless);
    Microphone::Init(!headless);
    Engine::AddSystem(&g_audioFrames);
}

void StopGameServices() {
    Engine::RemoveSystem(&g_audioFrames);
    Microphone::Shutdown();
    AudioSystem::Shutdown();
}

}  // namespace mc
