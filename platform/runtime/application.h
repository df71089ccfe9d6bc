#pragma once
// The application: asking the game to quit (the main loop ends after the frame).
namespace mc {

class Application {
  public:
    static void Quit();
    static bool QuitRequested();
    static void ResetQuit();
};

}  // namespace mc
