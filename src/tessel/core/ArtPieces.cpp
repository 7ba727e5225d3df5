/*
 * Looks art up in the global platform library; the raw pointer is not the caller's to delete, and
 * may be null.
 */
#include "tessel/core/ArtPieces.h"

#include "platform/library.h"
#include "tessel/core/Log.h"

namespace tessel {

const platform::ClipSymbol* artOrWarn(const std::string& className, const std::string& logClass,
                                      const std::string& warning) {
  const platform::ClipSymbol* art = platform::Library::global().find(className);
  if (!art) Log::logWarning(logClass, warning);
  return art;
}

}  // namespace tessel
