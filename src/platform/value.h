// A dynamic value, standing in for the loosely typed values the game keeps in its
// save map and passes around: undefined, null, Booleans, integers, reals, texts,
// plain arrays and typed vectors.
//
// Scalars have value semantics. Arrays and vectors have reference semantics, as in
// the original runtime: copying a Value that holds an array shares the array, so a
// part that reads an array from the save map and changes it in place changes the
// map's array. Use clone() for an independent copy.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Value {
 public:
  enum class Type { Undefined, Null, Bool, Int, Number, String, Array, Vector };
  // Element kind of a typed vector.
  enum class VectorKind { Int, UInt, String, Bool, Number };

  Value() = default;  // undefined (also an unset array element, a "hole")
  Value(bool b) : type_(Type::Bool), b_(b) {}
  Value(int i) : type_(Type::Int), i_(i) {}
  Value(unsigned int i) : type_(Type::Int), i_(i) {}
  Value(long i) : type_(Type::Int), i_(i) {}
  Value(long long i) : type_(Type::Int), i_(i) {}
  Value(double d) : type_(Type::Number), d_(d) {}
  Value(const char* s) : type_(Type::String), s_(s) {}
  Value(std::string s) : type_(Type::String), s_(std::move(s)) {}

  static Value null();
  static Value undefined() { return Value(); }
  static Value array(std::vector<Value> elements = {});
  static Value array(std::initializer_list<Value> elements);
  // A typed vector; with nested true its elements are vectors of the kind (or null).
  static Value vector(VectorKind kind, std::vector<Value> elements = {}, bool nested = false);

  Type type() const { return type_; }
  bool isUndefined() const { return type_ == Type::Undefined; }
  bool isNull() const { return type_ == Type::Null; }
  // Null or undefined: "holds no value".
  bool isNullish() const { return type_ == Type::Null || type_ == Type::Undefined; }
  bool isBool() const { return type_ == Type::Bool; }
  bool isInt() const { return type_ == Type::Int; }
  bool isNumberType() const { return type_ == Type::Int || type_ == Type::Number; }
  bool isString() const { return type_ == Type::String; }
  bool isArray() const { return type_ == Type::Array; }
  bool isVector() const { return type_ == Type::Vector; }
  // Plain array or typed vector.
  bool isArrayKind() const { return type_ == Type::Array || type_ == Type::Vector; }

  VectorKind vectorKind() const;
  bool isNestedVector() const;

  // Conversions with the original runtime's rules.
  bool toBool() const;          // truthiness
  double toNumber() const;      // texts parsed as numbers; "" gives 0, junk NaN
  std::string toString() const; // numbers in shortest decimal form; arrays joined by ","
  // The integer reading of a save value: numbers truncated toward zero, texts read as a
  // number first, missing/null/empty/non-numeric gives 0, true 1 and false 0.
  long long toInt() const;

  // Direct access; the caller knows the type.
  bool boolValue() const { return b_; }
  long long intValue() const { return i_; }
  double numberValue() const { return type_ == Type::Int ? static_cast<double>(i_) : d_; }
  const std::string& stringValue() const { return s_; }

  // Elements of an array or vector (shared storage). Empty for other values.
  std::vector<Value>& elements();
  const std::vector<Value>& elements() const;
  size_t length() const;
  // Element access; writing past the end of an array grows it with holes.
  Value& operator[](size_t index);
  const Value& at(size_t index) const;  // undefined when out of range
  void push(Value v);

  // An independent deep copy (arrays and vectors copied, nested ones too).
  Value clone() const;
  // True when both share the same array storage (reference identity).
  bool sameArray(const Value& other) const;

  // Loose equality of the save encoding: "3" == 3, true == 1, "" == 0, null == null only,
  // NaN equals nothing. Arrays compare by reference here; see the save codec for deep compare.
  bool looseEquals(const Value& other) const;
  // Strict deep equality: same type and value, arrays element by element.
  bool operator==(const Value& other) const;
  bool operator!=(const Value& other) const { return !(*this == other); }

  // Shortest decimal text of a number, as the original runtime prints it.
  static std::string numberToString(double d);
  // Text read as a number: blank gives 0, junk gives NaN; accepts "0x" hex.
  static double parseNumber(const std::string& text);

 private:
  struct ArrayStore {
    std::vector<Value> items;
    VectorKind kind = VectorKind::Int;
    bool nested = false;
  };

  Type type_ = Type::Undefined;
  bool b_ = false;
  long long i_ = 0;
  double d_ = 0;
  std::string s_;
  std::shared_ptr<ArrayStore> arr_;
};

}  // namespace platform
