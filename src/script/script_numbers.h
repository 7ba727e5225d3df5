// Whole numbers as script lines write them: decimal digits, a '-' in front, nothing
// else (no blank, no '+', no exponent), and within the range the line allows.
#pragma once

#include <string>

namespace script {

bool wholeNumber(const std::string& text, long min, long max, long* out = nullptr);
bool wholeNumber(const std::string& text, int min, int max, int& out);

}  // namespace script
