// Regular expressions for the tests, with <regex> kept out of the test files: that
// header alone costs seconds of compile time in every file that reads it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A match's groups: [0] the whole match, then each capture ("" when it took no part).
using Groups = std::vector<std::string>;

// An ECMAScript pattern, compiled once.
class TextPattern {
 public:
  explicit TextPattern(const std::string& pattern);
  ~TextPattern();
  TextPattern(const TextPattern&) = delete;
  TextPattern& operator=(const TextPattern&) = delete;

  // The groups when the whole text matches.
  std::optional<Groups> match(const std::string& text) const;
  bool matches(const std::string& text) const { return match(text).has_value(); }
  // The groups of the first match anywhere in the text.
  std::optional<Groups> search(const std::string& text) const;
  // The groups of every match, left to right, none overlapping.
  std::vector<Groups> searchAll(const std::string& text) const;

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

// The whole text matches the pattern.
bool matchesPattern(const std::string& text, const std::string& pattern);

}  // namespace testsupport
