/*
 * Decodes AMF 3 bytes into Amf3Value trees by recursive descent. readObject resets the reference
 * tables and calls readValue, which picks a branch by marker and comes back to itself for the
 * contents of arrays and objects. Texts, objects and traits enter their tables in the order they
 * are met, since later references name them by index. Malformed input raises DecodeError inside,
 * which readObject turns into an empty result and an error text.
 */
#include "common/Amf3Reader.h"

#include <cstring>
#include <stdexcept>

#include "common/Amf3Markers.h"

namespace {

struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace

// Reads the first value only; bytes after it are not looked at. On success error is set to an
// empty text.
std::optional<Amf3Value> Amf3Reader::decode(const Amf3Value::Bytes& bytes, std::string* error) {
  Amf3Reader reader(bytes);
  auto value = reader.readObject();
  if (error) *error = reader.error();
  return value;
}

std::optional<Amf3Value> Amf3Reader::readObject() {
  // References count from the start of each top-level value, so nothing may carry over from the
  // previous one.
  texts_.clear();
  objects_.clear();
  complete_.clear();
  traits_.clear();
  error_.clear();
  size_t start = pos_;
  try {
    return readValue(0);
  } catch (const DecodeError& e) {
    error_ = std::string(e.what()) + " (value at byte " + std::to_string(start) + ", stopped at byte " +
             std::to_string(pos_) + ")";
    // After a failure the position within the data means nothing, so the rest is skipped and a
    // further read ends at once with an error.
    pos_ = size_;
    return std::nullopt;
  }
}

void Amf3Reader::need(size_t count) const {
  // Comparing with the remainder avoids the overflow that pos_ + count could have; pos_ never
  // passes size_.
  if (count > size_ - pos_) throw DecodeError("the data ends too soon");
}

std::uint8_t Amf3Reader::readByte() {
  need(1);
  return data_[pos_++];
}

std::uint32_t Amf3Reader::readU29() {
  std::uint32_t n = 0;
  for (int i = 0; i < 3; ++i) {
    std::uint8_t b = readByte();
    n = (n << 7) | (b & 0x7f);
    if (!(b & 0x80)) return n;
  }
  // Three bytes give 7 bits each and a fourth gives all 8, 29 in total. The bytes 0x81 0x00 give
  // (1 << 7) | 0 = 128, while a fourth byte has no continuation bit.
  return (n << 8) | readByte();
}

double Amf3Reader::readDouble() {
  need(8);
  std::uint64_t bits = 0;
  // The bytes come most significant first, so shifting them in gives the right bits whatever the
  // host's byte order.
  for (int i = 0; i < 8; ++i) bits = (bits << 8) | data_[pos_++];
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

std::string Amf3Reader::readText() {
  std::uint32_t header = readU29();
  // A low bit of 1 means the text follows, with its length above that bit: 0x07 is three bytes of
  // text, 0x02 is a reference to entry 1.
  if (!(header & 1)) {
    std::uint32_t index = header >> 1;
    if (index >= texts_.size()) throw DecodeError("a text reference points past the table");
    return texts_[index];
  }
  size_t length = header >> 1;
  need(length);
  std::string text(reinterpret_cast<const char*>(data_ + pos_), length);
  pos_ += length;
  // Empty texts take no index in AMF 3; storing one would shift every later reference.
  if (!text.empty()) texts_.push_back(text);
  return text;
}

Amf3Value Amf3Reader::reference(std::uint32_t index) const {
  if (index >= objects_.size()) throw DecodeError("an object reference points past the table");
  // An entry is incomplete while its contents are being read, so a reference met then points to an
  // enclosing value. For example, a reference to index 0 inside the outermost array fails here.
  if (!complete_[index]) throw DecodeError("a value that contains itself");
  return objects_[index];
}

size_t Amf3Reader::addObject(const Amf3Value& value) {
  objects_.push_back(value);
  complete_.push_back(false);
  return objects_.size() - 1;
}

Amf3Value Amf3Reader::readValue(int depth) {
  // Each array or object level adds one to depth, which bounds the recursion and thus the stack. A
  // value at exactly MAX_DEPTH is still read.
  if (depth > MAX_DEPTH) throw DecodeError("nested too deeply");
  std::uint8_t marker = readByte();
  switch (marker) {
    case amf3::UNDEFINED: return Amf3Value();
    case amf3::NULL_VALUE: return Amf3Value::null();
    case amf3::FALSE_VALUE: return Amf3Value(false);
    case amf3::TRUE_VALUE: return Amf3Value(true);
    case amf3::INTEGER: {
      std::uint32_t n = readU29();
      // Bit 28 is the sign: 0x1FFFFFFF becomes -1, while 0x0FFFFFFF stays 268435455.
      long long value = (n & 0x10000000) ? static_cast<long long>(n) - 0x20000000 : n;
      return Amf3Value(value);
    }
    case amf3::DOUBLE: return Amf3Value(readDouble());
    case amf3::STRING: return Amf3Value(readText());
    case amf3::DATE: {
      std::uint32_t header = readU29();
      if (!(header & 1)) return reference(header >> 1);
      Amf3Value value = Amf3Value::date(readDouble());
      complete_[addObject(value)] = true;
      return value;
    }
    case amf3::ARRAY: {
      std::uint32_t header = readU29();
      if (!(header & 1)) return reference(header >> 1);
      return readArray(header, depth);
    }
    case amf3::OBJECT: {
      std::uint32_t header = readU29();
      if (!(header & 1)) return reference(header >> 1);
      return readObjectBody(header, depth);
    }
    case amf3::BYTE_ARRAY: {
      std::uint32_t header = readU29();
      if (!(header & 1)) return reference(header >> 1);
      size_t length = header >> 1;
      need(length);
      Amf3Value value = Amf3Value::byteArray(Amf3Value::Bytes(data_ + pos_, data_ + pos_ + length));
      pos_ += length;
      complete_[addObject(value)] = true;
      return value;
    }
    case amf3::XML_DOC:
    case amf3::XML: throw DecodeError("XML is not supported");
    case amf3::VECTOR_INT:
    case amf3::VECTOR_UINT:
    case amf3::VECTOR_DOUBLE:
    case amf3::VECTOR_OBJECT: throw DecodeError("typed vectors are not supported");
    case amf3::DICTIONARY: throw DecodeError("dictionaries are not supported");
    default: throw DecodeError("unknown type marker " + std::to_string(marker));
  }
}

Amf3Value Amf3Reader::readArray(std::uint32_t header, int depth) {
  size_t count = header >> 1;
  // Every element takes at least one byte.
  need(count);
  Amf3Value value = Amf3Value::array();
  // The array takes its index before its elements are read, so the objects inside get higher ones,
  // as the format numbers them.
  size_t index = addObject(value);
  auto& data = *value.arrayData();
  // The named part comes first and ends with an empty name; a purely dense array has just that
  // empty name here.
  for (std::string name = readText(); !name.empty(); name = readText())
    data.named.emplace_back(name, readValue(depth + 1));
  data.dense.reserve(count);
  for (size_t i = 0; i < count; ++i) data.dense.push_back(readValue(depth + 1));
  complete_[index] = true;
  return value;
}

Amf3Value Amf3Reader::readObjectBody(std::uint32_t header, int depth) {
  Traits traits;
  if ((header & 0x03) == 0x01) {
    std::uint32_t index = header >> 2;
    if (index >= traits_.size()) throw DecodeError("a traits reference points past the table");
    // This is a copy because reading nested members can grow traits_ and move its entries.
    traits = traits_[index];
  } else if ((header & 0x07) == 0x07) {
    throw DecodeError("externalizable objects are not supported");
  } else {
    // A header of 0x1B has inline traits, the dynamic bit set and 0x1B >> 4 = 1 sealed name.
    traits.dynamic = (header & 0x08) != 0;
    size_t sealed = header >> 4;
    need(sealed);
    traits.className = readText();
    for (size_t i = 0; i < sealed; ++i) traits.sealed.push_back(readText());
    // The traits are stored before any member value is read, so a nested object can already refer
    // to them.
    traits_.push_back(traits);
  }
  Amf3Value value = Amf3Value::typedObject(traits.className, {}, 0, traits.dynamic);
  size_t index = addObject(value);
  auto& data = *value.objectData();
  for (auto& name : traits.sealed) data.members.emplace_back(name, readValue(depth + 1));
  // Sealed members fill the front of the list, and this count marks where the dynamic ones begin.
  data.sealedCount = traits.sealed.size();
  if (traits.dynamic) {
    for (std::string name = readText(); !name.empty(); name = readText())
      data.members.emplace_back(name, readValue(depth + 1));
  }
  complete_[index] = true;
  return value;
}
