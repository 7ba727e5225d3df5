/*
 * Sets up the shared menu with "_hintBtn" requesting openFlg 1.
 */
#include "pop/MenuPop.h"

MenuPop::MenuPop() : InGameMenuPop(CLASS_NAME, "_hintBtn", 1) {}
