/*
 * Answers questions about Apple models by lookup alone: one table leads from identifier to model
 * text, and two sets of model texts tell which have a notch or an island. A caller first passes
 * the identifier to find, then gives the resulting text to hasNotch or hasDynamicIsland. Texts
 * outside the sets, "unknown" and the iPads among them, answer false. A new model needs a constant
 * in the class, a row per identifier and, where it applies, an entry in each set; a forgotten one
 * raises no error and just reads as unknown or as having no cutout.
 */
#include "tessel/utility/IosHardware.h"

#include <set>
#include <unordered_map>

namespace tessel {

namespace {

// The number in an identifier is not the number in the product name, so a row cannot be derived by
// rule: "iPhone15,2" is the 14 Pro while "iPhone15,4" is the 15.
const std::unordered_map<std::string, std::string>& table() {
  using H = IosHardware;
  // Filled on the first call and unchanged until exit, which keeps the references handed out by
  // find valid. Several identifiers may share a model, as "iPhone10,3" and "iPhone10,6" both give
  // iPhone_X. If a key is entered twice, the map silently keeps just one of the rows.
  static const std::unordered_map<std::string, std::string> t = {
      {"iPhone17,4", H::iPhone_16_Pro_Max},
      {"iPhone17,3", H::iPhone_16_Pro},
      {"iPhone17,2", H::iPhone_16_Plus},
      {"iPhone17,1", H::iPhone_16},
      {"iPhone16,2", H::iPhone_15_Pro_Max},
      {"iPhone16,1", H::iPhone_15_Pro},
      {"iPhone15,5", H::iPhone_15_Plus},
      {"iPhone15,4", H::iPhone_15},
      {"iPhone15,3", H::iPhone_14_Pro_Max},
      {"iPhone15,2", H::iPhone_14_Pro},
      {"iPhone14,8", H::iPhone_14_Plus},
      {"iPhone14,7", H::iPhone_14},
      {"iPhone14,6", H::iPhone_SE_3rd},
      {"iPhone14,5", H::iPhone_13},
      {"iPhone14,4", H::iPhone_13_mini},
      {"iPhone14,3", H::iPhone_13_Pro_Max},
      {"iPhone14,2", H::iPhone_13_Pro},
      {"iPhone13,4", H::iPhone_12_Pro_Max},
      {"iPhone13,3", H::iPhone_12_Pro},
      {"iPhone13,2", H::iPhone_12},
      {"iPhone13,1", H::iPhone_12_mini},
      {"iPhone12,8", H::iPhone_SE_2nd},
      {"iPhone12,5", H::iPhone_11_Pro_Max},
      {"iPhone12,3", H::iPhone_11_Pro},
      {"iPhone12,1", H::iPhone_11},
      {"iPhone11,8", H::iPhone_XR},
      {"iPhone11,6", H::iPhone_XS_Max}, {"iPhone11,4", H::iPhone_XS_Max},
      {"iPhone11,2", H::iPhone_XS},
      {"iPhone10,6", H::iPhone_X}, {"iPhone10,3", H::iPhone_X},
      {"iPhone10,5", H::iPhone_8_Plus}, {"iPhone10,2", H::iPhone_8_Plus},
      {"iPhone10,4", H::iPhone_8}, {"iPhone10,1", H::iPhone_8},
      {"iPhone9,4", H::iPhone_7_Plus}, {"iPhone9,2", H::iPhone_7_Plus},
      {"iPhone9,3", H::iPhone_7}, {"iPhone9,1", H::iPhone_7},
      {"iPhone8,4", H::iPhone_SE},
      {"iPhone8,2", H::iPhone_6s_Plus},
      {"iPhone8,1", H::iPhone_6s},
      {"iPhone7,2", H::iPhone_6},
      {"iPhone7,1", H::iPhone_6_Plus},
      {"iPhone6,2", H::iPhone_5s}, {"iPhone6,1", H::iPhone_5s},
      {"iPhone5,4", H::iPhone_5c}, {"iPhone5,3", H::iPhone_5c},
      {"iPhone5,2", H::iPhone_5}, {"iPhone5,1", H::iPhone_5},
      {"iPhone4,1", H::iPhone_4s},
      {"iPhone3,3", H::iPhone_4}, {"iPhone3,2", H::iPhone_4}, {"iPhone3,1", H::iPhone_4},
      {"iPhone2,1", H::iPhone_3GS},
      {"iPhone1,2", H::iPhone_3G},
      {"iPad14,6", H::iPad_Pro_129_6th}, {"iPad14,5", H::iPad_Pro_129_6th},
      {"iPad14,4", H::iPad_Pro_11_4th}, {"iPad14,3", H::iPad_Pro_11_4th},
      {"iPad14,2", H::iPad_mini_6th}, {"iPad14,1", H::iPad_mini_6th},
      {"iPad13,19", H::iPad_10th}, {"iPad13,18", H::iPad_10th},
      {"iPad13,17", H::iPad_Air_5th}, {"iPad13,16", H::iPad_Air_5th},
      {"iPad13,11", H::iPad_Pro_129_5th}, {"iPad13,10", H::iPad_Pro_129_5th}, {"iPad13,9", H::iPad_Pro_129_5th}, {"iPad13,8", H::iPad_Pro_129_5th},
      {"iPad13,7", H::iPad_Pro_11_3rd}, {"iPad13,6", H::iPad_Pro_11_3rd}, {"iPad13,5", H::iPad_Pro_11_3rd}, {"iPad13,4", H::iPad_Pro_11_3rd},
      {"iPad13,2", H::iPad_Air_4th}, {"iPad13,1", H::iPad_Air_4th},
      {"iPad12,2", H::iPad_9th}, {"iPad12,1", H::iPad_9th},
      {"iPad11,7", H::iPad_8th}, {"iPad11,6", H::iPad_8th},
      {"iPad11,4", H::iPad_Air_3rd}, {"iPad11,3", H::iPad_Air_3rd},
      {"iPad11,2", H::iPad_mini_5th}, {"iPad11,1", H::iPad_mini_5th},
      {"iPad8,12", H::iPad_Pro_129_4th}, {"iPad8,11", H::iPad_Pro_129_4th},
      {"iPad8,10", H::iPad_Pro_11_2nd}, {"iPad8,9", H::iPad_Pro_11_2nd},
      {"iPad8,8", H::iPad_Pro_129_3rd}, {"iPad8,7", H::iPad_Pro_129_3rd}, {"iPad8,6", H::iPad_Pro_129_3rd}, {"iPad8,5", H::iPad_Pro_129_3rd},
      {"iPad8,4", H::iPad_Pro_11_1st}, {"iPad8,3", H::iPad_Pro_11_1st}, {"iPad8,2", H::iPad_Pro_11_1st}, {"iPad8,1", H::iPad_Pro_11_1st},
      {"iPad7,12", H::iPad_7th}, {"iPad7,11", H::iPad_7th},
      {"iPad7,6", H::iPad_6th}, {"iPad7,5", H::iPad_6th},
      {"iPad7,4", H::iPad_Pro_105_1st}, {"iPad7,3", H::iPad_Pro_105_1st},
      {"iPad7,2", H::iPad_Pro_129_2nd}, {"iPad7,1", H::iPad_Pro_129_2nd},
      {"iPad6,12", H::iPad_5th}, {"iPad6,11", H::iPad_5th},
      {"iPad6,8", H::iPad_Pro_129_1st}, {"iPad6,7", H::iPad_Pro_129_1st},
      {"iPad6,4", H::iPad_Pro_97_1st}, {"iPad6,3", H::iPad_Pro_97_1st},
      {"iPad5,4", H::iPad_Air_2}, {"iPad5,3", H::iPad_Air_2},
      {"iPad5,2", H::iPad_mini_4}, {"iPad5,1", H::iPad_mini_4},
      {"iPad4,9", H::iPad_mini_3}, {"iPad4,8", H::iPad_mini_3}, {"iPad4,7", H::iPad_mini_3},
      {"iPad4,6", H::iPad_mini_2nd}, {"iPad4,5", H::iPad_mini_2nd}, {"iPad4,4", H::iPad_mini_2nd},
      {"iPad4,3", H::iPad_Air_1st}, {"iPad4,2", H::iPad_Air_1st}, {"iPad4,1", H::iPad_Air_1st},
      {"iPad3,6", H::iPad_4th}, {"iPad3,5", H::iPad_4th}, {"iPad3,4", H::iPad_4th},
      {"iPad3,3", H::iPad_3rd}, {"iPad3,2", H::iPad_3rd}, {"iPad3,1", H::iPad_3rd},
      {"iPad2,7", H::iPad_mini_1st}, {"iPad2,6", H::iPad_mini_1st}, {"iPad2,5", H::iPad_mini_1st},
      {"iPad2,4", H::iPad_2}, {"iPad2,3", H::iPad_2}, {"iPad2,2", H::iPad_2}, {"iPad2,1", H::iPad_2},
      {"iPad1,1", H::iPad_1st},
  };
  return t;
}

// Holds model texts, not identifiers, so one entry covers all variants of a model: iPhone_XS_Max
// answers for both "iPhone11,4" and "iPhone11,6".
const std::set<std::string>& notched() {
  using H = IosHardware;
  // The models with a Dynamic Island count as notched too.
  static const std::set<std::string> s = {
      H::iPhone_16_Pro_Max, H::iPhone_16_Pro, H::iPhone_16_Plus, H::iPhone_16,
      H::iPhone_15_Pro_Max, H::iPhone_15_Pro, H::iPhone_15_Plus, H::iPhone_15,
      H::iPhone_14_Pro_Max, H::iPhone_14_Pro, H::iPhone_14_Plus, H::iPhone_14,
      H::iPhone_13_Pro_Max, H::iPhone_13_Pro, H::iPhone_13_mini, H::iPhone_13,
      H::iPhone_12_Pro_Max, H::iPhone_12_Pro, H::iPhone_12_mini, H::iPhone_12,
      H::iPhone_11_Pro_Max, H::iPhone_11_Pro, H::iPhone_11,
      H::iPhone_XR, H::iPhone_XS_Max, H::iPhone_XS, H::iPhone_X,
  };
  return s;
}

// Each entry here is also in notched, and a new one must be added to both, or a model would report
// an island but no notch. Of the 14 family only the two Pro models belong here.
const std::set<std::string>& islands() {
  using H = IosHardware;
  static const std::set<std::string> s = {
      H::iPhone_16_Pro_Max, H::iPhone_16_Pro, H::iPhone_16_Plus, H::iPhone_16,
      H::iPhone_15_Pro_Max, H::iPhone_15_Pro, H::iPhone_15_Plus, H::iPhone_15,
      H::iPhone_14_Pro_Max, H::iPhone_14_Pro,
  };
  return s;
}

}  // namespace

// Matches the whole identifier, case included: "iPhone15,2" gives "iphone_14_pro", while
// "iphone15,2" or a text with a trailing blank gives Unknown.
const std::string& IosHardware::find(const std::string& identifier) {
  auto it = table().find(identifier);
  return it == table().end() ? Unknown : it->second;
}

// An identifier passed here in place of a model text gives false: "iPhone14,5" is not in the set,
// "iphone_13" is.
bool IosHardware::hasNotch(const std::string& modelText) { return notched().count(modelText) > 0; }

// Where this is true hasNotch is true as well, so a caller that treats the two differently has to
// ask this one first.
bool IosHardware::hasDynamicIsland(const std::string& modelText) { return islands().count(modelText) > 0; }

int IosHardware::identifierCount() { return static_cast<int>(table().size()); }

// Gathers the texts in a set so that a shared model counts once: the four rows of iPad_2 add 4 to
// identifierCount but 1 here. Unknown is no row's value and is not counted.
int IosHardware::modelCount() {
  std::set<std::string> models;
  for (const auto& [id, model] : table()) models.insert(model);
  return static_cast<int>(models.size());
}

}  // namespace tessel
