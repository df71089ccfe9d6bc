/*
 * Keeps the one shared look, which Install replaces whole and Current returns by reference.
 */
#include "platform/ui/ui_style.h"

namespace mc {

namespace {
UIStyle& Installed() {
    static UIStyle style;
    return style;
}
}  // namespace

const UIStyle& UIStyle::Current() {
    return Installed();
}

void UIStyle::Install(UIStyle style) {
    Installed() = std::move(style);
}

}  // namespace mc
