#include "pop/KaihoPop.h"

KaihoPop::KaihoPop() : BasePop(CLASS_NAME) {}
void KaihoPop::_open() {}
void KaihoPop::_loop() {}
void KaihoPop::changeAdBtnEnabled(bool) {}
void KaihoPop::_remove() { BasePop::_remove(); }
