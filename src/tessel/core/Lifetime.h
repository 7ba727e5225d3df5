// How long an asker (a popup, a request, a button set) is there for the answers it
// waits for. A video's result, a server reply, a timer or a press can come after its
// asker was removed or freed; a callback bound to the asker's lifetime does nothing
// once that lifetime has ended, by end() (in a popup's _remove, say) or by the asker's
// destruction. An asker that calls out to a handler which may free it watches its
// lifetime across the call.
#pragma once

#include <memory>
#include <utility>

namespace tessel {

class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  // From now on every callback bound here does nothing; there is no way back.
  void end() { token_.reset(); }

  // The callback, made to do nothing once this lifetime has ended. It returns nothing.
  template <class F>
  auto bind(F callback) const {
    return [alive = std::weak_ptr<const int>(token_), callback = std::move(callback)](auto&&... args) mutable {
      if (alive.expired()) return;
      callback(std::forward<decltype(args)>(args)...);
    };
  }

  // Tells afterwards whether the lifetime ended meanwhile (the asker may be gone then).
  class Watch {
   public:
    bool ended() const { return alive_.expired(); }

   private:
    friend class Lifetime;
    explicit Watch(std::weak_ptr<const int> alive) : alive_(std::move(alive)) {}
    std::weak_ptr<const int> alive_;
  };
  Watch watch() const { return Watch(token_); }

 private:
  std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace tessel
