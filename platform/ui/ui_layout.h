#pragma once
// Layout groups: they place their active children (each with a UIRect) in a column, a row or
// a grid inside their own rectangle, in sibling order, every time the UI lays out.
//
// Children keep their own sizes unless ControlChildWidth / ControlChildHeight stretch them
// across the group. ChildAlignment places the block of children inside the padding. With
// FitContent the group's own size along its flow (height for a column and a grid, width for
// a row) becomes the children's extent plus padding: the content of a scroll view.
#include "platform/runtime/object.h"
#include "platform/ui/ui_text.h"

namespace mc {

struct Padding {
    float Left = 0.f;
    float Right = 0.f;
    float Top = 0.f;
    float Bottom = 0.f;
};

class UILayoutGroup : public Component {
  public:
    Padding Pad;
    float Spacing = 0.f;
    TextAlignment ChildAlignment = TextAlignment::UpperLeft;
    bool ControlChildWidth = false;
    bool ControlChildHeight = false;
    bool FitContent = false;

    // The group's size along its flow that fits the children (used with FitContent).
    virtual float ContentExtent(float width, float height) const = 0;
    virtual bool FlowsVertically() const = 0;
    // Sets the children's anchors, positions and (when controlled) sizes.
    virtual void Arrange(const Rect& own) = 0;

  protected:
    std::vector<class UIRect*> LayoutChildren() const;
};

// Children one after another along the flow: a column (vertical) or a row (horizontal).
class UILineLayout : public UILayoutGroup {
  public:
    float ContentExtent(float width, float height) const override;
    void Arrange(const Rect& own) override;
};

class UIVerticalLayout : public UILineLayout {
  public:
    bool FlowsVertically() const override { return true; }
};

class UIHorizontalLayout : public UILineLayout {
  public:
    bool FlowsVertically() const override { return false; }
};

// Cells of CellSize, filled row by row from the top left; Columns fixes the number per row
// (0: as many as fit the width). Spacing is the gap in both directions (SpacingY overrides
// the vertical gap when not negative).
class UIGridLayout : public UILayoutGroup {
  public:
    Vector2 CellSize{100.f, 100.f};
    int Columns = 0;
    float SpacingY = -1.f;

    int ColumnCount(float width) const;
    float ContentExtent(float width, float height) const override;
    bool FlowsVertically() const override { return true; }
    void Arrange(const Rect& own) override;
};

}  // namespace mc
