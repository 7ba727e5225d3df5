// A value as the AMF 3 object encoding carries it: undefined, null, Booleans, whole
// numbers, reals, texts, dates, byte arrays, arrays (a dense part and named entries)
// and objects (a class name, sealed members and dynamic members).
//
// Scalars have value semantics; byte arrays, arrays and objects share their storage
// when copied, as objects do in the runtime that writes these files, so a value that
// appears twice in one object is written once and referred to afterwards.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Amf3Value {
 public:
  enum class Type { Undefined, Null, Bool, Int, Number, String, Date, ByteArray, Array, Object };
  using Bytes = std::vector<std::uint8_t>;
  using Member = std::pair<std::string, Amf3Value>;

  struct ArrayData {
    std::vector<Member> named;  // the associative part, in written order
    std::vector<Amf3Value> dense;
  };
  struct ObjectData {
    std::string className;  // "" for a plain object
    bool dynamic = true;
    size_t sealedCount = 0;  // the first sealedCount members are the sealed ones
    std::vector<Member> members;
  };

  Amf3Value() = default;  // undefined
  Amf3Value(bool b) : type_(Type::Bool), b_(b) {}
  Amf3Value(int i) : type_(Type::Int), i_(i) {}
  Amf3Value(long long i) : type_(Type::Int), i_(i) {}
  Amf3Value(double d) : type_(Type::Number), d_(d) {}
  Amf3Value(const char* s) : type_(Type::String), s_(s) {}
  Amf3Value(std::string s) : type_(Type::String), s_(std::move(s)) {}

  static Amf3Value null();
  static Amf3Value undefined() { return {}; }
  // Milliseconds since the Unix epoch.
  static Amf3Value date(double epochMs);
  static Amf3Value byteArray(Bytes bytes = {});
  static Amf3Value array(std::vector<Amf3Value> dense = {});
  // A plain object with these members, in order.
  static Amf3Value object(std::vector<Member> members = {});
  // A typed object: the first sealedCount members are its class's own.
  static Amf3Value typedObject(std::string className, std::vector<Member> members, size_t sealedCount,
                               bool dynamic);

  Type type() const { return type_; }
  bool isUndefined() const { return type_ == Type::Undefined; }
  bool isNull() const { return type_ == Type::Null; }
  bool isNumber() const { return type_ == Type::Int || type_ == Type::Number; }

  bool boolValue() const { return b_; }
  long long intValue() const { return i_; }
  double numberValue() const { return type_ == Type::Int ? static_cast<double>(i_) : d_; }
  const std::string& stringValue() const { return s_; }
  double dateValue() const { return d_; }

  // Shared storage of the reference kinds; empty for the other kinds.
  const std::shared_ptr<Bytes>& bytes() const { return bytes_; }
  const std::shared_ptr<ArrayData>& arrayData() const { return array_; }
  const std::shared_ptr<ObjectData>& objectData() const { return object_; }

  // A member of an object or a named entry of an array; undefined when there is none.
  Amf3Value get(const std::string& name) const;
  // Sets a member of an object (dynamic) or a named entry of an array.
  void set(const std::string& name, Amf3Value value);

  // The identity of the shared storage, for reference tables; null for scalars.
  const void* identity() const;

  // Deep equality; whole numbers and reals compare by value (the encoding keeps a
  // whole number only while it fits 29 bits).
  bool operator==(const Amf3Value& other) const;
  bool operator!=(const Amf3Value& other) const { return !(*this == other); }

  // A short description for log lines and test failures.
  std::string describe() const;

 private:
  Type type_ = Type::Undefined;
  bool b_ = false;
  long long i_ = 0;
  double d_ = 0;
  std::string s_;
  std::shared_ptr<Bytes> bytes_;
  std::shared_ptr<ArrayData> array_;
  std::shared_ptr<ObjectData> object_;
};
