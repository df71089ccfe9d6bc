#pragma once
// Short messages above every screen. Each ShowToast makes a fresh toast from the
// template as a child of the manager's own object; there is no queue and no limit, so
// toasts asked for in quick succession stand side by side in creation order (the
// manager's object lays them out in a column), and each removes itself when its
// animation has played (ToastMessage::DestroyToast).
//
//   ToastManager::ShowToast(LocaleHelper::Get("TOAST_NOANIMAL_NEARBY"));
//
// Code below the screens layer (voice/, world/) reaches it through
// GameHooks::CallShowToast, which the game scene forwards here.
#include <functional>
#include <string>
#include <vector>

#include "core/mono_singleton.h"

namespace mc {

class ToastMessage;

class ToastManager : public MonoSingleton<ToastManager> {
  public:
    // The toast template: makes one toast under `parent` and returns its component.
    using ToastTemplate = std::function<ToastMessage*(GameObject* parent)>;

    // Scene setting: the template every toast is copied from.
    void SetToastPrefab(ToastTemplate toastPrefab) { _toastPrefab = std::move(toastPrefab); }

    // Shows one toast with `message` unchanged (the caller localizes it) and writes
    // "Toast: <message>" to the log. Without a manager in the loaded scenes (or without a
    // template) only the log line remains.
    static void ShowToast(const std::string& message);

    // The toasts alive now, oldest first.
    std::vector<ToastMessage*> Toasts() const;

  private:
    ToastMessage* CreateToast(const std::string& message);

    ToastTemplate _toastPrefab;
};

}  // namespace mc
