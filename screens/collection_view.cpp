/*
 * Opens and closes the collection book and joins its two pages. A selection raised by the cells
 * panel reaches ShowDetailPanel, which fills the detail panel. Show must subscribe to that event
 * before it fills the cells, since filling them selects the first one at once. Update adds the
 * keyboard: Escape closes the book, and a newly focused cell is selected through the same event.
 */
#include "screens/collection_view.h"

#include "core/advertising_system.h"
#include "core/animal_manager.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_system.h"
#include "screens/collection_cell.h"
#include "screens/collection_cells_panel.h"
#include "screens/collection_detail_panel.h"
#include "voice/sound_manager.h"

namespace mc {

namespace {

void PlaySFX(SFXType type) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(type);
}

}  // namespace

void CollectionView::SetCellsPanel(CollectionCellsPanel* cellsPanel) {
    _cellsPanel = cellsPanel;
}

void CollectionView::SetDetailPanel(CollectionDetailPanel* detailPanel) {
    _detailPanel = detailPanel;
}

void CollectionView::SetExitButton(UIButton* exitButton) {
    // Ends the handler on the previous button, so passing null simply disconnects it.
    _exitClick.Reset();
    if (exitButton != nullptr)
        _exitClick = exitButton->OnClick.Subscribe([this] { OnClickExitButton(); });
}

void CollectionView::Awake() {
    // The registry outlives the scene; the handles end the subscriptions with the book.
    AnimalManager& animals = AnimalManager::Instance();
    _processStart = animals.OnProcessStartAdoptEdit.Subscribe(
        [this](Animal& animal) { SetIsAdoptEditProcessing_Start(animal); });
    _processEnd = animals.OnProcessEndAdoptEdit.Subscribe(
        [this](Animal& animal) { SetIsAdoptEditProcessing_End(animal); });
}

void CollectionView::OnDestroy() {
    _processStart.Reset();
    _processEnd.Reset();
    _showDetailPanel.Reset();
}

void CollectionView::Show() {
    CollectionCellsPanel* cells = _cellsPanel.Get();
    if (cells == nullptr) return;
    _showDetailPanel = cells->OnSelectCollectionCell.Subscribe(
        [this](CollectionCell& cell) { ShowDetailPanel(cell); });
    if (UIScrollView* scroll = cells->ScrollRect()) scroll->SetVerticalNormalizedPosition(1.f);
    // Active before the panels fill: the adopt button's pulse cannot start on a hidden object.
    Owner()->SetActive(true);
    cells->Show();
    PlaySFX(SFXType::SFX_PaperShow);
    AdvertisingSystem::ADShowNative();
    // The keyboard starts on the selected cell, so Enter/Tab work at once.
    if (!cells->Cells().empty()) {
        if (UIButton* first = cells->Cells().front()->SelectButton()) UI::SetFocus(first);
    }
    // With the last focused cell forgotten, the next Update treats the focus as newly arrived,
    // even on the cell that had it when the book was closed.
    _focusedCell.Reset();
}

void CollectionView::Hide() {
    _showDetailPanel.Reset();
    if (CollectionCellsPanel* cells = _cellsPanel.Get()) cells->Hide();
    if (CollectionDetailPanel* detail = _detailPanel.Get()) detail->Hide();
    Owner()->SetActive(false);
}

void CollectionView::Hide(Animal&) {
    Hide();
}

void CollectionView::OnClickExitButton() {
    Hide();
    PlaySFX(SFXType::SFX_BTNCommon_Down);
}

void CollectionView::ShowDetailPanel(CollectionCell& collectionCell) {
    CollectionDetailPanel* detail = _detailPanel.Get();
    // A hidden cell has no animal to show; the detail panel then stays as it is.
    if (detail != nullptr && collectionCell.Animal() != nullptr)
        detail->Show(*collectionCell.Animal());
}

void CollectionView::SetIsAdoptEditProcessing_Start(Animal&) {
    _isAdoptEditProcessing = true;
}

void CollectionView::SetIsAdoptEditProcessing_End(Animal&) {
    _isAdoptEditProcessing = false;
}

void CollectionView::Update() {
    if (!_isAdoptEditProcessing && UI::EscapeDown()) {
        OnClickExitButton();
        // Hide has just taken the animals from the cells, so there is no focus left to follow in
        // this frame.
        return;
    }
    // Tab moved the keyboard onto another cell: that cell becomes the selected one.
    CollectionCellsPanel* cells = _cellsPanel.Get();
    if (cells == nullptr) return;
    UIBehaviour* focused = UI::Focused();
    for (CollectionCell* cell : cells->Cells()) {
        if (cell->Animal() == nullptr || cell->SelectButton() != focused) continue;
        // Acts once when the focus arrives, not on each frame it stays. Scrolling to the cell
        // every frame would pull the list back whenever the player scrolls it away.
        if (_focusedCell.Get() != cell) {
            _focusedCell = cell;
            cells->ScrollToCell(*cell);
            // SelectCell raises the event and refills the detail page, which a cell that is
            // already selected does not need.
            if (!cell->IsSelected()) cells->SelectCell(*cell);
        }
        return;
    }
    // The focus is on no shown cell, perhaps on a button. Forgetting the cell makes a return to it
    // count as a new arrival, so it is scrolled into view again.
    _focusedCell.Reset();
}

}  // namespace mc
