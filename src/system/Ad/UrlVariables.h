// Replies of the maker's server in the HTML-form encoding: name=value pairs joined
// by "&", with percent escapes and "+" for a blank.
#pragma once

#include <map>
#include <optional>
#include <string>

// The pairs, or none when a piece is not a name=value pair. Empty pieces are skipped;
// a later pair of the same name wins.
std::optional<std::map<std::string, std::string>> decodeUrlVariables(const std::string& text);
std::string decodeUrlComponent(const std::string& text);
