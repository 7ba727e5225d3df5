// The text form of save values: each entry of the save map is one row holding the
// value as text and a type code telling how to read it back. Also the snapshot copies
// and the comparisons the flush uses to find what changed.
//
// Codes: "P" a scalar; "A" a plain array of scalars, each element followed by "\n";
// "AA" a plain array of arrays, each row's cells followed by "\t" and the row by "\n";
// "VI" "VS" "VB" "VN" "VUI" typed vectors written as "A", and "VV…" vectors of vectors
// written as "AA".
#pragma once

#include <optional>
#include <string>

#include "platform/value.h"

class SaveCodec {
 public:
  using Value = platform::Value;

  struct Encoded {
    std::string code;
    std::string text;
    // Why the value cannot be stored without changing it; empty when it can.
    std::string refusal;
    bool ok() const { return refusal.empty(); }
  };

  struct VectorClass {
    Value::VectorKind kind;
    bool nested;
  };

  static bool isArray(const Value& value);
  static std::string getVectorPrefix(const Value& vector);
  static std::optional<VectorClass> getVectorClass(const std::string& code);
  static bool isKnownCode(const std::string& code);

  // Code and text of any non-null value. Unset elements of an array (and NaN numbers
  // and the text "undefined") are written empty and replaced in the live value too.
  static Encoded encode(Value& value);
  static Encoded arrayTOcsv(Value& value);

  // The value of a stored row; none for a code this game never writes.
  static std::optional<Value> decode(const std::string& text, const std::string& code);
  static Value csvToArray(const std::string& text, const std::string& code);
  static Value csvToVector(const std::string& text, const std::string& code);

  // An independent copy for the snapshot (arrays deep, vectors of the same kind).
  static Value clone(const Value& value);

  // Arrays are equal when of the same kind and code, length and elements (the number
  // 3 and the text 3 differ here); arrToStr is the serialised form this compares.
  static bool arraysEqual(const Value& a, const Value& b);
  static std::string arrToStr(const Value& value);

  // Whether a non-null map value differs from its non-null snapshot value: scalars by
  // loose equality, arrays by arraysEqual, a scalar never equals an array.
  static bool changed(const Value& now, const Value& before);
};
