// Which in-game popup an object on the display list is, for scripted runs
// (`expect popup NAME`): a popup counts from the start of its opening to the end of
// its closing.
#pragma once

#include <string>

#include "platform/display_object.h"

namespace InGamePopups {

// The popup's class name when the object is one of the in-game popups and is on
// screen now; "" otherwise.
std::string shownPopupName(platform::DisplayObject& object);

}  // namespace InGamePopups
