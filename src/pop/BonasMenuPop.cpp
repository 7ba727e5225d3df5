/*
 * Sets up the shared in-game menu with levelBtn and request number 3.
 */
#include "pop/BonasMenuPop.h"

BonasMenuPop::BonasMenuPop() : InGameMenuPop(CLASS_NAME, "levelBtn", 3) {}
