/*
 * Keeps std::regex behind a pointer to a type that is complete only in this source. Lookups run
 * that one compiled expression over the caller's text and copy the matched parts into strings
 * before returning, so a result stays valid after the text is gone.
 */
#include "support/text_pattern.h"

#include <regex>

namespace testsupport {

struct TextPattern::Compiled {
  std::regex regex;
};

namespace {

Groups groupsOf(const std::smatch& m) {
  Groups groups;
  for (const auto& part : m) groups.push_back(part.str());
  return groups;
}

}  // namespace

TextPattern::TextPattern(const std::string& pattern) : compiled_(new Compiled{std::regex(pattern)}) {}
// Defined here, not in the header, because unique_ptr can delete Compiled only where that type is
// complete.
TextPattern::~TextPattern() = default;

std::optional<Groups> TextPattern::match(const std::string& text) const {
  std::smatch m;
  if (!std::regex_match(text, m, compiled_->regex)) return std::nullopt;
  return groupsOf(m);
}

std::optional<Groups> TextPattern::search(const std::string& text) const {
  std::smatch m;
  if (!std::regex_search(text, m, compiled_->regex)) return std::nullopt;
  return groupsOf(m);
}

std::vector<Groups> TextPattern::searchAll(const std::string& text) const {
  std::vector<Groups> all;
  for (std::sregex_iterator it(text.begin(), text.end(), compiled_->regex), end; it != end; ++it)
    all.push_back(groupsOf(*it));
  return all;
}

bool matchesPattern(const std::string& text, const std::string& pattern) { return TextPattern(pattern).matches(text); }

}  // namespace testsupport
