/*
 * Looks up live objects by name and turns their screen rectangles into click positions for
 * scripts. CentreOf relies on FindShown, so a hidden object counts as missing.
 */
#include "tests/support/ui_targets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace mc::test {

GameObject* FindShown(const std::string& name) {
    for (Component* c : AllLiveComponents()) {
        if (c->Owner()->Name() == name && c->Owner()->ActiveInHierarchy()) return c->Owner();
    }
    return nullptr;
}

std::string CentreOf(const std::string& name) {
    // Layout runs first, so the rectangle reflects changes made since the last frame.
    UI::LayoutNow();
    GameObject* obj = FindShown(name);
    if (obj == nullptr || obj->GetComponent<UIRect>() == nullptr) {
        ADD_FAILURE() << "nothing shown named " << name;
        return "0 0";
    }
    const Rect r = obj->GetComponent<UIRect>()->ScreenRect();
    std::ostringstream out;
    // Rounded to whole pixels: a button at x 10 with width 25 gives 22.5, written as 23.
    out << int(std::lround(r.x + r.w / 2)) << " " << int(std::lround(r.y + r.h / 2));
    return out.str();
}

}  // namespace mc::test
