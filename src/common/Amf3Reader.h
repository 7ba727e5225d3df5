// Reads values in the AMF 3 object encoding, one after another. Damaged or
// unsupported input (XML, typed vectors, dictionaries, externalizable objects, a value
// that contains itself, lengths past the end, nesting deeper than MAX_DEPTH) ends the
// read with a reason instead of a value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/Amf3Value.h"

class Amf3Reader {
 public:
  static constexpr int MAX_DEPTH = 256;

  explicit Amf3Reader(const Amf3Value::Bytes& bytes) : data_(bytes.data()), size_(bytes.size()) {}
  Amf3Reader(const std::uint8_t* data, size_t size) : data_(data), size_(size) {}

  // The next value, each with reference tables of its own; nothing when the input is
  // damaged (see error()).
  std::optional<Amf3Value> readObject();
  bool atEnd() const { return pos_ >= size_; }
  size_t position() const { return pos_; }
  const std::string& error() const { return error_; }

  // The first value of a buffer.
  static std::optional<Amf3Value> decode(const Amf3Value::Bytes& bytes, std::string* error = nullptr);

 private:
  struct Traits {
    std::string className;
    bool dynamic = false;
    std::vector<std::string> sealed;
  };

  Amf3Value readValue(int depth);
  std::uint8_t readByte();
  std::uint32_t readU29();
  double readDouble();
  std::string readText();
  void need(size_t count) const;
  Amf3Value reference(std::uint32_t index) const;
  size_t addObject(const Amf3Value& value);
  Amf3Value readArray(std::uint32_t header, int depth);
  Amf3Value readObjectBody(std::uint32_t header, int depth);

  const std::uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  std::string error_;
  std::vector<std::string> texts_;
  std::vector<Amf3Value> objects_;
  std::vector<bool> complete_;  // false while an array or object is still being read
  std::vector<Traits> traits_;
};
