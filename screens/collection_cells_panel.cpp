#include "screens/collection_cells_panel.h"

#include <algorithm>
#include <cmath>

#include "core/animal_manager.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_system.h"
#include "screens/collection_cell.h"

namespace mc {

void CollectionCellsPanel::SetCells(std::vector<CollectionCell*> cells) {
    _cells = std::move(cells);
    _cellSubscriptions.clear();
    _cellSubscriptions.resize(_cells.size());
}

void CollectionCellsPanel::ScrollToTop() {
    if (UIScrollView* scroll = _scrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.f);
}

void CollectionCellsPanel::Show() {
    const std::vector<AnimalPtr> animals = AnimalManager::Instance().GetAnimalList();
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        CollectionCell* cell = _cells[i];
        if (i < animals.size()) {
            _cellSubscriptions[i] = cell->OnSelectCollectionCell.Subscribe(
                [this](CollectionCell& selected) { SelectCell(selected); });
            cell->Show(*animals[i]);
        } else {
            _cellSubscriptions[i].Reset();
            cell->Hide();
        }
    }
    if (!_cells.empty() && !animals.empty()) SelectCell(*_cells[0]);
    ScrollToTop();
}

void CollectionCellsPanel::Hide() {
    for (std::size_t i = 0; i < _cells.size(); ++i) {
        _cellSubscriptions[i].Reset();
        _cells[i]->Hide();
    }
}

void CollectionCellsPanel::SelectCell(CollectionCell& collectionCell) {
    for (CollectionCell* cell : _cells) cell->SetUnselect();
    collectionCell.SetSelect();
    OnSelectCollectionCell.Raise(collectionCell);
}

void CollectionCellsPanel::UpdateCellByCollectAnimal(Animal& collectAnimal) {
    for (CollectionCell* cell : _cells) {
        if (cell->Animal() != nullptr &&
            cell->Animal()->AnimalData().ID == collectAnimal.AnimalData().ID) {
            cell->UpdateCellState();
        }
    }
}

void CollectionCellsPanel::ScrollToCell(const CollectionCell& collectionCell) {
    UIScrollView* scroll = _scrollRect.Get();
    if (scroll == nullptr || scroll->ScrollRange() <= 0.f) return;
    UI::LayoutNow();
    const Rect view = scroll->GetRect()->ScreenRect();
    const UIRect* cellRect = collectionCell.Owner()->GetComponent<UIRect>();
    if (cellRect == nullptr) return;
    // The rows above and below come into view too, so Tab and Shift+Tab (which reach only
    // what the pointer could reach) find the next cell inside the viewport.
    const Rect own = cellRect->ScreenRect();
    const float margin = own.h * 1.15f;
    Rect cell{own.x, own.y - margin, own.w, own.h + 2.f * margin};
    const Rect content = scroll->Content->ScreenRect();
    const float top = std::max(cell.y, content.y);
    const float bottom = std::min(cell.y + cell.h, content.y + content.h);
    cell.y = top;
    cell.h = bottom - top;
    const float scale = scroll->GetRect()->PixelScale();
    if (scale <= 0.f) return;
    // Screen y grows downward; the scroll position is 1 at the top.
    float move = 0.f;  // canvas units the content must move up (positive) or down
    if (cell.y < view.y) move = (cell.y - view.y) / scale;
    if (cell.y + cell.h > view.y + view.h) move = (cell.y + cell.h - view.y - view.h) / scale;
    if (move == 0.f) return;
    const float range = scroll->ScrollRange();
    float offset = (1.f - scroll->VerticalNormalizedPosition()) * range + move;
    // The list comes to rest on whole rows (a row's height and the gap below it), so the
    // viewport's edges fall between rows rather than through their cells.
    if (const UIGridLayout* grid = scroll->Content->Owner()->GetComponent<UIGridLayout>()) {
        const float pitch =
            grid->CellSize.y + (grid->SpacingY >= 0.f ? grid->SpacingY : grid->Spacing);
        if (pitch > 0.f) {
            const float rows = offset / pitch;
            offset = pitch * (move > 0.f ? std::ceil(rows - 1e-3f) : std::floor(rows + 1e-3f));
        }
    }
    scroll->SetVerticalNormalizedPosition(1.f - std::clamp(offset, 0.f, range) / range);
}

}  // namespace mc
