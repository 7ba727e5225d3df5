/*
 * Implements a script-like value whose type_ selects which member holds the content, with
 * conversions, comparisons and element access built on that. Arrays and vectors keep their
 * elements in a store behind a shared pointer, so copies of a Value see each other's changes until
 * clone makes a separate store. Text and numbers convert through parseNumber and numberToString,
 * which the other conversions and looseEquals rely on.
 */
#include "platform/value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {
// Lasting objects that at() and the const elements() can return by reference when there is nothing
// to refer to.
const Value kUndefined;
const std::vector<Value> kNoElements;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

Value Value::null() {
  Value v;
  v.type_ = Type::Null;
  return v;
}

Value Value::array(std::vector<Value> elements) {
  Value v;
  v.type_ = Type::Array;
  v.arr_ = std::make_shared<ArrayStore>();
  v.arr_->items = std::move(elements);
  return v;
}

Value Value::array(std::initializer_list<Value> elements) { return array(std::vector<Value>(elements)); }

Value Value::vector(VectorKind kind, std::vector<Value> elements, bool nested) {
  Value v;
  v.type_ = Type::Vector;
  v.arr_ = std::make_shared<ArrayStore>();
  v.arr_->items = std::move(elements);
  v.arr_->kind = kind;
  v.arr_->nested = nested;
  return v;
}

// Int is also the answer for a value without a store, so it does not prove that the value is a
// vector.
Value::VectorKind Value::vectorKind() const { return arr_ ? arr_->kind : VectorKind::Int; }
bool Value::isNestedVector() const { return type_ == Type::Vector && arr_ && arr_->nested; }

bool Value::toBool() const {
  switch (type_) {
    case Type::Undefined:
    case Type::Null: return false;
    case Type::Bool: return b_;
    case Type::Int: return i_ != 0;
    case Type::Number: return d_ != 0 && !std::isnan(d_);
    case Type::String: return !s_.empty();
    default: return true;
  }
}

double Value::toNumber() const {
  switch (type_) {
    case Type::Undefined: return std::numeric_limits<double>::quiet_NaN();
    case Type::Null: return 0;
    case Type::Bool: return b_ ? 1 : 0;
    case Type::Int: return static_cast<double>(i_);
    case Type::Number: return d_;
    case Type::String: return parseNumber(s_);
    // Arrays convert through their text: an empty one gives "" and so 0, [5] gives 5, and [1,2]
    // gives "1,2", which is NaN.
    default: return parseNumber(toString());
  }
}

std::string Value::toString() const {
  switch (type_) {
    case Type::Undefined: return "undefined";
    case Type::Null: return "null";
    case Type::Bool: return b_ ? "true" : "false";
    case Type::Int: return std::to_string(i_);
    case Type::Number: return numberToString(d_);
    case Type::String: return s_;
    default: {
      std::string out;
      const auto& items = arr_->items;
      for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ",";
        // Null and undefined elements leave an empty place but keep their comma, and inner arrays
        // are flattened: [1,[2,3],null] gives "1,2,3,".
        if (!items[i].isNullish()) out += items[i].toString();
      }
      return out;
    }
  }
}

long long Value::toInt() const {
  double d;
  switch (type_) {
    case Type::Undefined:
    case Type::Null: return 0;
    case Type::Bool: return b_ ? 1 : 0;
    case Type::Int: return i_;
    case Type::Number: d = d_; break;
    case Type::String: d = parseNumber(s_); break;
    default: return 0;
  }
  // A number no long long holds reads as 0, as an infinity does (a cast would be undefined).
  d = std::trunc(d);
  // The limit is 2 to the 63rd. The test is negated so that NaN, which fails both comparisons,
  // also gives 0; -3.7 has become -3 by now.
  if (!(d > -9.2233720368547758e18 && d < 9.2233720368547758e18)) return 0;
  return static_cast<long long>(d);
}

std::vector<Value>& Value::elements() {
  // Shared by all values without a store and emptied on each such call, so what is written here
  // never reaches the value itself.
  static std::vector<Value> scratch;
  if (!arr_) {
    scratch.clear();
    return scratch;
  }
  return arr_->items;
}

const std::vector<Value>& Value::elements() const { return arr_ ? arr_->items : kNoElements; }

size_t Value::length() const { return arr_ ? arr_->items.size() : 0; }

