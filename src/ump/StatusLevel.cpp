/*
 * Parses the details of a failure event and makes a replacement error when they cannot be read.
 */
#include "ump/StatusLevel.h"

#include <nlohmann/json.hpp>

#include "ump/Log.h"

std::optional<UMPStatusLevel> UMPStatusLevel::parse(const std::string& level) {
  // The false turns exceptions off, so malformed text comes back as a discarded value.
  const nlohmann::json json = nlohmann::json::parse(level, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  UMPStatusLevel out;
  // A missing code, or one in quotes such as "3", leaves errorCode at -1.
  if (auto it = json.find("error_code"); it != json.end() && it->is_number_integer()) out.errorCode = it->get<int>();
  // A message that is not text is kept as its JSON text.
  if (auto it = json.find("message"); it != json.end()) out.message = it->is_string() ? it->get<std::string>() : it->dump();
  return out;
}

FormError UMPStatusLevel::unreadable(const std::string& code, const std::string& level) {
  Log::w("onStatusEventHandler() @ Unreadable error details. EventCode: " + code + ", Level: " + level);
  return FormError::own("Unreadable error details: " + level);
}
