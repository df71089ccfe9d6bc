#include "scenes/game_ui_parts.h"

#include <algorithm>
#include <cmath>

#include "core/localization_manager_help.h"
#include "platform/render/text.h"

namespace mc::GameUIParts {

UIText* LocalizedText(std::string name, GameObject* parent, const char* key, float fontSize,
                      Color color) {
    UIText* text = UI::CreateText(std::move(name), parent, "", fontSize, color);
    text->Owner()->AddComponent<LocalizationManagerHelp>()->key = key;
    return text;
}

void WidthFitsText::Update() {
    UIText* text = Owner()->GetComponent<UIText>();
    if (text == nullptr) return;
    const int size = int(std::lround(text->FontSize));
    const float width = Text::Measure(text->Text, size, 0.f, text->Bold).x + 4.f;
    text->GetRect()->SizeDelta.x = std::min(width, MaxWidth);
}

CoinAmount BuildCoinAmount(GameObject* parent, float height, float fontSize, Color color) {
    UIRect* row = UI::CreateRect("CoinAmount", parent);
    row->Stretch();
    auto* layout = row->Owner()->AddComponent<UIHorizontalLayout>();
    layout->Spacing = 8.f;
    layout->ChildAlignment = TextAlignment::MiddleCenter;
    CoinAmount out;
    out.Coin = UI::CreateImage("Coin", row->Owner(), Theme::UiSprite("Icon_Gold"));
    out.Coin->RaycastTarget = false;
    out.Coin->GetRect()->SizeDelta = {height, height};
    out.Amount = UI::CreateText("Amount", row->Owner(), "", fontSize, color);
    out.Amount->Bold = true;
    out.Amount->Wrap = false;
    out.Amount->Alignment = TextAlignment::MiddleLeft;
    out.Amount->GetRect()->SizeDelta = {fontSize * 5.f, height};
    out.Amount->Owner()->AddComponent<WidthFitsText>();
    return out;
}

}  // namespace mc::GameUIParts
