#pragma once
// One toast: a short message shown above everything for the length of its own
// appearance animation. The toast's template (look and clip) is set in the scene; the
// clip's last event calls DestroyToast, so no timer in the code removes a toast.
#include <string>

#include "platform/runtime/object.h"

namespace mc {

class UIText;

class ToastMessage : public Component {
  public:
    // The name of the clip event that removes the toast.
    static constexpr const char* DESTROY_EVENT = "DestroyToast";

    // Scene setting: the label that shows the message.
    void SetMessageText(UIText* messageText);

    // Sets the label's text (unchanged: the caller localizes it).
    void SetMessage(const std::string& message);
    const std::string& Message() const;
    // Destroys the toast's own object, and so the toast.
    void DestroyToast();

  private:
    Weak<UIText> _messageText;
};

}  // namespace mc
