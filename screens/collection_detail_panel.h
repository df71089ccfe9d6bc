#pragma once
// The right-hand page of the collection book: the selected animal's name, income line,
// description, icon (or silhouette before adoption), and either the adopt button with
// the adoption price or the re-record button with its price.
//
// A price is drawn white with its button's ON frame while the player can pay it, red
// with the OFF frame otherwise; an affordable adopt button pulses (scale 1 to 1.1 and
// back, 0.5 s each way). The look follows the gold while the panel is open: Show
// subscribes UpdateDetailPanel to Wallet.OnGoldChanged and Hide removes it, so gold
// earned (or spent) with the book open turns a price white (or red) at once. Its texts
// (the kind's name, the income line, the description) follow a change of language while
// it shows.
#include <cstdint>
#include <string>

#include "platform/animation/tween.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class Animal;
class UIButton;
class UIImage;
class UIText;

class CollectionDetailPanel : public Component {
  public:
    static constexpr float PULSE_SCALE = 1.1f;
    static constexpr float PULSE_SECONDS = 0.5f;  // each way

    // Scene settings.
    struct References {
        UIText* NameText = nullptr;
        UIText* IncomeText = nullptr;
        UIText* DescText = nullptr;
        UIImage* AnimalIcon = nullptr;
        UIImage* AnimalIconShadow = nullptr;
        UIButton* AdoptButton = nullptr;
        UIText* AdoptCostText = nullptr;
        GameObject* AdoptButtonFrame_ON = nullptr;
        GameObject* AdoptButtonFrame_OFF = nullptr;
        UIButton* EditButton = nullptr;
        UIText* EditCostText = nullptr;
        GameObject* EditButtonFrame_ON = nullptr;
        GameObject* EditButtonFrame_OFF = nullptr;
        GameObject* AdoptGO = nullptr;  // the part of the adopt button that pulses
    };
    void SetReferences(const References& references);

    mc::Animal* Animal() const { return _animal; }
    bool IsTweening() const { return _isTweening; }

    // Shows the animal (follows its name changes until another is shown or the panel
    // closes) and activates the panel.
    void Show(mc::Animal& animal);
    // Stops following the animal and the gold, forgets the animal, deactivates.
    void Hide();
    void UpdateNameText(const std::string& name);
    // The name (by the rule: "???" before adoption, the player's name, else the kind's),
    // the income line and the description, in the current language.
    void UpdateTexts();
    void SetUnlock();  // icon, re-record button
    void SetLock();    // silhouette, adopt button
    // Collected look, affordability of both prices and the pulse; nothing without an animal.
    void UpdateState();
    void UpdateDetailPanel(std::int64_t currentGold);
    void UpdateDetailPanel(mc::Animal& animal);
    // AnimalManager.AdoptAnimal / EditAnimal of the animal shown (the registry checks
    // the collection state and the gold).
    void OnClickAdoptButton();
    void OnClickEditButton();

  private:
    static void SetAffordable(bool affordable, UIText* costText, GameObject* frameOn,
                              GameObject* frameOff, UIButton* button);
    void UpdatePulse(bool affordable);

    Weak<UIText> _nameText;
    Weak<UIText> _incomeText;
    Weak<UIText> _descText;
    Weak<UIImage> _animalIcon;
    Weak<UIImage> _animalIconShadow;
    Weak<UIButton> _adoptButton;
    Weak<UIText> _adoptCostText;
    Weak<GameObject> _adoptButtonFrame_ON;
    Weak<GameObject> _adoptButtonFrame_OFF;
    Weak<UIButton> _editButton;
    Weak<UIText> _editCostText;
    Weak<GameObject> _editButtonFrame_ON;
    Weak<GameObject> _editButtonFrame_OFF;
    Weak<GameObject> _adoptGO;
    mc::Animal* _animal = nullptr;
    bool _isTweening = false;

    Tween _pulse;
    Subscription _nameChanged;
    Subscription _goldChanged;
    Subscription _languageChanged;
    Subscription _adoptClick;
    Subscription _editClick;
};

}  // namespace mc
