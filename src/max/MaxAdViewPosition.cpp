/*
 * Creates the nine positions, each with its text. The constructor is private and copying is
 * deleted, so no equal twin can exist and comparing addresses is enough to tell two positions
 * apart.
 */
#include "max/MaxAdViewPosition.h"

const MaxAdViewPosition MaxAdViewPosition::TOP_LEFT("top_left");
const MaxAdViewPosition MaxAdViewPosition::TOP_CENTER("top_center");
const MaxAdViewPosition MaxAdViewPosition::TOP_RIGHT("top_right");
const MaxAdViewPosition MaxAdViewPosition::CENTER_LEFT("center_left");
const MaxAdViewPosition MaxAdViewPosition::CENTERED("centered");
const MaxAdViewPosition MaxAdViewPosition::CENTER_RIGHT("center_right");
const MaxAdViewPosition MaxAdViewPosition::BOTTOM_LEFT("bottom_left");
const MaxAdViewPosition MaxAdViewPosition::BOTTOM_CENTER("bottom_center");
const MaxAdViewPosition MaxAdViewPosition::BOTTOM_RIGHT("bottom_right");
