// Writes values in the AMF 3 object encoding. Each writeObject starts its own
// reference tables, so objects written one after another can be read back one by one.
// Texts, traits and shared byte arrays, arrays and objects after their first
// appearance are written as references.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "common/Amf3Value.h"

class Amf3Writer {
 public:
  // Appends one value to the output.
  void writeObject(const Amf3Value& value);
  const Amf3Value::Bytes& bytes() const { return out_; }

  // The encoding of one value on its own.
  static Amf3Value::Bytes encode(const Amf3Value& value);

 private:
  void writeValue(const Amf3Value& value);
  void writeU29(std::uint32_t n);
  void writeDouble(double d);
  void writeText(const std::string& text);  // without a marker
  void writeArray(const Amf3Value& value);
  void writeObjectBody(const Amf3Value& value);
  // Writes a reference and returns true when the storage was written before.
  bool writeReference(const Amf3Value& value);

  Amf3Value::Bytes out_;
  std::map<std::string, std::uint32_t> texts_;
  std::map<const void*, std::uint32_t> objects_;
  std::uint32_t nextObject_ = 0;
  std::map<std::string, std::uint32_t> traits_;
};
