/*
 * Builds, reads, changes, compares and prints AMF 3 values. The factory functions start from an
 * undefined value, set its type tag and fill the field that goes with the tag, so a storage
 * pointer is set only for byte arrays, arrays and objects. Copies of those three point to the same
 * storage: a set through one copy shows in the others, and identity lets the writer recognise
 * them. Comparing and describing branch on the tag and then descend into the children.
 */
#include "common/Amf3Value.h"

#include <algorithm>
#include <cmath>
#include <sstream>

Amf3Value Amf3Value::null() {
  Amf3Value v;
  v.type_ = Type::Null;
  return v;
}

Amf3Value Amf3Value::date(double epochMs) {
  Amf3Value v;
  v.type_ = Type::Date;
  v.d_ = epochMs;
  return v;
}

Amf3Value Amf3Value::byteArray(Bytes bytes) {
  Amf3Value v;
  v.type_ = Type::ByteArray;
  v.bytes_ = std::make_shared<Bytes>(std::move(bytes));
  return v;
}

Amf3Value Amf3Value::array(std::vector<Amf3Value> dense) {
  Amf3Value v;
  v.type_ = Type::Array;
  v.array_ = std::make_shared<ArrayData>();
  v.array_->dense = std::move(dense);
  return v;
}

Amf3Value Amf3Value::object(std::vector<Member> members) {
  // With no sealed members and the dynamic flag set, every member counts as dynamic, so the writer
  // stores each name beside its value.
  return typedObject("", std::move(members), 0, true);
}

Amf3Value Amf3Value::typedObject(std::string className, std::vector<Member> members, size_t sealedCount,
                                 bool dynamic) {
  Amf3Value v;
  v.type_ = Type::Object;
  v.object_ = std::make_shared<ObjectData>();
  v.object_->className = std::move(className);
  v.object_->dynamic = dynamic;
  // The cap keeps loops over the sealed members inside the list: a count of 5 with 3 members
  // becomes 3. It must be worked out before the next line moves the members out of the parameter.
  v.object_->sealedCount = std::min(sealedCount, members.size());
  v.object_->members = std::move(members);
  return v;
}

namespace {

const Amf3Value* findMember(const std::vector<Amf3Value::Member>& members, const std::string& name) {
  // The first entry wins if a name occurs twice. The pointer leads into the list and is good only
  // until the list changes, so get copies the value at once.
  for (auto& [key, value] : members)
    if (key == name) return &value;
  return nullptr;
}

}  // namespace

Amf3Value Amf3Value::get(const std::string& name) const {
  const Amf3Value* found = nullptr;
  if (object_) found = findMember(object_->members, name);
  if (array_) found = findMember(array_->named, name);
  return found ? *found : Amf3Value();
}

void Amf3Value::set(const std::string& name, Amf3Value value) {
  std::vector<Member>* members = object_ ? &object_->members : array_ ? &array_->named : nullptr;
  // Scalars, null and undefined have no members, so the call leaves them as they are.
  if (!members) return;
  for (auto& [key, existing] : *members) {
    if (key == name) {
      existing = std::move(value);
      return;
    }
  }
  // A new name goes to the end, behind the sealed members, so sealedCount stays right. A known
  // name was replaced in place above and kept its position.
  members->emplace_back(name, std::move(value));
}

const void* Amf3Value::identity() const {
  if (bytes_) return bytes_.get();
  if (array_) return array_.get();
  if (object_) return object_.get();
  return nullptr;
}

bool Amf3Value::operator==(const Amf3Value& other) const {
  // This comes before the type check because 3 and 3.0 carry different tags yet must be equal.
  if (isNumber() && other.isNumber()) return numberValue() == other.numberValue();
  if (type_ != other.type_) return false;
  switch (type_) {
    case Type::Undefined:
    case Type::Null: return true;
    case Type::Bool: return b_ == other.b_;
    case Type::String: return s_ == other.s_;
    case Type::Date: return d_ == other.d_;
    case Type::ByteArray: return *bytes_ == *other.bytes_;
    // Order counts in the named part: the same entries in another order make the arrays unequal.
    case Type::Array: return array_->named == other.array_->named && array_->dense == other.array_->dense;
    case Type::Object:
      return object_->className == other.object_->className && object_->dynamic == other.object_->dynamic &&
             object_->sealedCount == other.object_->sealedCount && object_->members == other.object_->members;
    default: return false;
  }
}

std::string Amf3Value::describe() const {
  std::ostringstream out;
  switch (type_) {
    case Type::Undefined: out << "undefined"; break;
    case Type::Null: out << "null"; break;
    case Type::Bool: out << (b_ ? "true" : "false"); break;
    case Type::Int: out << i_; break;
    case Type::Number: out << d_; break;
    case Type::String: out << '"' << s_ << '"'; break;
    case Type::Date: out << "date(" << d_ << ")"; break;
    case Type::ByteArray: out << "bytes[" << bytes_->size() << "]"; break;
    case Type::Array: {
      out << "[";
      const char* sep = "";
      for (auto& [key, value] : array_->named) {
        out << sep << key << ": " << value.describe();
        sep = ", ";
      }
      for (auto& value : array_->dense) {
        out << sep << value.describe();
        sep = ", ";
      }
      out << "]";
      break;
    }
    case Type::Object: {
      out << object_->className << "{";
      const char* sep = "";
      for (auto& [key, value] : object_->members) {
        out << sep << key << ": " << value.describe();
        sep = ", ";
      }
      out << "}";
      break;
    }
  }
  return out.str();
}
