// The type markers and limits of the AMF 3 encoding, shared by the writer and the reader.
#pragma once

#include <cstdint>

namespace amf3 {

enum Marker : std::uint8_t {
  UNDEFINED = 0x00,
  NULL_VALUE = 0x01,
  FALSE_VALUE = 0x02,
  TRUE_VALUE = 0x03,
  INTEGER = 0x04,
  DOUBLE = 0x05,
  STRING = 0x06,
  XML_DOC = 0x07,
  DATE = 0x08,
  ARRAY = 0x09,
  OBJECT = 0x0A,
  XML = 0x0B,
  BYTE_ARRAY = 0x0C,
  VECTOR_INT = 0x0D,
  VECTOR_UINT = 0x0E,
  VECTOR_DOUBLE = 0x0F,
  VECTOR_OBJECT = 0x10,
  DICTIONARY = 0x11,
};

// Whole numbers travel as 29-bit signed integers; others are written as reals.
constexpr long long INT_MIN_29 = -(1LL << 28);
constexpr long long INT_MAX_29 = (1LL << 28) - 1;
// The largest count or length a U29 can carry.
constexpr std::uint32_t U29_MAX = (1u << 29) - 1;

}  // namespace amf3
