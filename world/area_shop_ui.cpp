/*
 * Draws the two area entries from the state of AreaManager and Wallet, and turns a press on a buy
 * button into a purchase. A purchase ends in BuyWindIsland or BuyDeepCave, called by the host's
 * reward or by PayWithGold, so both ways of paying open, redraw and close alike. SetReferences
 * must run before the shop is used, because it connects the buttons and registers the host
 * callbacks. Show starts the subscription to gold changes and Hide ends it.
 */
#include "world/area_shop_ui.h"

#include "core/advertising_system.h"
#include "core/game_hooks.h"
#include "core/host_activity.h"
#include "core/locale_helper.h"
#include "core/number_formatter.h"
#include "core/wallet.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "world/area_manager.h"

namespace mc {

namespace {

void PlaySound(SFXType type) {
    GameHooks::CallPlaySFX(type);
}

void SetShown(GameObject* obj, bool shown) {
    if (obj != nullptr) obj->SetActive(shown);
}

// The two frames get opposite states, so an entry shows one or the other. Parts the scene left out
// are skipped.
void DrawEntry(bool affordable, UIText* costText, GameObject* frameOn, GameObject* frameOff) {
    if (costText != nullptr) {
        costText->Color = affordable ? AreaShopUI::AFFORDABLE : AreaShopUI::NOT_AFFORDABLE;
    }
    SetShown(frameOn, affordable);
    SetShown(frameOff, !affordable);
}

}  // namespace

void AreaShopUI::SetReferences(const References& r) {
    _costText_WindIsland = r.CostText_WindIsland;
    _windIslandFrame_OFF = r.WindIslandFrame_OFF;
    _windIslandFrame_ON = r.WindIslandFrame_ON;
    _buyWindIslandButton = r.BuyWindIslandButton;
    _costText_DeepCave = r.CostText_DeepCave;
    _deepCaveFrame_OFF = r.DeepCaveFrame_OFF;
    _deepCaveFrame_ON = r.DeepCaveFrame_ON;
    _buyDeepCaveButton = r.BuyDeepCaveButton;
    _openedWindIsland = r.OpenedWindIsland;
    _openedDeepCave = r.OpenedDeepCave;
    _hintText = r.HintText;
    // Dropped before the new buttons are connected, so a call that leaves a button out does not
    // keep the earlier one's subscription.
    _windClick.Reset();
    _caveClick.Reset();
    _closeClick.Reset();
    if (r.BuyWindIslandButton != nullptr)
        _windClick = r.BuyWindIslandButton->OnClick.Subscribe([this] { OnClickBuyWindIsland(); });
    if (r.BuyDeepCaveButton != nullptr)
        _caveClick = r.BuyDeepCaveButton->OnClick.Subscribe([this] { OnClickBuyDeepCave(); });
    if (r.CloseButton != nullptr)
        _closeClick = r.CloseButton->OnClick.Subscribe([this] { OnClickCloseButton(); });
    // The host reaches the shop by the rewards' names for as long as the shop exists, open or
    // not (the advert may end after the player closed the shop).
    _hostWindIsland =
        HostCallbacks::Register(HostCallbacks::BUY_WIND_ISLAND, [this] { BuyWindIsland(); });
    _hostDeepCave =
        HostCallbacks::Register(HostCallbacks::BUY_DEEP_CAVE, [this] { BuyDeepCave(); });
}

// Asked anew at each redraw and each press instead of being stored, so the drawing and the way of
// paying follow the current state.
bool AreaShopUI::IsHostAttached() {
    return HostBridge::CurrentActivity() != nullptr;
}

void AreaShopUI::Show() {
    PlaySound(SFXType::SFX_PaperShow);
    // Drawn before the object becomes active, so the shop does not appear with the entries of its
    // last opening.
    UpdateUI(Wallet::Instance().CurrentGold());
    Owner()->SetActive(true);
    // While open, the entries follow the gold (income keeps coming in).
    _goldChanged =
        Wallet::Instance().OnGoldChanged.Subscribe([this](std::int64_t gold) { UpdateUI(gold); });
    AdvertisingSystem::ADShowNative();
}

void AreaShopUI::Hide() {
    // A closed shop need not follow the gold, because Show redraws it from the current amount.
    _goldChanged.Reset();
    Owner()->SetActive(false);
}

// The sound belongs here and not in Hide, because a completed purchase also closes through Hide
// and must stay silent.
void AreaShopUI::OnClickCloseButton() {
    Hide();
    PlaySound(SFXType::SFX_BTNCommon_Down);
}

void AreaShopUI::Update() {
    if (UI::EscapeDown()) OnClickCloseButton();
}

// With 9000 gold on desktop, the island at 8000 is drawn white with its ON frame and the cave at
// 10000 red with its OFF frame. Without an AreaManager the entries stay as they were.
void AreaShopUI::UpdateUI(std::int64_t /*currentGold*/) {
    AreaManager* areas = AreaManager::Instance();
    if (areas == nullptr) return;
    const bool windOpen = areas->IsUnlock_WindIsland();
    const bool caveOpen = areas->IsUnlock_DeepCave();
    // Button and caption take opposite values of the same flag, so an entry never offers an area
    // that is already open.
    SetShown(_buyWindIslandButton ? _buyWindIslandButton->Owner() : nullptr, !windOpen);
    SetShown(_buyDeepCaveButton ? _buyDeepCaveButton->Owner() : nullptr, !caveOpen);
    SetShown(_openedWindIsland.Get(), windOpen);
    SetShown(_openedDeepCave.Get(), caveOpen);

    const Wallet& wallet = Wallet::Instance();
    const bool host = IsHostAttached();
    if (UIText* text = _costText_WindIsland.Get())
        text->Text = NumberFormatter::FormatWithComma(double(areas->Cost_WindIsland));
    if (UIText* text = _costText_DeepCave.Get())
        text->Text = NumberFormatter::FormatWithComma(double(areas->Cost_DeepCave));
    // With a host the island's price is only shown (an advert opens it); on desktop it is paid.
    DrawEntry(host || wallet.HasEnoughGold(areas->Cost_WindIsland), _costText_WindIsland.Get(),
              _windIslandFrame_ON.Get(), _windIslandFrame_OFF.Get());
    DrawEntry(wallet.HasEnoughGold(areas->Cost_DeepCave), _costText_DeepCave.Get(),
              _deepCaveFrame_ON.Get(), _deepCaveFrame_OFF.Get());
    if (UIText* hint = _hintText.Get())
        hint->Text = LocaleHelper::Get(host ? "AREASHOP_OPEN_HINT" : "AREASHOP_PAY_HINT");
}

// The completing operation comes in as a member pointer, so both areas share one order of steps:
// check, pay, open, save. When the check fails, neither the gold nor the area has been touched.
bool AreaShopUI::PayWithGold(std::int64_t cost, void (AreaShopUI::*complete)()) {
    Wallet& wallet = Wallet::Instance();
    if (!wallet.HasEnoughGold(cost)) {
        GameHooks::CallShowToast(LocaleHelper::Get("TOAST_NOT_ENOUGH_GOLD"));
        return false;
    }
    wallet.ReduceGold(cost);
    (this->*complete)();
    // ReduceGold saved before the area opened; this save holds both.
    GameHooks::CallSaveGame(true);
    return true;
}

void AreaShopUI::OnClickBuyWindIsland() {
    if (IsHostAttached()) {
        // This only asks for the advert. The area opens later, when the host calls the operation
        // registered under this same name; until then the shop stays as it is.
        AdvertisingSystem::ADShowAward(std::string(HostCallbacks::BUY_WIND_ISLAND));
        return;
    }
    // The price comes from the AreaManager, so without one nothing is charged.
    if (AreaManager* areas = AreaManager::Instance())
        PayWithGold(areas->Cost_WindIsland, &AreaShopUI::BuyWindIsland);
}

// Follows the same two routes as the Wind Island, with its own reward name and price.
void AreaShopUI::OnClickBuyDeepCave() {
    if (IsHostAttached()) {
        AdvertisingSystem::ADShowAward(std::string(HostCallbacks::BUY_DEEP_CAVE));
        return;
    }
    if (AreaManager* areas = AreaManager::Instance())
        PayWithGold(areas->Cost_DeepCave, &AreaShopUI::BuyDeepCave);
}

// Takes no gold itself; payment is settled before it is called. It may run after the player closed
// the shop, and then Hide only repeats what is already so.
void AreaShopUI::BuyWindIsland() {
    if (AreaManager* areas = AreaManager::Instance()) areas->BuyWindIsland();
    // Opening an area does not change the gold, so the subscription made in Show would not bring
    // this redraw.
    UpdateUI(Wallet::Instance().CurrentGold());
    Hide();
}

void AreaShopUI::BuyDeepCave() {
    if (AreaManager* areas = AreaManager::Instance()) areas->BuyDeepCave();
    UpdateUI(Wallet::Instance().CurrentGold());
    Hide();
}

}  // namespace mc
