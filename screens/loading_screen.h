#pragma once
// The loading overlay. No game operation shows or hides it; the scene's own events
// do. (Its fade-out trigger comes with the animator.)
#include "platform/object.h"

namespace mc {

class LoadingScreen : public Component {
  public:
    void Show() { Owner()->SetActive(true); }
    void Hide() { Owner()->SetActive(false); }
};

}  // namespace mc
