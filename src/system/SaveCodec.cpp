/*
 * Turns save values into a text with a type code and back, and compares values with their
 * snapshots. encode hands arrays to arrayTOcsv, which picks the code and writes through appendRow
 * or appendCell; decode follows the code through splitLines, and splitCells for nested arrays, to
 * plainPiece or vectorPiece. Line feeds and tabs are separators without any escape, so array texts
 * that contain them are refused. Encoding can change the value it is given, because holes are
 * filled in place.
 */
#include "system/SaveCodec.h"

#include <cmath>
#include <vector>

namespace {

using platform::Value;
using Kind = Value::VectorKind;

// What the elements of an encoded array are: plain array elements, or a vector's kind.
struct ElementRule {
  // kind counts only when plain is false.
  bool plain = true;
  Kind kind = Kind::Int;
};

// These letters are part of the stored type codes and getVectorClass matches against them, so
// changing one would leave existing rows undecodable.
const char* kindCode(Kind kind) {
  switch (kind) {
    case Kind::Int: return "I";
    case Kind::UInt: return "UI";
    case Kind::String: return "S";
    case Kind::Bool: return "B";
    case Kind::Number: return "N";
  }
  return "I";
}

// The "hole" of the live value is filled with what the element kind makes of an empty text.
Value emptyOfRule(const ElementRule& rule) {
  if (rule.plain) return Value("");
  switch (rule.kind) {
    case Kind::Int:
    case Kind::UInt:
    case Kind::Number: return Value(0);
    case Kind::Bool: return Value(false);
    case Kind::String: return Value("");
  }
  return Value("");
}

// Null is not a hole: scalarText writes it as the word null.
bool isHole(const Value& v) {
  if (v.isUndefined()) return true;
  if (v.type() == Value::Type::Number && std::isnan(v.numberValue())) return true;
  return v.isString() && v.stringValue() == "undefined";
}

std::string scalarText(const Value& v) {
  switch (v.type()) {
    case Value::Type::Null: return "null";
    case Value::Type::Bool: return v.boolValue() ? "true" : "false";
    case Value::Type::Int: return std::to_string(v.intValue());
    case Value::Type::Number: return Value::numberToString(v.numberValue());
    case Value::Type::String: return v.stringValue();
    default: return "";
  }
}

// Appends the text of one element or cell, or says why it cannot be written.
// endsRow: the separator after it is "\n", so a trailing CR would merge with it.
bool appendCell(Value& cell, const ElementRule& rule, bool endsRow, std::string& out, std::string& refusal) {
  // Filling the live cell as well keeps it in step with what a later decode gives: a NaN in a
  // Number vector becomes 0 in memory and "0" in the text.
  if (isHole(cell)) cell = emptyOfRule(rule);
  if (SaveCodec::isArray(cell)) {
    refusal = "an array nested three levels deep cannot be stored";
    return false;
  }
  std::string text = scalarText(cell);
  if (cell.isString()) {
    if (text.find('\n') != std::string::npos || text.find('\t') != std::string::npos) {
      refusal = "a text inside an array holds a line feed or a tab";
      return false;
    }
    // "ab" with a trailing CR would be followed by the separator LF, and splitLines would drop the
    // CR as half of a CRLF pair. Cells of a nested row are followed by a tab, so they do not need
    // this test.
    if (endsRow && !text.empty() && text.back() == '\r') {
      refusal = "a text inside an array ends with a carriage return";
      return false;
    }
  }
  out += text;
  return true;
}

// A row of an array of arrays: the cells of an inner array, or nothing for an element
// that holds no value (it reads back as an empty row, as row 0 of a list by slot does).
bool appendRow(Value& element, const ElementRule& rule, std::string& out, std::string& refusal) {
  if (SaveCodec::isArray(element)) {
    for (Value& cell : element.elements()) {
      if (!appendCell(cell, rule, false, out, refusal)) return false;
      // The tab follows the last cell too: 1 and 2 become "1", tab, "2", tab. A row with one empty
      // cell is thus a lone tab and stays distinct from a row without cells, which is blank.
      out += '\t';
    }
    out += '\n';
    return true;
  }
  if (rule.plain && isHole(element)) element = Value("");
  bool empty = element.isNullish() || (element.isString() && element.stringValue().empty());
  if (!empty) {
    refusal = "a scalar beside the lists of a list of lists cannot be stored";
    return false;
  }
  // The word null contains no tab, so splitCells reads this line back as a row without cells, the
  // same as a blank line.
  out += element.isNull() ? "null" : "";
  out += '\n';
  return true;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::string body;
  body.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A CRLF counts as one LF, so text whose line ends were converted still splits into the same
    // rows; a CR elsewhere stays part of its piece.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    body += text[i];
  }
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\n') {
      pieces.push_back(body.substr(start, i - start));
      start = i + 1;
    }
  }
  // The piece after the final separator is empty in a well-formed row; a row cut
  // short keeps its last piece rather than losing it.
  if (start < body.size()) pieces.push_back(body.substr(start));
  return pieces;
}

