/*
 * Keeps the detail page in step with one animal, the wallet and the language. Show stores the
 * animal, subscribes to its name, the gold and the language, then fills and activates the page.
 * From then on a change of gold runs through UpdateDetailPanel into UpdateState, which picks the
 * adopt or the edit side, colours both prices and passes the adoption result to UpdatePulse. Hide
 * drops those three subscriptions and the animal, while the click subscriptions stay until
 * SetReferences runs again.
 */
#include "screens/collection_detail_panel.h"

#include "core/animal.h"
#include "core/animal_manager.h"
#include "core/locale_helper.h"
#include "core/localization_manager.h"
#include "core/number_formatter.h"
#include "core/wallet.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace mc {

namespace {

constexpr Color AFFORDABLE{1.f, 1.f, 1.f, 1.f};
constexpr Color NOT_AFFORDABLE{1.f, 0.f, 0.f, 1.f};

void SetShown(GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

// Toggles the object that owns the component, so the children of that object go with it; a handle
// whose Get gives null is skipped.
template <class T>
void SetShown(const Weak<T>& component, bool shown) {
    if (T* c = component.Get()) c->Owner()->SetActive(shown);
}

}  // namespace

void CollectionDetailPanel::SetReferences(const References& r) {
    _nameText = r.NameText;
    _incomeText = r.IncomeText;
    _descText = r.DescText;
    _animalIcon = r.AnimalIcon;
    _animalIconShadow = r.AnimalIconShadow;
    _adoptButton = r.AdoptButton;
    _adoptCostText = r.AdoptCostText;
    _adoptButtonFrame_ON = r.AdoptButtonFrame_ON;
    _adoptButtonFrame_OFF = r.AdoptButtonFrame_OFF;
    _editButton = r.EditButton;
    _editCostText = r.EditCostText;
    _editButtonFrame_ON = r.EditButtonFrame_ON;
    _editButtonFrame_OFF = r.EditButtonFrame_OFF;
    _adoptGO = r.AdoptGO;
    // The old click handlers end first, so a call with a null button leaves none connected to the
    // previous one.
    _adoptClick.Reset();
    _editClick.Reset();
    if (r.AdoptButton != nullptr)
        _adoptClick = r.AdoptButton->OnClick.Subscribe([this] { OnClickAdoptButton(); });
    if (r.EditButton != nullptr)
        _editClick = r.EditButton->OnClick.Subscribe([this] { OnClickEditButton(); });
}

void CollectionDetailPanel::Show(mc::Animal& animal) {
    // Show can run again without a Hide in between, when another cell is selected. From here on a
    // rename of the previous animal no longer reaches the name text.
    _nameChanged.Reset();
    _animal = &animal;
    _nameChanged =
        animal.OnNameChanged.Subscribe([this](const std::string& name) { UpdateNameText(name); });
    // While the panel is open its prices follow the gold.
    _goldChanged = Wallet::Instance().OnGoldChanged.Subscribe(
        [this](std::int64_t gold) { UpdateDetailPanel(gold); });

    // Without a LocalizationManager the texts are still filled once below, but this call follows
    // no change of language.
    if (LocalizationManager* texts = LocalizationManager::Instance())
        _languageChanged = texts->onLanguageChange.Subscribe([this] { UpdateTexts(); });
    UpdateTexts();
    const AnimalData& data = animal.AnimalData();
    if (UIImage* icon = _animalIcon.Get()) icon->SetSpritePath(data.IconPath);
    if (UIImage* shadow = _animalIconShadow.Get()) shadow->SetSpritePath(data.IconShadowPath);
    if (UIText* cost = _adoptCostText.Get())
        cost->Text = NumberFormatter::FormatWithComma(double(data.AdoptCost));
    if (UIText* cost = _editCostText.Get())
        cost->Text = NumberFormatter::FormatWithComma(double(data.EditCost));
    // Active first: the pulse is tied to the adopt button's object and cannot start on a
    // hidden one.
    Owner()->SetActive(true);
    UpdateState();
}

void CollectionDetailPanel::Hide() {
    _nameChanged.Reset();
    _goldChanged.Reset();
    _languageChanged.Reset();
    // With no animal stored, UpdateTexts, UpdateState and both click handlers return without doing
    // anything.
    _animal = nullptr;
    Owner()->SetActive(false);
}

void CollectionDetailPanel::UpdateTexts() {
    if (_animal == nullptr) return;
    const AnimalData& data = _animal->AnimalData();
    if (!_animal->IsCollected()) {
        UpdateNameText("???");
    } else if (_animal->Name().empty()) {
        UpdateNameText(LocaleHelper::Get(data.NameLocalKey));
    } else {
        UpdateNameText(_animal->Name());
    }
    if (UIText* income = _incomeText.Get()) {
        // An Income of 1500 with an IncomeInterval of 10 gives "+1,500/10", followed directly by
        // the INCOME_SEC text.
        income->Text = Fmt("+{0}/{1}{2}", NumberFormatter::FormatWithComma(double(data.Income)),
                           data.IncomeInterval, LocaleHelper::Get("INCOME_SEC"));
    }
    if (UIText* desc = _descText.Get()) desc->Text = LocaleHelper::Get(data.DescLocalKey);
}

void CollectionDetailPanel::UpdateNameText(const std::string& name) {
    if (UIText* text = _nameText.Get()) text->Text = name;
}

void CollectionDetailPanel::SetUnlock() {
    SetShown(_animalIcon, true);
    SetShown(_animalIconShadow, false);
    SetShown(_adoptButton, false);
    SetShown(_editButton, true);
}

// Sets the same four parts as SetUnlock, each the other way round. The panel is reused for
// collected and uncollected animals, so a part set in only one of the two would keep the look of
// the animal shown before.
void CollectionDetailPanel::SetLock() {
    SetShown(_animalIcon, false);
    SetShown(_animalIconShadow, true);
    SetShown(_adoptButton, true);
    SetShown(_editButton, false);
}

void CollectionDetailPanel::SetAffordable(bool affordable, UIText* costText, GameObject* frameOn,
                                          GameObject* frameOff, UIButton* button) {
    if (costText != nullptr) costText->Color = affordable ? AFFORDABLE : NOT_AFFORDABLE;
    SetShown(frameOn, affordable);
    SetShown(frameOff, !affordable);
    // The frame that shows is the one that takes the button's pressed look.
    if (button != nullptr) {
        // If the chosen frame is missing, the button keeps its earlier TargetGraphic.
        GameObject* shown = affordable ? frameOn : frameOff;
        if (shown != nullptr) button->TargetGraphic = shown->GetComponent<UIGraphic>();
    }
}

void CollectionDetailPanel::UpdateState() {
    if (_animal == nullptr) return;
    const AnimalData& data = _animal->AnimalData();
    // The lock state is settled before UpdatePulse below, because it shows or hides the adopt
    // button that the pulse depends on.
    if (_animal->IsCollected()) {
        SetUnlock();
    } else {
        SetLock();
    }
    const Wallet& wallet = Wallet::Instance();
    // Both prices are judged whichever button is visible, so neither keeps the colour of an
    // earlier animal or amount of gold.
    SetAffordable(wallet.HasEnoughGold(data.EditCost), _editCostText.Get(),
                  _editButtonFrame_ON.Get(), _editButtonFrame_OFF.Get(), _editButton.Get());
    const bool canAdopt = wallet.HasEnoughGold(data.AdoptCost);
    SetAffordable(canAdopt, _adoptCostText.Get(), _adoptButtonFrame_ON.Get(),
                  _adoptButtonFrame_OFF.Get(), _adoptButton.Get());
    UpdatePulse(canAdopt);
}

// Starts, keeps or stops the pulse to match the affordability. It runs on each UpdateState, so it
// must bear being called repeatedly with the same answer.
void CollectionDetailPanel::UpdatePulse(bool affordable) {
    GameObject* adoptGO = _adoptGO.Get();
    // A pulse that its object's hiding ended counts as no longer running.
    if (_isTweening && !_pulse.IsActive()) _isTweening = false;
    if (!affordable) {
        if (_isTweening) {
            _pulse.Kill();
            _isTweening = false;
        }
        // A pulse stopped midway can leave the scale anywhere between 1 and 1.1, so the resting
        // size is restored here.
        if (adoptGO != nullptr) adoptGO->SetLocalScale(Vector3::One());
        return;
    }
    // A running pulse is left alone; restarting it would make the button jump back to scale 1 at
    // each change of gold.
    if (_isTweening || adoptGO == nullptr) return;
    _isTweening = true;
    // The yoyo swings between the starting scale and PULSE_SCALE. Starting from a leftover 1.05
    // would shrink the beat to 1.05 to 1.1.
    adoptGO->SetLocalScale(Vector3::One());
    // One loop grows the object from 1 to 1.1 in 0.5 s and the next shrinks it back, so a full
    // beat takes 1 s. The count of -1 repeats this until Kill, or the link to the object, ends it.
    _pulse = Tweens::ScaleTo(adoptGO, {PULSE_SCALE, PULSE_SCALE, PULSE_SCALE}, PULSE_SECONDS)
                 .SetEase(Ease::InOutSine)
                 .SetLoops(-1, LoopType::Yoyo)
                 .SetLink(adoptGO);
}

// The amount passed in is not used: UpdateState asks the wallet itself, so the wallet must already
// hold the new gold when this is called.
void CollectionDetailPanel::UpdateDetailPanel(std::int64_t) {
    UpdateState();
}

void CollectionDetailPanel::UpdateDetailPanel(mc::Animal&) {
    UpdateState();
}

void CollectionDetailPanel::OnClickAdoptButton() {
    if (_animal != nullptr) AnimalManager::Instance().AdoptAnimal(*_animal);
}

void CollectionDetailPanel::OnClickEditButton() {
    if (_animal != nullptr) AnimalManager::Instance().EditAnimal(*_animal);
}

}  // namespace mc
