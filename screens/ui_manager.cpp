#include "screens/ui_manager.h"

#include "core/host_activity.h"
#include "core/wallet.h"

namespace mc {

void UIManager::Init() {
    _add2000GoldCallback =
        HostCallbacks::Register(HostCallbacks::ADD_2000_GOLD, [this] { Add2000Gold(); });
}

void UIManager::Add2000Gold() {
    Wallet::Instance().AddGold(2000);
}

}  // namespace mc