// Cells of one row; a line without a tab is a row without cells.
std::vector<std::string> splitCells(const std::string& line) {
  std::vector<std::string> cells;
  if (line.find('\t') == std::string::npos) return cells;
  size_t start = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\t') {
      cells.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  if (start < line.size()) cells.push_back(line.substr(start));
  return cells;
}

// Only the words true and false get a type back. The codes P, A and AA do not record one, so a
// stored number 12 returns as the text "12".
Value plainPiece(const std::string& piece) {
  if (piece == "true") return Value(true);
  if (piece == "false") return Value(false);
  return Value(piece);
}

// Whole numbers wrap into 32 bits as the typed vectors of the original runtime do.
long long wrap32(double d, bool isSigned) {
  if (!std::isfinite(d)) return 0;
  // fmod keeps the sign of its input, so a negative remainder is shifted up by 2^32 first. For
  // example -1 becomes 4294967295, which is the unsigned result; the signed case then takes 2^32
  // off again and returns -1. A signed 2147483648 becomes -2147483648.
  double m = std::fmod(std::trunc(d), 4294967296.0);
  if (m < 0) m += 4294967296.0;
  if (isSigned && m >= 2147483648.0) m -= 4294967296.0;
  return static_cast<long long>(m);
}

Value vectorPiece(const std::string& piece, Kind kind) {
  switch (kind) {
    case Kind::String:
      // A null element was written as the word null, and this turns it back into a null.
      if (piece == "null" || piece == "undefined") return Value::null();
      return Value(piece);
    case Kind::Bool:
      // Whatever is not one of these four forms counts as true, including "0".
      return Value(!(piece == "false" || piece == "null" || piece == "undefined" || piece.empty()));
    case Kind::Int: return Value(wrap32(Value::parseNumber(piece), true));
    case Kind::UInt: return Value(wrap32(Value::parseNumber(piece), false));
    case Kind::Number: return Value(Value::parseNumber(piece));
  }
  return Value(piece);
}

bool scalarsEqual(const Value& a, const Value& b) {
  if (a.isNumberType() && b.isNumberType()) {
    double x = a.numberValue(), y = b.numberValue();
    if (std::isnan(x) && std::isnan(y)) return true;  // the serialised forms match
    return x == y;
  }
  return a == b;
}

// Escaping keeps one text with a quote and a comma in it from looking like two elements in the
// output of arrToStr.
void appendQuoted(const std::string& s, std::string& out) {
  out += '"';
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    if (c == '\t') {
      out += "\\t";
      continue;
    }
    out += c;
  }
  out += '"';
}

}  // namespace

bool SaveCodec::isArray(const Value& value) { return value.isArrayKind(); }

std::string SaveCodec::getVectorPrefix(const Value& vector) {
  return std::string(vector.isNestedVector() ? "VV" : "V") + kindCode(vector.vectorKind());
}

std::optional<SaveCodec::VectorClass> SaveCodec::getVectorClass(const std::string& code) {
  static const Kind kinds[] = {Kind::Int, Kind::UInt, Kind::String, Kind::Bool, Kind::Number};
  // The flat and nested code of each kind are tried in turn, so "VUI" gives a flat UInt vector and
  // "VVUI" a nested one; P, A and AA match nothing here.
  for (Kind kind : kinds) {
    if (code == std::string("V") + kindCode(kind)) return VectorClass{kind, false};
    if (code == std::string("VV") + kindCode(kind)) return VectorClass{kind, true};
  }
  return std::nullopt;
}

bool SaveCodec::isKnownCode(const std::string& code) {
  return code == "P" || code == "A" || code == "AA" || getVectorClass(code).has_value();
}

SaveCodec::Encoded SaveCodec::encode(Value& value) {
  if (isArray(value)) return arrayTOcsv(value);
  Encoded out;
  // A scalar is never refused: its text fills the whole row and is not split on reading, so line
  // feeds and tabs may stay in it.
  out.code = "P";
  out.text = scalarText(value);
  return out;
}

