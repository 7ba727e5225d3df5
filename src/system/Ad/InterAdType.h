// Why an interstitial is shown: handed to the inter-ad clip (its idle design for
// "Houchi") and to the application's start and end callbacks.
#pragma once

#include <string>

struct InterAdType {
  static inline const std::string HOUCHI = "Houchi";            // the player left the game idle
  static inline const std::string CHUDAN = "Chudan";            // return from suspension
  static inline const std::string SCENE_CHANGE = "SceneChange";  // a scene change
  static inline const std::string ANY = "Any";                  // the caller named no trigger
};
