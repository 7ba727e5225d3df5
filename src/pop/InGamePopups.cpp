/*
 * Answers an empty popup name for whatever display object is passed.
 */
#include "pop/InGamePopups.h"

namespace InGamePopups {
std::string shownPopupName(platform::DisplayObject&) { return ""; }
}  // namespace InGamePopups
