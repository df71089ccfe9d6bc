#pragma once
// Where the game's widgets are, for scripts that click them: the end-to-end tests build the same
// scene in the test process and read the places off it.
#include <string>

#include "platform/runtime/object.h"

namespace mc::test {

// The first active object of that name in the loaded scenes, or nullptr.
GameObject* FindShown(const std::string& name);
// The centre of a shown UI object, in window pixels (top-left origin), as "X Y"; a test failure
// and "0 0" when nothing of that name is shown.
std::string CentreOf(const std::string& name);

}  // namespace mc::test
