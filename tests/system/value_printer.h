// Shows save values readably in failed expectations.
#pragma once

#include <ostream>

#include "platform/value.h"
#include "system/SaveCodec.h"

namespace platform {
inline void PrintTo(const Value& value, std::ostream* os) { *os << SaveCodec::arrToStr(value); }
}  // namespace platform
