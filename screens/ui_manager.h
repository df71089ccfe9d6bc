#pragma once
// The hub of the screen layer. Its screens and their wiring to the animal events
// come with the screens' own code; the start-up calls Init, and the host's reward
// "Add2000Gold" arrives here.
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class UIManager : public Component {
  public:
    // Start-up wiring; registers the host's "Add2000Gold" reward while the hub lives.
    void Init();
    // The reward of the gift button's advertisement: 2000 gold.
    void Add2000Gold();

  private:
    Subscription _add2000GoldCallback;
};

}  // namespace mc
