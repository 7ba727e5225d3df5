// The save-data transfer popup, shown at the end of a scene change while a sent or
// imported save is pending. For now a stand-in that shows nothing and only remembers
// which of the two calls came last.
#pragma once

class DataIkouPop {
 public:
  static void show() { shownFlg = true; }
  static void close() { shownFlg = false; }
  static bool isShown() { return shownFlg; }

 private:
  static inline bool shownFlg = false;
};
