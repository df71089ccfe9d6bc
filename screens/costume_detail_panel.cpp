/*
 * Shows one costume with the action open to it, and redraws from scratch on each change. Init
 * subscribes to purchases, equips, gold and language; each handler calls UpdateUI, which reads the
 * current state from the managers rather than from the event's arguments. Clicks only pass the
 * shown id to CostumeManager, and the result returns through its events.
 */
#include "screens/costume_detail_panel.h"

#include "core/animal_manager.h"
#include "core/data_manager.h"
#include "core/locale_helper.h"
#include "core/localization_manager.h"
#include "core/number_formatter.h"
#include "core/wallet.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "screens/costume_buy_notice_view.h"
#include "screens/costume_manager.h"

namespace mc {

namespace {

void SetShown(GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

void SetShown(UIBehaviour* widget, bool shown) {
    if (widget != nullptr) widget->Owner()->SetActive(shown);
}

}  // namespace

void CostumeDetailPanel::SetReferences(const References& references) {
    _refs = references;
    // Dropped first, so that a null button in the new set leaves no click bound to the old one.
    _buyClick.Reset();
    _equipClick.Reset();
    if (_refs.BuyButton != nullptr)
        _buyClick = _refs.BuyButton->OnClick.Subscribe([this] { OnClick_BuyButton(); });
    if (_refs.EquipButton != nullptr)
        _equipClick = _refs.EquipButton->OnClick.Subscribe([this] { OnClick_EquipButton(); });
}

void CostumeDetailPanel::Init(CostumeID costumeID) {
    Release();
    _costumeID = costumeID;
    if (CostumeManager* costumes = CostumeManager::Instance()) {
        _buy = costumes->OnBuyCostume.Subscribe([this](CostumeID id) { Handle_OnBuyCostume(id); });
        _equip =
            costumes->OnEquipCostume.Subscribe([this](CostumeID id) { Handle_OnEquipCostume(id); });
    }
    _gold = Wallet::Instance().OnGoldChanged.Subscribe(
        [this](std::int64_t gold) { Handle_OnGoldChanged(gold); });
    // The costume's name, description and condition follow a change of language.
    if (LocalizationManager* texts = LocalizationManager::Instance())
        _language = texts->onLanguageChange.Subscribe([this] { UpdateUI(); });
    if (_refs.CostumeBuyNoticeView != nullptr) _refs.CostumeBuyNoticeView->Hide();
    UpdateUI();
}

// The click subscriptions stay: they belong to the buttons given in SetReferences, not to the
// shown costume, and Init calls this without binding them again.
void CostumeDetailPanel::Release() {
    _buy.Reset();
    _equip.Reset();
    _gold.Reset();
    _language.Reset();
}

void CostumeDetailPanel::OnDestroy() {
    Release();
    _buyClick.Reset();
    _equipClick.Reset();
}

void CostumeDetailPanel::UpdateUI() {
    const CostumeData* row = DataManager::Instance().GetCostumeData(_costumeID);
    CostumeManager* costumes = CostumeManager::Instance();
    // Without a row or a manager nothing is touched, so the widgets keep what they last showed.
    if (row == nullptr || costumes == nullptr) return;
    if (_refs.CostumeIcon != nullptr) _refs.CostumeIcon->SetSpritePath(row->IconPath);
    if (_refs.NameText != nullptr) _refs.NameText->Text = LocaleHelper::Get(row->NameLocalKey);
    if (_refs.DescText != nullptr) _refs.DescText->Text = LocaleHelper::Get(row->DescLocalKey);
    if (_refs.BuyCostText != nullptr)
        _refs.BuyCostText->Text = NumberFormatter::FormatWithComma(double(row->BuyCost));

    const bool conditionMet = costumes->CanBuyCostumeCondition(_costumeID);
    SetShown(_refs.ConditionTextGO, !conditionMet);
    SetShown(_refs.LockDimd, !conditionMet);
    if (!conditionMet && _refs.ConditionText != nullptr) {
        const AnimalData* animal = nullptr;
        // An animal that is not found leaves its name empty in the sentence.
        if (Animal* a = AnimalManager::Instance().Find(row->conditionAnimalID))
            animal = &a->AnimalData();
        _refs.ConditionText->Text =
            Fmt(LocaleHelper::Get("COSTUME_CONDITION"),
                animal != nullptr ? LocaleHelper::Get(animal->NameLocalKey) : std::string());
    }

    const bool affordable = Wallet::Instance().HasEnoughGold(row->BuyCost);
    if (_refs.BuyCostText != nullptr)
        _refs.BuyCostText->Color =
            affordable ? Color{1.f, 1.f, 1.f, 1.f} : Color{1.f, 0.f, 0.f, 1.f};
    // Only the condition dims the buy button; a short purse shows in the red price.
    SetShown(_refs.BuyButtonDimd, !conditionMet);

    // Worn wins over bought: with neither the buy button shows, with bought alone the equip
    // button, and with worn only the note, whatever the purchase entry says.
    const bool bought = costumes->IsBuyCostume(_costumeID);
    const bool worn = costumes->IsEquippedCostume(_costumeID);
    SetShown(_refs.BuyButton, !bought && !worn);
    SetShown(_refs.EquipButton, bought && !worn);
    SetShown(_refs.WearingGO, worn);
}

void CostumeDetailPanel::Handle_OnBuyCostume(CostumeID) {
    UpdateUI();
    if (mc::CostumeBuyNoticeView* notice = _refs.CostumeBuyNoticeView) {
        notice->Hide();
        notice->Show(_costumeID);
    }
}

// The id is not needed: ApplyCostume stores the worn costume before it raises the event, so
// UpdateUI already reads the new one.
void CostumeDetailPanel::Handle_OnEquipCostume(CostumeID) {
    UpdateUI();
}

void CostumeDetailPanel::Handle_OnGoldChanged(std::int64_t) {
    UpdateUI();
}

// No check here: BuyCostume itself refuses an unmet condition or short gold, and then no purchase
// event follows.
void CostumeDetailPanel::OnClick_BuyButton() {
    if (CostumeManager* costumes = CostumeManager::Instance()) costumes->BuyCostume(_costumeID);
}

// EquipCostume does not ask for a purchase; what keeps to that rule is UpdateUI, which shows this
// button only for bought costumes.
void CostumeDetailPanel::OnClick_EquipButton() {
    if (CostumeManager* costumes = CostumeManager::Instance()) costumes->EquipCostume(_costumeID);
}

}  // namespace mc
