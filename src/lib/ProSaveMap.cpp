// How the progress reads and writes its keys of the save map. Values come back from
// the store as texts after a restart, so every read goes through the integer reading;
// lists are written in place, since the map's arrays are shared.
#include "lib/Pro.h"
#include "system/BaseSharedObject.h"
#include "tessel/core/Log.h"

using platform::Value;

namespace {
const Value kNothing;

const Value& find(const BaseSharedObject::Data& data, const std::string& key) {
  auto it = data.find(key);
  return it == data.end() ? kNothing : it->second;
}
}  // namespace

Value& Pro::value(const std::string& key) { return so.data[key]; }

int Pro::readInt(const std::string& key) const { return static_cast<int>(find(so.data, key).toInt()); }

int Pro::readListInt(const std::string& key, int index) const {
  const Value& v = find(so.data, key);
  return (v.isArrayKind() && index >= 0) ? static_cast<int>(v.at(index).toInt()) : 0;
}

int Pro::readNestedInt(const std::string& key, int slot, int index) const {
  const Value& v = find(so.data, key);
  if (!v.isArrayKind() || slot < 0 || index < 0) return 0;
  const Value& inner = v.at(slot);
  return inner.isArrayKind() ? static_cast<int>(inner.at(index).toInt()) : 0;
}

Value& Pro::list(const std::string& key) {
  Value& v = so.data[key];
  if (!v.isArrayKind()) {
    if (!v.isNullish())
      tessel::Log::logWarning("Pro", "list() @ " + key + " is not a list (" + v.toString() + "); starting it afresh");
    v = Value::array();
  }
  return v;
}

void Pro::writeList(const std::string& key, int index, int v) {
  if (index < 0) return;
  list(key)[static_cast<size_t>(index)] = v;
}

void Pro::writeNested(const std::string& key, int slot, int index, int v) {
  if (slot < 0 || index < 0) return;
  Value& inner = list(key)[static_cast<size_t>(slot)];
  if (!inner.isArrayKind()) inner = Value::array();
  inner[static_cast<size_t>(index)] = v;
}

void Pro::setDefault(const std::string& key, const Value& v) {
  auto it = so.data.find(key);
  if (it == so.data.end() || it->second.isNullish()) so.data[key] = v;
}