Value& Value::operator[](size_t index) {
  if (!arr_) {
    // Indexing a non-array turns it into an array, as assigning to an element would.
    *this = array();
  }
  // Even reading through this operator grows the array: index 5 on length 2 makes it 6 long, for
  // every Value sharing the store. at() reads without growing.
  if (index >= arr_->items.size()) arr_->items.resize(index + 1);
  return arr_->items[index];
}

const Value& Value::at(size_t index) const {
  if (!arr_ || index >= arr_->items.size()) return kUndefined;
  return arr_->items[index];
}

void Value::push(Value v) {
  if (!arr_) *this = array();
  arr_->items.push_back(std::move(v));
}

Value Value::clone() const {
  if (!arr_) return *this;
  Value copy = *this;
  // Copying the store takes kind and nested along but still shares inner arrays; the loop then
  // replaces each of those with its own clone.
  copy.arr_ = std::make_shared<ArrayStore>(*arr_);
  for (auto& item : copy.arr_->items) item = item.clone();
  return copy;
}

bool Value::sameArray(const Value& other) const { return arr_ && arr_ == other.arr_; }

bool Value::looseEquals(const Value& other) const {
  // The order of the tests matters: null and undefined equal only each other, so null is not equal
  // to 0, and arrays match by identity. Mixed types left over compare as numbers, so "1" equals 1
  // and true.
  if (isNullish() || other.isNullish()) return isNullish() && other.isNullish();
  if (isArrayKind() || other.isArrayKind()) return sameArray(other);
  if (type_ == Type::String && other.type_ == Type::String) return s_ == other.s_;
  if (type_ == Type::Bool && other.type_ == Type::Bool) return b_ == other.b_;
  double a = toNumber();
  double b = other.toNumber();
  if (std::isnan(a) || std::isnan(b)) return false;
  return a == b;
}

bool Value::operator==(const Value& other) const {
  bool aNum = isNumberType(), bNum = other.isNumberType();
  if (aNum && bNum) return numberValue() == other.numberValue();
  if (type_ != other.type_) return false;
  switch (type_) {
    case Type::Undefined:
    case Type::Null: return true;
    case Type::Bool: return b_ == other.b_;
    case Type::String: return s_ == other.s_;
    case Type::Array:
    case Type::Vector:
      // Unlike looseEquals, separate arrays with equal elements are equal here; a shared store
      // settles it without comparing them. Vectors must also agree in kind and nesting.
      if (arr_ == other.arr_) return true;
      if (type_ == Type::Vector && (arr_->kind != other.arr_->kind || arr_->nested != other.arr_->nested)) return false;
      return arr_->items == other.arr_->items;
    default: return false;
  }
}

std::string Value::numberToString(double d) {
  if (std::isnan(d)) return "NaN";
  if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
  // Catches negative zero too, which the "%.0f" below would print as "-0".
  if (d == 0) return "0";
  if (std::trunc(d) == d && std::fabs(d) < 1e21) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", d);
    return buf;
  }
  char buf[40];
  // Takes the fewest digits that read back as the same double: 0.1 needs one, 0.1 + 0.2 needs all
  // 17, which is enough for any double.
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, d);
    if (std::strtod(buf, nullptr) == d) break;
  }
  return buf;
}

double Value::parseNumber(const std::string& text) {
  size_t start = 0, end = text.size();
  while (start < end && isBlank(text[start])) ++start;
  while (end > start && isBlank(text[end - 1])) --end;
  if (start == end) return 0;
  std::string body = text.substr(start, end - start);
  const char* s = body.c_str();
  char* stop = nullptr;
  // "0x1F" gives 31. A bare "0x" or a signed "-0x1F" skips this branch and ends as NaN at the
  // character check, because of the x.
  if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
    errno = 0;
    unsigned long long v = std::strtoull(s + 2, &stop, 16);
    if (*stop != '\0' || stop == s + 2) return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(v);
  }
  if (body == "Infinity" || body == "+Infinity") return std::numeric_limits<double>::infinity();
  if (body == "-Infinity") return -std::numeric_limits<double>::infinity();
  // strtod accepts "inf", "nan" and hex floats, which the original runtime does not.
  for (char c : body) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
      return std::numeric_limits<double>::quiet_NaN();
    }
  }
  double v = std::strtod(s, &stop);
  // The whole text must be used up: "1-2" passes the character check, but strtod stops at the
  // minus, so it is NaN.
  if (stop == s || *stop != '\0') return std::numeric_limits<double>::quiet_NaN();
  return v;
}

}  // namespace platform
