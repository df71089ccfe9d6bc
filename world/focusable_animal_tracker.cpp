/*
 * Searches the spawned figures each frame for the nearest one that can be focused and raises an
 * event when the answer differs from the last one reported. _current holds that last answer, and
 * _reported tells "nothing reported yet" from "reported that none is near". The search pauses
 * while the focus view is open and resumes on the first update after it closes.
 */
#include "world/focusable_animal_tracker.h"

#include <cmath>

#include "core/animal.h"
#include "voice/animal_prefab.h"
#include "world/animal_prefab_controller.h"
#include "world/focus_view.h"
#include "world/player.h"

namespace mc {

void FocusableAnimalTracker::SetReferences(Player* player, AnimalPrefabController* figures,
                                           FocusView* focusView) {
    _player = player;
    _figures = figures;
    _focusView = focusView;
}

Player* FocusableAnimalTracker::PlayerRef() const {
    // The fallback result is not stored, so the search by type runs on each call for as long as
    // the reference is empty.
    if (Player* p = _player.Get()) return p;
    return FindObjectOfType<Player>();
}

AnimalPrefabController* FocusableAnimalTracker::Figures() const {
    if (AnimalPrefabController* c = _figures.Get()) return c;
    return FindObjectOfType<AnimalPrefabController>();
}

AnimalPrefab* FocusableAnimalTracker::FindNearest() const {
    Player* player = PlayerRef();
    AnimalPrefabController* figures = Figures();
    if (player == nullptr || figures == nullptr) return nullptr;
    const Vector3 at = player->Owner()->Position();
    AnimalPrefab* nearest = nullptr;
    // Distances are compared squared, which saves the square root. With Reach 2.5 the limit is
    // 6.25: a figure 1.5 across and 2 up gives 2.25 + 4 = 6.25 and still counts, because the test
    // below is "<=".
    float best = Reach * Reach;
    for (const auto& [id, weak] : figures->GetSpawnedAnimalPrefabDict()) {
        AnimalPrefab* figure = weak.Get();
        if (figure == nullptr || figure->Animal() == nullptr || !figure->Animal()->IsCollected())
            continue;
        // Checks the whole parent chain, so a figure under a hidden parent is passed over too.
        if (!figure->Owner()->ActiveInHierarchy()) continue;
        const Vector3 p = figure->Owner()->Position();
        const float dx = p.x - at.x, dy = p.y - at.y;
        const float d = dx * dx + dy * dy;
        // Lowering the limit to each match leaves the nearest at the end; of two equally near
        // figures the later one in the dictionary wins.
        if (d <= best) {
            best = d;
            nearest = figure;
        }
    }
    return nearest;
}

void FocusableAnimalTracker::Update() {
    if (FocusView* view = _focusView.Get(); view && view->IsFocusing()) return;
    AnimalPrefab* nearest = FindNearest();
    // Without _reported the first update would stay silent when no figure is near, since both
    // sides are null then.
    if (_reported && nearest == _current.Get()) return;
    // Stored before the event, so listeners that read Current() see the new figure.
    _current = nearest;
    _reported = true;
    OnFocusableAnimalChanged.Raise(nearest);
}

}  // namespace mc
