// Apple model identifiers ("iPhone15,2", "iPad13,8") to model texts in lower case
// with underscores ("iphone_14_pro"), and which models have a notch or a Dynamic
// Island, so that layouts can keep clear of them.
#pragma once

#include <string>

namespace tessel {

// Has only static members, so it is used without an object. The constants are the single spelling
// of each model text: the table's values and the notch and island sets are built from them, so a
// text changed here changes in all three together, while code that compares with a typed-out text
// would stop matching.
class IosHardware {
 public:
  // find returns this for an identifier without a row, and neither set contains it, so an unknown
  // device counts as having no notch and no island.
  static inline const std::string Unknown = "unknown";

  // The table holds copies of these texts, so compare a result of find by value with ==, not by
  // address.
  static inline const std::string iPhone_16_Pro_Max = "iphone_16_pro_max";
  static inline const std::string iPhone_16_Pro = "iphone_16_pro";
  static inline const std::string iPhone_16_Plus = "iphone_16_plus";
  static inline const std::string iPhone_16 = "iphone_16";
  static inline const std::string iPhone_15_Pro_Max = "iphone_15_pro_max";
  static inline const std::string iPhone_15_Pro = "iphone_15_pro";
  static inline const std::string iPhone_15_Plus = "iphone_15_plus";
  static inline const std::string iPhone_15 = "iphone_15";
  static inline const std::string iPhone_14_Pro_Max = "iphone_14_pro_max";
  static inline const std::string iPhone_14_Pro = "iphone_14_pro";
  static inline const std::string iPhone_14_Plus = "iphone_14_plus";
  // Has a notch but no island, like the 14 Plus, whereas the two 14 Pro models are in both sets.
  static inline const std::string iPhone_14 = "iphone_14";
  // Stands among notched models here but is not in the notch set, so hasNotch gives false for it.
  static inline const std::string iPhone_SE_3rd = "iphone_se_3rd";
  static inline const std::string iPhone_13 = "iphone_13";
  static inline const std::string iPhone_13_mini = "iphone_13_mini";
  static inline const std::string iPhone_13_Pro_Max = "iphone_13_pro_max";
  static inline const std::string iPhone_13_Pro = "iphone_13_pro";
  static inline const std::string iPhone_12_Pro_Max = "iphone_12_pro_max";
  static inline const std::string iPhone_12_Pro = "iphone_12_pro";
  static inline const std::string iPhone_12 = "iphone_12";
  static inline const std::string iPhone_12_mini = "iphone_12_mini";
  static inline const std::string iPhone_SE_2nd = "iphone_se_2nd";
  static inline const std::string iPhone_11_Pro_Max = "iphone_11_pro_max";
  static inline const std::string iPhone_11_Pro = "iphone_11_pro";
  static inline const std::string iPhone_11 = "iphone_11";
  static inline const std::string iPhone_XR = "iphone_xr";
  static inline const std::string iPhone_XS_Max = "iphone_xs_max";
  static inline const std::string iPhone_XS = "iphone_xs";
  // The last constant in this list with a notch; those below it, the iPads included, answer false
  // to both tests.
  static inline const std::string iPhone_X = "iphone_x";
  static inline const std::string iPhone_8_Plus = "iphone_8_plus";
  static inline const std::string iPhone_8 = "iphone_8";
  static inline const std::string iPhone_7_Plus = "iphone_7_plus";
  static inline const std::string iPhone_7 = "iphone_7";
  // The first SE has no generation in its text, and "iphone_se" is also the start of
  // "iphone_se_2nd" and "iphone_se_3rd", so a prefix test would mix up the three.
  static inline const std::string iPhone_SE = "iphone_se";
  static inline const std::string iPhone_6s_Plus = "iphone_6s_plus";
  static inline const std::string iPhone_6s = "iphone_6s";
  static inline const std::string iPhone_6 = "iphone_6";
  static inline const std::string iPhone_6_Plus = "iphone_6_plus";
  static inline const std::string iPhone_5s = "iphone_5s";
  static inline const std::string iPhone_5c = "iphone_5c";
  static inline const std::string iPhone_5 = "iphone_5";
  static inline const std::string iPhone_4s = "iphone_4s";
  static inline const std::string iPhone_4 = "iphone_4";
  static inline const std::string iPhone_3GS = "iphone_3gs";
  static inline const std::string iPhone_3G = "iphone_3g";
  // A C++ name cannot hold a point, so 129 in a name is 12.9 in the text, and likewise 105 is 10.5
  // and 97 is 9.7. Lower-casing the member name therefore does not always give the model text.
  static inline const std::string iPad_Pro_129_6th = "ipad_pro_12.9_6th";
  static inline const std::string iPad_Pro_11_4th = "ipad_pro_11_4th";
  static inline const std::string iPad_mini_6th = "ipad_mini_6th";
  static inline const std::string iPad_10th = "ipad_10th";
  static inline const std::string iPad_Air_5th = "ipad_air_5th";
  static inline const std::string iPad_Pro_129_5th = "ipad_pro_12.9_5th";
  static inline const std::string iPad_Pro_11_3rd = "ipad_pro_11_3rd";
  static inline const std::string iPad_Air_4th = "ipad_air_4th";
  static inline const std::string iPad_9th = "ipad_9th";
  static inline const std::string iPad_8th = "ipad_8th";
  static inline const std::string iPad_Air_3rd = "ipad_air_3rd";
  static inline const std::string iPad_mini_5th = "ipad_mini_5th";
  static inline const std::string iPad_Pro_129_4th = "ipad_pro_12.9_4th";
  static inline const std::string iPad_Pro_11_2nd = "ipad_pro_11_2nd";
  static inline const std::string iPad_Pro_129_3rd = "ipad_pro_12.9_3rd";
  static inline const std::string iPad_Pro_11_1st = "ipad_pro_11_1st";
  static inline const std::string iPad_7th = "ipad_7th";
  static inline const std::string iPad_6th = "ipad_6th";
  static inline const std::string iPad_Pro_105_1st = "ipad_pro_10.5_1st";
  static inline const std::string iPad_Pro_129_2nd = "ipad_pro_12.9_2nd";
  static inline const std::string iPad_5th = "ipad_5th";
  static inline const std::string iPad_Pro_129_1st = "ipad_pro_12.9_1st";
  static inline const std::string iPad_Pro_97_1st = "ipad_pro_9.7_1st";
  // Ends in a plain number, not an ordinal, as do iPad_mini_4, iPad_mini_3 and iPad_2, though
  // iPad_Air_1st and iPad_mini_2nd have ordinals. A typed-out "ipad_air_2nd" would match nothing.
  static inline const std::string iPad_Air_2 = "ipad_air_2";
  static inline const std::string iPad_mini_4 = "ipad_mini_4";
  static inline const std::string iPad_mini_3 = "ipad_mini_3";
  static inline const std::string iPad_mini_2nd = "ipad_mini_2nd";
  static inline const std::string iPad_Air_1st = "ipad_air_1st";
  static inline const std::string iPad_4th = "ipad_4th";
  static inline const std::string iPad_3rd = "ipad_3rd";
  static inline const std::string iPad_mini_1st = "ipad_mini_1st";
  // Reached from "iPad2,1" to "iPad2,4" only; "iPad2,5" already belongs to the first iPad mini.
  static inline const std::string iPad_2 = "ipad_2";
  static inline const std::string iPad_1st = "ipad_1st";

  // The model text of an identifier; "unknown" when it is not in the table.
  static const std::string& find(const std::string& identifier);
  // Every iPhone from the X on except the second and third SE; no iPad.
  static bool hasNotch(const std::string& modelText);
  // True for the two 14 Pro models and for the four models each of the 15 and 16 families; expects
  // a text from find.
  static bool hasDynamicIsland(const std::string& modelText);

  // How many identifiers and model texts the table holds (for checks of the table).
  static int identifierCount();
  // Cannot exceed identifierCount, since a row brings in at most one new model; the two differ
  // where identifiers share a model.
  static int modelCount();
};

}  // namespace tessel