SaveCodec::Encoded SaveCodec::arrayTOcsv(Value& value) {
  Encoded out;
  ElementRule rule;
  bool rows = false;
  // A vector states its own nesting, so an empty nested vector keeps its VV code.
  if (value.isVector()) {
    out.code = getVectorPrefix(value);
    rule.plain = false;
    rule.kind = value.vectorKind();
    rows = value.isNestedVector();
  } else {
    // A plain array is nested as soon as one element is an array, so an empty one gets "A". In a
    // mixed list the elements that are not arrays must be empty, or appendRow refuses them.
    for (const Value& element : value.elements()) rows = rows || isArray(element);
    out.code = rows ? "AA" : "A";
  }
  for (Value& element : value.elements()) {
    bool written = rows ? appendRow(element, rule, out.text, out.refusal)
                        : appendCell(element, rule, true, out.text, out.refusal);
    if (!written) {
      // A refusal leaves no half-written text behind, but the code stays set, so callers have to
      // test ok(). Holes filled before the refusal stay filled.
      out.text.clear();
      return out;
    }
    if (!rows) out.text += '\n';
  }
  return out;
}

std::optional<platform::Value> SaveCodec::decode(const std::string& text, const std::string& code) {
  if (code == "P") return plainPiece(text);
  if (code == "A" || code == "AA") return csvToArray(text, code);
  if (getVectorClass(code)) return csvToVector(text, code);
  return std::nullopt;
}

platform::Value SaveCodec::csvToArray(const std::string& text, const std::string& code) {
  Value out = Value::array();
  for (const std::string& line : splitLines(text)) {
    if (code != "AA") {
      out.push(plainPiece(line));
      continue;
    }
    Value row = Value::array();
    for (const std::string& cell : splitCells(line)) row.push(plainPiece(cell));
    out.push(row);
  }
  return out;
}

platform::Value SaveCodec::csvToVector(const std::string& text, const std::string& code) {
  auto vectorClass = getVectorClass(code);
  // decode has already tested the code; a direct call with an unknown one gets an empty plain
  // array.
  if (!vectorClass) return Value::array();
  Kind kind = vectorClass->kind;
  Value out = Value::vector(kind, {}, vectorClass->nested);
  for (const std::string& line : splitLines(text)) {
    if (!vectorClass->nested) {
      out.push(vectorPiece(line, kind));
      continue;
    }
    // The inner vector has the same element kind but is itself flat, as there are only two levels.
    Value inner = Value::vector(kind);
    for (const std::string& cell : splitCells(line)) inner.push(vectorPiece(cell, kind));
    out.push(inner);
  }
  return out;
}

platform::Value SaveCodec::clone(const Value& value) { return value.clone(); }

bool SaveCodec::arraysEqual(const Value& a, const Value& b) {
  // A plain array and a vector differ here even when their elements are the same.
  if (!isArray(a) || !isArray(b) || a.type() != b.type()) return false;
  if (a.isVector() && (a.vectorKind() != b.vectorKind() || a.isNestedVector() != b.isNestedVector())) return false;
  const auto& x = a.elements();
  const auto& y = b.elements();
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i) {
    // One array against a scalar also goes into the recursion, where the first test returns false.
    if (isArray(x[i]) || isArray(y[i])) {
      if (!arraysEqual(x[i], y[i])) return false;
    } else if (!scalarsEqual(x[i], y[i])) {
      return false;
    }
  }
  return true;
}

std::string SaveCodec::arrToStr(const Value& value) {
  if (!isArray(value)) {
    if (value.isString()) {
      std::string out;
      appendQuoted(value.stringValue(), out);
      return out;
    }
    // undefined needs its own word, because scalarText would give an empty text for it.
    return value.isUndefined() ? "undefined" : scalarText(value);
  }
  // The prefix keeps typed and plain arrays apart: an Int vector of 1 and 2 gives VI[1,2], a plain
  // array [1,2].
  std::string out = value.isVector() ? getVectorPrefix(value) : "";
  out += '[';
  bool first = true;
  for (const Value& element : value.elements()) {
    if (!first) out += ',';
    first = false;
    out += arrToStr(element);
  }
  out += ']';
  return out;
}

bool SaveCodec::changed(const Value& now, const Value& before) {
  bool nowArray = isArray(now), beforeArray = isArray(before);
  if (nowArray != beforeArray) return true;
  if (nowArray) return !arraysEqual(now, before);
  // Loose comparison matters because a number stored under P is read back as text, and that
  // difference of type alone should not count as a change.
  return !now.looseEquals(before);
}
