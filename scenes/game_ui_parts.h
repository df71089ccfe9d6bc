#pragma once
// Small builders shared by the game scene's screen files: the dimmed screen with its paper
// panel, the grid of selectable cells, the shop cards and the buttons that pay a price.
#include <string>
#include <vector>

#include "platform/runtime/object.h"
#include "platform/ui/ui_layout.h"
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

// Keeps labels of one role in one panel (the cards' names, the bar's labels) at one size:
// the largest at which every one of them fits its rectangle, at most the size each was
// given. A label that shrank on its own would stand smaller than its neighbours.
class SameFontSize : public Component {
  public:
    // Adds a label (its FontSize now is its largest size).
    void Add(UIText* label);
    void Update() override;
    void OnEnable() override { Update(); }

  private:
    struct Member {
        Weak<UIText> Label;
        float FontSize = 0.f;
    };
    std::vector<Member> _members;
};

// A coin and an amount side by side, centred in `parent` (prices, income lines).
struct CoinAmount {
    UIImage* Coin = nullptr;
    UIText* Amount = nullptr;
};
CoinAmount BuildCoinAmount(GameObject* parent, float height, float fontSize, Color color);

// ---- screens ----

// Where a screen's panel and its title go (canvas units).
struct ScreenPanelLook {
    Vector2 Size;
    Vector2 Position;  // of the panel's centre, from the middle of the window
    Vector2 TitleSize;
    float TitleTop = -34.f;  // from the top edge of the panel to the title's top
    bool TitleShrinks = true;
};
struct ScreenPanel {
    GameObject* Root = nullptr;   // the dim over the game, which also catches the clicks
    GameObject* Panel = nullptr;  // the paper panel
    UIText* Title = nullptr;
};
// A dimmed screen `rootName` with a paper panel `panelName` in the middle and its title.
ScreenPanel BuildScreenPanel(GameObject* screens, const char* rootName, const char* panelName,
                             const char* titleKey, const ScreenPanelLook& look);
// The round close button on the panel's top-right corner (built last, so it is drawn on
// top and comes last in the keyboard order).
UIButton* BuildCornerCloseButton(GameObject* panel, const char* name);
// The thin upright line between a screen's list and its page; `position` is its bottom
// centre from the panel's bottom-left corner.
void BuildDivider(GameObject* panel, float height, Vector2 position);

// ---- cells ----

// A scrolling grid of square cells at the panel's bottom-left; the cells go into the
// returned scroll view's content.
struct CellGridLook {
    Vector2 Size;
    Vector2 Position;  // of its bottom-left corner, from the panel's bottom-left corner
    float CellSize = 0.f;
    int Columns = 1;
    float Spacing = 0.f;
    Padding Pad;
};
UIScrollView* BuildCellGrid(GameObject* panel, const CellGridLook& look);
// A soft square button without a label: the body of a selectable cell.
UIButton* BuildCellButton(GameObject* content, const std::string& name, float cellSize);
// The honey frame of the selected cell, hidden until its cell is selected.
GameObject* BuildSelectFrame(GameObject* cell);

// ---- shops ----

// A shop's card: its tinted ground, a picture at the top and the name below it.
struct ShopCardLook {
    Vector2 Size;
    Vector2 Position;  // of its centre, from the panel's middle
    Vector2 PictureSize;
    float PictureTop = 0.f;  // from the card's top edge
    Vector2 NameSize;
    float NameTop = 0.f;
};
GameObject* BuildShopCard(GameObject* shop, const std::string& name, const std::string& picture,
                          const char* nameKey, const ShopCardLook& look);

// A wide pill that pays a price: its action, a coin and the price, on an ON (sage) and an
// OFF (grey) frame; the shown frame is the button's target graphic.
struct PriceButtonLook {
    Vector2 Size;
    Vector2 Position;                    // of its bottom centre, from the parent's bottom centre
    Padding Row{30.f, 30.f, 4.f, 14.f};  // the row of label, coin and price inside the pill
    float Spacing = 10.f;
    Vector2 LabelSize{200.f, 70.f};
    float LabelMaxWidth = 250.f;
    float CoinSize = 58.f;
    Vector2 CostSize{120.f, 70.f};
    float CostMaxWidth = 200.f;
    // The frames and the row under a "Pulse" rectangle, which an affordable adopt button
    // scales in and out.
    bool Pulse = false;
};
struct PriceButton {
    UIButton* Button = nullptr;
    GameObject* Pulse = nullptr;  // with PriceButtonLook::Pulse
    GameObject* FrameOn = nullptr;
    GameObject* FrameOff = nullptr;
    UIText* Label = nullptr;
    UIText* Cost = nullptr;
};
PriceButton BuildPriceButton(GameObject* parent, const char* name, const char* labelKey,
                             const PriceButtonLook& look);

}  // namespace mc::GameUIParts
