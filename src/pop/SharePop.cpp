#include "pop/SharePop.h"

SharePop::SharePop() : BasePop(CLASS_NAME) {}
SharePop::~SharePop() = default;
void SharePop::_open() {}
void SharePop::setSticker(int) {}
bool SharePop::_loop() { return false; }
void SharePop::_remove() { BasePop::_remove(); }
platform::BitmapDataPtr SharePop::drawCard() const { return nullptr; }
