/*
 * Passes the request to show a form on to the UMP service.
 */
#include "ump/ConsentForm/ConsentForm.h"

#include "ump/UMP.h"

void ConsentForm::show() { UMP::service()._show(); }
