#include "screens/toast_manager.h"

#include "platform/runtime/log.h"
#include "screens/toast_message.h"

namespace mc {

void ToastManager::ShowToast(const std::string& message) {
    // Every toast is also written to the log, so a scripted run can see what was told.
    Log::Info("Toast: " + message);
    if (ToastManager* manager = Instance()) manager->CreateToast(message);
}

ToastMessage* ToastManager::CreateToast(const std::string& message) {
    if (!_toastPrefab) return nullptr;
    ToastMessage* toast = _toastPrefab(Owner());
    if (toast == nullptr) return nullptr;
    toast->SetMessage(message);
    return toast;
}

std::vector<ToastMessage*> ToastManager::Toasts() const {
    std::vector<ToastMessage*> toasts;
    for (GameObject* child : Owner()->Children()) {
        if (child->IsDestroyed()) continue;
        if (auto* toast = child->GetComponent<ToastMessage>()) toasts.push_back(toast);
    }
    return toasts;
}

}  // namespace mc
