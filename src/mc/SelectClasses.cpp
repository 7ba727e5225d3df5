/*
 * Enters the stage frame classes and the footer class in the global platform library, each under
 * its own class name as a string, so that art which places them by name can be built with them.
 */
#include "mc/SelectClasses.h"

#include "mc/FooterMC.h"
#include "mc/SelectWakuAnims.h"
#include "platform/library.h"

namespace SelectClasses {

void regist() {
  // Set before the registrations start, so a further call returns at once and leaves the library
  // untouched.
  static bool done = false;
  if (done) return;
  done = true;
  auto& library = platform::Library::global();
  library.registerClass<SelectWakuAnim1MC>("SelectWakuAnim1MC");
  library.registerClass<SelectWakuAnim2MC>("SelectWakuAnim2MC");
  library.registerClass<SelectWakuAnim3MC>("SelectWakuAnim3MC");
  library.registerClass<SelectWakuAnim4MC>("SelectWakuAnim4MC");
  library.registerClass<SelectWakuAnim5MC>("SelectWakuAnim5MC");
  library.registerClass<SelectWakuLstMC>("SelectWakuLstMC");
  library.registerClass<SelectWakuAnimBonasMC>("SelectWakuAnimBonasMC");
  library.registerClass<SelectNewWakuAnim1MC>("SelectNewWakuAnim1MC");
  library.registerClass<SelectNewWakuAnim2MC>("SelectNewWakuAnim2MC");
  library.registerClass<SelectNewWakuAnim3MC>("SelectNewWakuAnim3MC");
  library.registerClass<FooterMC>("FooterMC");
}

}  // namespace SelectClasses
