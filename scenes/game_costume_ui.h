#pragma once
// The costume screen and the tutorial's dialogue box of the game scene, built in the game's
// look under the hub's canvas (the screen under GameUIRefs::Screens, the dialogue in the
// Hud), and joined to the hub and the managers:
// the bar's costume button opens the costume screen; the tutorial manager opens the
// dialogue. Call inside the scene builder, after BuildGameUI, before the adoption screen is
// built (which must draw in front of both).
namespace mc {

class CostumeUI;
class DialogueView;
class GameObject;
struct GameUIRefs;

// A paper panel over the dimmed game: the five costumes in a scrolling grid of two
// columns (the cat's cell alone in the last row, below the fold) on the left, the selected
// one's page on the right (icon, name, description, the condition to adopt its animal, the
// buy button with its price, the wear button) and the purchase notice over the page.
CostumeUI* BuildCostumeUI(GameObject* screens);
// The tutor's picture beside a text box near the top of the window, in the hud (the
// screens open over it). A click on the box is the skip button; the rest of the window
// stays usable, so the player can follow the sentences to the book at once.
DialogueView* BuildDialogueView(GameObject* hud);

// Both, with the hub's costume button and the tutorial manager's dialogue set; the end
// of the tutorial (the first adoption) closes a dialogue still open.
void BuildCostumeAndTutorialUI(GameUIRefs& ui);

}  // namespace mc
