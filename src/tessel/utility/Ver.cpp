/*
 * Cuts each version text at its dots into three numbers and compares them from the left, the first
 * difference deciding. Comparing numbers puts "1.10" above "1.9", and missing pieces count as 0,
 * so "1.2" equals "1.2.0".
 */
#include "tessel/utility/Ver.h"

#include <array>
#include <cctype>

namespace tessel {

namespace {

// The whole number at the start of a piece (optional sign, digits); 0 when there is none.
long long leadingNumber(const std::string& piece) {
  size_t i = 0;
  bool negative = false;
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
  long long v = 0;
  bool any = false;
  while (i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i]))) {
    // The value stops growing once it reaches 10^12, so a long run of digits cannot overflow; the
    // remaining digits are still read past.
    if (v < 1000000000000LL) v = v * 10 + (piece[i] - '0');
    any = true;
    ++i;
  }
  return any ? (negative ? -v : v) : 0;
}

std::array<long long, 3> parts(const std::string& ver) {
  std::array<long long, 3> out{0, 0, 0};
  size_t from = 0;
  for (int k = 0; k < 3 && from <= ver.size(); ++k) {
    size_t dot = ver.find('.', from);
    out[k] = leadingNumber(ver.substr(from, dot == std::string::npos ? std::string::npos : dot - from));
    if (dot == std::string::npos) break;
    from = dot + 1;
  }
  return out;
}

}  // namespace

int Ver::compare(const std::string& ver1, const std::string& ver2) {
  auto a = parts(ver1), b = parts(ver2);
  for (int k = 0; k < 3; ++k) {
    if (a[k] > b[k]) return 1;
    if (a[k] < b[k]) return -1;
  }
  return 0;
}

}  // namespace tessel
