/*
 * Fills a small card with a costume's icon and localized name and shows it until its button hides
 * it; the name is looked up in Show, so it stays in that language while the card is open.
 */
#include "screens/costume_buy_notice_view.h"

#include "core/data_manager.h"
#include "core/locale_helper.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace mc {

void CostumeBuyNoticeView::SetReferences(UIImage* costumeIcon, UIText* costumeNameText,
                                         UIButton* closeButton) {
    _costumeIcon = costumeIcon;
    _costumeNameText = costumeNameText;
    // Ends the previous button's handler, so a null closeButton leaves none connected.
    _close.Reset();
    if (closeButton != nullptr) _close = closeButton->OnClick.Subscribe([this] { Hide(); });
}

void CostumeBuyNoticeView::Show(CostumeID costumeID) {
    if (const CostumeData* row = DataManager::Instance().GetCostumeData(costumeID)) {
        if (UIImage* icon = _costumeIcon.Get()) icon->SetSpritePath(row->IconPath);
        if (UIText* name = _costumeNameText.Get())
            name->Text = LocaleHelper::Get(row->NameLocalKey);
    }
    Owner()->SetActive(true);
}

void CostumeBuyNoticeView::Hide() {
    Owner()->SetActive(false);
}

}  // namespace mc
