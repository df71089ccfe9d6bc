#pragma once
// The little card that announces a purchase on the costume screen: the costume's icon and
// name. Its own button (set in the scene) closes it.
#include "core/costume_id.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class UIButton;
class UIImage;
class UIText;

class CostumeBuyNoticeView : public Component {
  public:
    void SetReferences(UIImage* costumeIcon, UIText* costumeNameText, UIButton* closeButton);
    bool IsShown() const { return Owner()->ActiveSelf(); }
    UIText* CostumeNameText() const { return _costumeNameText.Get(); }

    // Icon and localized name of the costume, then shows the card.
    void Show(CostumeID costumeID);
    void Hide();

  private:
    Weak<UIImage> _costumeIcon;
    Weak<UIText> _costumeNameText;
    Subscription _close;
};

}  // namespace mc
