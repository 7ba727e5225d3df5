// A loaded consent form, handed out with a successful load. Showing it is answered
// by a dismissed event from the facade.
#pragma once

class ConsentForm {
 public:
  void show();
};
