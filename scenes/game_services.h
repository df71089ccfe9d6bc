#pragma once
// The services the game starts besides the window and input: sound output and the
// microphone, with their per-frame update.
namespace mc {

// Opens the sound device and the capture devices unless `headless`, in which case
// sound plays on the null backend (silent, still timed) and no microphone exists.
void StartGameServices(bool headless);
void StopGameServices();

}  // namespace mc
