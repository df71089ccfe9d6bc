#include "platform/ui/ui_layout_pass.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/object.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scroll_view.h"

namespace mc {

namespace {
// The first enabled layout group on an object (a disabled one hands over to the next).
UILayoutGroup* ActiveGroup(const GameObject& obj) {
    for (UILayoutGroup* g : obj.GetComponents<UILayoutGroup>())
        if (g->IsActiveAndEnabled()) return g;
    return nullptr;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
}  // namespace

Rect UIXform::ToScreen(const Rect& r) const {
    // Mirrored scales still give a rectangle with a positive size.
    float x0 = Ox + Sx * r.x, x1 = Ox + Sx * (r.x + r.w);
    float y0 = Oy - Sy * (r.y + r.h), y1 = Oy - Sy * r.y;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect UILayoutPass::Place(const UIRect& r, const Rect& p) {
    const float ax0 = p.x + r.AnchorMin.x * p.w, ay0 = p.y + r.AnchorMin.y * p.h;
    const float ax1 = p.x + r.AnchorMax.x * p.w, ay1 = p.y + r.AnchorMax.y * p.h;
    const float w = (ax1 - ax0) + r.SizeDelta.x;
    const float h = (ay1 - ay0) + r.SizeDelta.y;
    // The anchored position places the pivot relative to the anchor area's point at the
    // pivot's fractions.
    const float refX = ax0 + (ax1 - ax0) * r.Pivot.x;
    const float refY = ay0 + (ay1 - ay0) * r.Pivot.y;
    return {refX + r.AnchoredPosition.x - w * r.Pivot.x,
            refY + r.AnchoredPosition.y - h * r.Pivot.y, w, h};
}

void UILayoutPass::Fit(GameObject& obj) {
    if (!obj.ActiveInHierarchy()) return;
    for (GameObject* child : obj.Children()) Fit(*child);
    UILayoutGroup* group = ActiveGroup(obj);
    auto* rect = obj.GetComponent<UIRect>();
    if (!group || !rect || !group->FitContent) return;
    const float w = rect->LocalRect().w > 0.f ? rect->LocalRect().w : rect->SizeDelta.x;
    const float h = rect->LocalRect().h > 0.f ? rect->LocalRect().h : rect->SizeDelta.y;
    const float extent = group->ContentExtent(w, h);
    // A fitted group has point anchors along its flow, so its size there is SizeDelta.
    if (group->FlowsVertically()) {
        rect->SizeDelta.y = extent;
    } else {
        rect->SizeDelta.x = extent;
    }
}

void UILayoutPass::Run(GameObject& root, const Rect& rootRect, const UIXform& xform,
                       const Rect& screenClip, std::vector<UIEntry>& out) {
    Fit(root);
    State s;
    s.Clip = screenClip;
    Walk(root, nullptr, rootRect, xform, s, out);
}

void UILayoutPass::Walk(GameObject& obj, const Rect* parentRect, const Rect& ownIfRoot,
                        const UIXform& px, State st, std::vector<UIEntry>& out) {
    if (!obj.ActiveInHierarchy()) return;
    UIRect* r = obj.GetComponent<UIRect>();
    if (!r && parentRect) return;  // not a UI object: its branch is not laid out
    const Rect local = parentRect ? Place(*r, *parentRect) : ownIfRoot;

    // The object's scale acts about its pivot, on itself and its children.
    const Vector3 s = obj.LocalScale();
    const Vector2 pivot = r ? r->Pivot : Vector2{0.5f, 0.5f};
    const float pxp = local.x + local.w * pivot.x, pyp = local.y + local.h * pivot.y;
    UIXform x;
    x.Ox = px.Ox + px.Sx * pxp * (1.f - s.x);
    x.Oy = px.Oy - px.Sy * pyp * (1.f - s.y);
    x.Sx = px.Sx * s.x;
    x.Sy = px.Sy * s.y;
    const Rect screen = x.ToScreen(local);
    const float pixelScale = (std::fabs(x.Sx) + std::fabs(x.Sy)) * 0.5f;
    if (r) {
        r->_localRect = local;
        r->_screenRect = screen;
        r->_pixelScale = pixelScale;
    }

    for (UICanvasGroup* g : obj.GetComponents<UICanvasGroup>()) {
        if (!g->IsActiveAndEnabled()) continue;
        st.Alpha *= Clamp01(g->Alpha);
        st.Interactable = st.Interactable && g->Interactable;
        st.BlocksRaycasts = st.BlocksRaycasts && g->BlocksRaycasts;
    }
    if (UILayoutGroup* group = ActiveGroup(obj)) group->Arrange(local);
    if (auto* scroll = obj.GetComponent<UIScrollView>(); scroll && scroll->IsActiveAndEnabled())
        scroll->PlaceContent();

    UIEntry enter;
    enter.Object = &obj;
    enter.Screen = screen;
    enter.PixelScale = pixelScale;
    enter.Clip = st.Clip;
    enter.Alpha = st.Alpha;
    enter.Interactable = st.Interactable;
    enter.BlocksRaycasts = st.BlocksRaycasts;
    for (UIBehaviour* b : obj.GetComponents<UIBehaviour>())
        if (b->IsActiveAndEnabled() && b->ClipsChildren()) enter.PushesClip = true;
    out.push_back(enter);

    State inner = st;
    if (enter.PushesClip) inner.Clip = Intersect(st.Clip, screen);
    // Children are walked from a copy: nothing here adds or removes objects, but a copy keeps
    // the walk safe if a layout callback ever does.
    for (GameObject* child : obj.Children()) Walk(*child, &local, local, x, inner, out);

    UIEntry exit = enter;
    exit.Exit = true;
    out.push_back(exit);
}

}  // namespace mc
