// Base64 of the standard alphabet with "=" padding: how a save database file travels
// in the transfer's form fields.
#pragma once

#include <optional>
#include <string>

namespace savetransfer {

std::string base64Encode(const std::string& bytes);
// Strict: only the alphabet, whole groups of four, padding only at the end over bits
// that are 0. Line breaks are skipped. None for anything else.
std::optional<std::string> base64Decode(const std::string& text);

}  // namespace savetransfer
