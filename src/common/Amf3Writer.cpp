/*
 * Encodes a value by walking it depth first and appending bytes to one output buffer. writeValue
 * puts down the type marker and hands the rest to the helper for that type; arrays and objects
 * call writeValue again for their contents. Three tables number the texts, the traits and the
 * dates, byte arrays, arrays and objects in the order they are written, and a reader rebuilds the
 * same numbers by counting. Any change to the order of writing or counting therefore makes later
 * references point to the wrong entry.
 */
#include "common/Amf3Writer.h"

#include <cstring>

#include "common/Amf3Markers.h"
#include "tessel/core/Log.h"

namespace {

// Two objects share traits when class name, dynamic flag and sealed names in order all agree. The
// zero byte before each name keeps the lists "ab" and "a", "b" apart.
std::string traitsKey(const Amf3Value::ObjectData& data) {
  std::string key = data.className;
  key += data.dynamic ? "\x01" : "\x02";
  for (size_t i = 0; i < data.sealedCount; ++i) {
    key += '\0';
    key += data.members[i].first;
  }
  return key;
}

}  // namespace

Amf3Value::Bytes Amf3Writer::encode(const Amf3Value& value) {
  Amf3Writer writer;
  writer.writeObject(value);
  return writer.bytes();
}

void Amf3Writer::writeObject(const Amf3Value& value) {
  // The tables start empty but the output stays, so a second call appends a value that refers to
  // nothing in the first.
  texts_.clear();
  objects_.clear();
  traits_.clear();
  nextObject_ = 0;
  writeValue(value);
}

void Amf3Writer::writeU29(std::uint32_t n) {
  // The mask keeps the low 29 bits, which gives negative numbers their two's complement form: -1
  // becomes 0x1FFFFFFF and is written as FF FF FF FF.
  n &= amf3::U29_MAX;
  if (n < 0x80) {
    out_.push_back(static_cast<std::uint8_t>(n));
  } else if (n < 0x4000) {
    // Seven bits go into each byte, highest first, and the top bit says that another byte follows.
    // 300 becomes 82 2C, since 300 is 2 * 128 + 44.
    out_.push_back(static_cast<std::uint8_t>(((n >> 7) & 0x7f) | 0x80));
    out_.push_back(static_cast<std::uint8_t>(n & 0x7f));
  } else if (n < 0x200000) {
    out_.push_back(static_cast<std::uint8_t>(((n >> 14) & 0x7f) | 0x80));
    out_.push_back(static_cast<std::uint8_t>(((n >> 7) & 0x7f) | 0x80));
    out_.push_back(static_cast<std::uint8_t>(n & 0x7f));
  } else {
    // A fourth byte carries a full eight bits and no continue flag, hence the shifts by 22, 15 and
    // 8 instead of multiples of seven.
    out_.push_back(static_cast<std::uint8_t>(((n >> 22) & 0x7f) | 0x80));
    out_.push_back(static_cast<std::uint8_t>(((n >> 15) & 0x7f) | 0x80));
    out_.push_back(static_cast<std::uint8_t>(((n >> 8) & 0x7f) | 0x80));
    out_.push_back(static_cast<std::uint8_t>(n & 0xff));
  }
}

