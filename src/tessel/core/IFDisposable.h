// Something that holds resources until it is told to let them go.
#pragma once

namespace tessel {

class IFDisposable {
 public:
  virtual ~IFDisposable() = default;
  virtual void dispose() = 0;
};

}  // namespace tessel
