#pragma once
// Small builders shared by the game scene's screen files.
#include <string>

#include "platform/runtime/object.h"
#include "screens/ui_factory.h"

namespace mc::GameUIParts {

// A label whose text is the table's text for `key`, kept in the current language.
UIText* LocalizedText(std::string name, GameObject* parent, const char* key,
                      float fontSize = Theme::FONT_BODY, Color color = Theme::INK);

// Keeps its label's width at the width of its text (an amount beside its coin stays
// centred with it in a row).
class WidthFitsText : public Component {
  public:
    float MaxWidth = 600.f;
    void Update() override;
    void OnEnable() override { Update(); }
};

// A coin and an amount side by side, centred in `parent` (prices, income lines).
struct CoinAmount {
    UIImage* Coin = nullptr;
    UIText* Amount = nullptr;
};
CoinAmount BuildCoinAmount(GameObject* parent, float height, float fontSize, Color color);

}  // namespace mc::GameUIParts
