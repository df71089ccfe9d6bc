#pragma once
// The selected costume on the costume screen: icon, name, description and price, and what
// can be done with it. Not buyable yet (its animal is not adopted): the panel is dimmed
// and names the animal to adopt first. Buyable: the buy button with the price, red while
// the gold is short. Bought: the equip button instead. Worn: neither button. It follows
// purchases, equips and the balance live while it shows a costume (Init .. Release), and
// shows the purchase notice after a purchase of its own costume. The worn costume offers
// neither button, even when it was never bought (Default on a first start): it is on.
#include "core/costume_id.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class CostumeBuyNoticeView;
class UIButton;
class UIImage;
class UIText;

class CostumeDetailPanel : public Component {
  public:
    struct References {
        UIImage* CostumeIcon = nullptr;
        UIText* NameText = nullptr;
        UIText* DescText = nullptr;
        UIText* BuyCostText = nullptr;
        UIButton* BuyButton = nullptr;    // its click calls OnClick_BuyButton
        UIButton* EquipButton = nullptr;  // its click calls OnClick_EquipButton
        GameObject* BuyButtonDimd = nullptr;
        GameObject* LockDimd = nullptr;
        GameObject* ConditionTextGO = nullptr;
        UIText* ConditionText = nullptr;  // inside ConditionTextGO: which animal to adopt
        mc::CostumeBuyNoticeView* CostumeBuyNoticeView = nullptr;
        GameObject* WearingGO = nullptr;  // the note shown for the worn costume
    };
    void SetReferences(const References& references);

    CostumeID ShownCostumeID() const { return _costumeID; }
    const References& Parts() const { return _refs; }
    mc::CostumeBuyNoticeView* CostumeBuyNoticeView() const { return _refs.CostumeBuyNoticeView; }

    // Shows the costume and follows OnBuyCostume, OnEquipCostume and the wallet's
    // OnGoldChanged; the purchase notice is hidden.
    void Init(CostumeID costumeID);
    // Ends the three subscriptions.
    void Release();
    void UpdateUI();

    void Handle_OnBuyCostume(CostumeID costumeID);
    void Handle_OnEquipCostume(CostumeID costumeID);
    void Handle_OnGoldChanged(std::int64_t gold);
    void OnClick_BuyButton();
    void OnClick_EquipButton();

    void OnDestroy() override;

  private:
    References _refs;
    CostumeID _costumeID = CostumeID::Default;
    Subscription _buy;
    Subscription _equip;
    Subscription _gold;
    Subscription _language;
    Subscription _buyClick;
    Subscription _equipClick;
};

}  // namespace mc