void Amf3Writer::writeDouble(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  // The highest byte goes first whatever the machine's own byte order is: 1.0 gives 3F F0 and six
  // zero bytes.
  for (int shift = 56; shift >= 0; shift -= 8) out_.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void Amf3Writer::writeText(const std::string& text) {
  // The empty text is never a reference and never enters the table.
  if (text.empty()) {
    writeU29(1);
    return;
  }
  if (auto it = texts_.find(text); it != texts_.end()) {
    // A clear low bit marks a reference, so table entry 3 is written as 6.
    writeU29(it->second << 1);
    return;
  }
  // The size is read before the entry goes in, so the first text gets number 0. Names, class names
  // and string values share this table.
  texts_.emplace(text, static_cast<std::uint32_t>(texts_.size()));
  // A set low bit marks a text written in full, with its length in bytes above it: 3 bytes give 7.
  writeU29(static_cast<std::uint32_t>(text.size() << 1) | 1);
  out_.insert(out_.end(), text.begin(), text.end());
}

// Called after the marker and before the contents. On false the value already has its number, so a
// parent is numbered before its children and a child can refer back to it.
bool Amf3Writer::writeReference(const Amf3Value& value) {
  const void* id = value.identity();
  // A date has no identity, so it is written in full each time, but it still uses up a number
  // below.
  if (id) {
    if (auto it = objects_.find(id); it != objects_.end()) {
      writeU29(it->second << 1);
      return true;
    }
    objects_.emplace(id, nextObject_);
  }
  // Every inline date, array, object and byte array takes a place in the reader's table.
  ++nextObject_;
  return false;
}

void Amf3Writer::writeValue(const Amf3Value& value) {
  using Type = Amf3Value::Type;
  switch (value.type()) {
    case Type::Undefined: out_.push_back(amf3::UNDEFINED); return;
    case Type::Null: out_.push_back(amf3::NULL_VALUE); return;
    case Type::Bool: out_.push_back(value.boolValue() ? amf3::TRUE_VALUE : amf3::FALSE_VALUE); return;
    case Type::Int:
      // A whole number outside the signed 29-bit range is written as a double, and so reads back
      // as a real.
      if (value.intValue() >= amf3::INT_MIN_29 && value.intValue() <= amf3::INT_MAX_29) {
        out_.push_back(amf3::INTEGER);
        writeU29(static_cast<std::uint32_t>(value.intValue()));
      } else {
        out_.push_back(amf3::DOUBLE);
        writeDouble(static_cast<double>(value.intValue()));
      }
      return;
    case Type::Number:
      out_.push_back(amf3::DOUBLE);
      writeDouble(value.numberValue());
      return;
    case Type::String:
      // The flag bit takes one of the 29 bits, which halves the largest length. The test stands
      // before the marker so that the null written at the end is not preceded by half a value.
      if (value.stringValue().size() > amf3::U29_MAX >> 1) break;
      out_.push_back(amf3::STRING);
      writeText(value.stringValue());
      return;
    case Type::Date:
      out_.push_back(amf3::DATE);
      if (writeReference(value)) return;
      writeU29(1);
      writeDouble(value.dateValue());
      return;
    case Type::ByteArray: {
      const auto& bytes = *value.bytes();
      if (bytes.size() > amf3::U29_MAX >> 1) break;
      out_.push_back(amf3::BYTE_ARRAY);
      if (writeReference(value)) return;
      writeU29(static_cast<std::uint32_t>(bytes.size() << 1) | 1);
      out_.insert(out_.end(), bytes.begin(), bytes.end());
      return;
    }
    case Type::Array:
      out_.push_back(amf3::ARRAY);
      if (writeReference(value)) return;
      writeArray(value);
      return;
    case Type::Object:
      out_.push_back(amf3::OBJECT);
      if (writeReference(value)) return;
      writeObjectBody(value);
      return;
  }
  tessel::Log::logError("Amf3Writer", "writeValue @ too long to encode, written as null: " + value.describe());
  out_.push_back(amf3::NULL_VALUE);
}

void Amf3Writer::writeArray(const Amf3Value& value) {
  const auto& data = *value.arrayData();
  // The dense count comes first, then the named pairs, an empty name as their end mark, and last
  // the dense items.
  writeU29(static_cast<std::uint32_t>(data.dense.size() << 1) | 1);
  // An empty name ends the named part, so such an entry cannot be written.
  for (auto& [name, item] : data.named) {
    if (name.empty()) continue;
    writeText(name);
    writeValue(item);
  }
  writeText("");
  for (auto& item : data.dense) writeValue(item);
}

void Amf3Writer::writeObjectBody(const Amf3Value& value) {
  const auto& data = *value.objectData();
  std::string key = traitsKey(data);
  if (auto it = traits_.find(key); it != traits_.end()) {
    // Low bits 01 mean an object in full with known traits: traits entry 2 gives 9.
    writeU29((it->second << 2) | 1);
  } else {
    traits_.emplace(key, static_cast<std::uint32_t>(traits_.size()));
    // Low bits 11 announce new traits, the next bit is the dynamic flag and the sealed count sits
    // above: two sealed members and dynamic give 32 + 8 + 3 = 43.
    writeU29(static_cast<std::uint32_t>(data.sealedCount << 4) | (data.dynamic ? 0x08 : 0) | 0x03);
    writeText(data.className);
    for (size_t i = 0; i < data.sealedCount; ++i) writeText(data.members[i].first);
  }
  // Sealed values go without names, so they must follow the order of the names in the traits.
  for (size_t i = 0; i < data.sealedCount; ++i) writeValue(data.members[i].second);
  if (!data.dynamic) return;
  for (size_t i = data.sealedCount; i < data.members.size(); ++i) {
    if (data.members[i].first.empty()) continue;
    writeText(data.members[i].first);
    writeValue(data.members[i].second);
  }
  writeText("");
}
