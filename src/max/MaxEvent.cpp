/*
 * Turns a status event of the native side or of the substitute into a typed event. fromLevel
 * tidies the level text, cuts it at the commas and sorts the pieces into nine fields by their key;
 * the constructor only stores them. Revenue stays text until revenue() parses it, so the original
 * wording remains readable.
 */
#include "max/MaxEvent.h"

#include <array>
#include <regex>
#include <utility>

#include "platform/value.h"

MaxEvent::MaxEvent(std::string type, std::string adUnitID, std::string adNetworkName, std::string placement,
                   std::string creativeId, std::string dspName, std::string adFormat, std::string revenue,
                   std::string errorCode, std::string errorMessage)
    : platform::Event(std::move(type)),
      adUnitID_(std::move(adUnitID)),
      adNetworkName_(std::move(adNetworkName)),
      placement_(std::move(placement)),
      creativeId_(std::move(creativeId)),
      dspName_(std::move(dspName)),
      adFormat_(std::move(adFormat)),
      revenue_(std::move(revenue)),
      errorCode_(std::move(errorCode)),
      errorMessage_(std::move(errorMessage)) {}

double MaxEvent::revenue() const { return platform::Value::parseNumber(revenue_); }

// The native side joins "Key:value" pieces with commas; a value therefore ends at its
// first comma, and blanks beside a comma are not part of it.
MaxEvent MaxEvent::fromLevel(const std::string& code, const std::string& level) {
  static const std::regex kCommaWithBlanks(R"(\s*,\s*)");
  static const std::regex kCommaRuns(",+");
  std::string text = std::regex_replace(level, kCommaWithBlanks, ",");
  // One comma at either end would only yield an empty piece. Any empty piece that remains holds no
  // key and is skipped below.
  if (!text.empty() && text.front() == ',') text.erase(0, 1);
  if (!text.empty() && text.back() == ',') text.pop_back();

  static const std::array<std::string, 9> kKeys = {"AdUnitID:", "AdNetworkName:", "Placement:",
                                                   "CreativeId:", "DspName:", "AdFormat:",
                                                   "Revenue:", "ErrorCode:", "ErrorMessage:"};
  std::array<std::string, 9> values;
  std::sregex_token_iterator it(text.begin(), text.end(), kCommaRuns, -1), end;
  std::vector<std::string> pieces(it, end);
  if (pieces.empty()) pieces.push_back("");
  for (const std::string& piece : pieces) {
    for (size_t k = 0; k < kKeys.size(); ++k) {
      // The key is cut out wherever it stands in the piece, so "AdUnitID:abc" gives "abc". A piece
      // without a key is dropped: "ErrorMessage:no fill, retry" leaves "no fill". A repeated key
      // keeps its last value, and a missing one leaves its field empty.
      const size_t at = piece.find(kKeys[k]);
      if (at == std::string::npos) continue;
      values[k] = piece.substr(0, at) + piece.substr(at + kKeys[k].size());
    }
  }
  return MaxEvent(code, values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7],
                  values[8]);
}
