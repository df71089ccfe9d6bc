/*
 * Keeps the message only in the weakly held label: without one, SetMessage does nothing and
 * Message returns a static empty string, so its reference stays valid.
 */
#include "screens/toast_message.h"

#include "platform/ui/ui_text.h"

namespace mc {

void ToastMessage::SetMessageText(UIText* messageText) {
    _messageText = messageText;
}

void ToastMessage::SetMessage(const std::string& message) {
    if (UIText* text = _messageText.Get()) text->Text = message;
}

const std::string& ToastMessage::Message() const {
    static const std::string none;
    UIText* text = _messageText.Get();
    return text != nullptr ? text->Text : none;
}

void ToastMessage::DestroyToast() {
    GameObject::Destroy(Owner());
}

}  // namespace mc
