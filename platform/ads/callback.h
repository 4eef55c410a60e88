#pragma once
// Callbacks that cannot outlive their receiver.
//
// The rule for every ad-network call that takes a callback or a listener:
//   * The receiver owns a `Lifetime` member (declare it last, so it ends first in the destructor).
//   * Primary-network callbacks are `Callback<...>` values made from that lifetime:
//       Callback<>(lifetime_, [this] { ... })
//     Once the lifetime has ended (its owner destroyed, or `endNow()` called) the network drops the call.
//   * Secondary-network listeners are passed as `std::weak_ptr`, made with `lifetime_.watch(this)`;
//     the network never calls a listener whose weak_ptr has expired.
//   * `Callback::unguarded` is only for receivers that outlive the network (tests, static functions).
// A network copies the callback before it calls it, so a callback may replace or destroy the object that
// stored it (an ad's closed notification may destroy the ad) without running into freed memory.
#include <functional>
#include <memory>
#include <utility>

namespace adnet {

class Lifetime {
 public:
  Lifetime() = default;
  // A copied or moved object is a new receiver: it gets its own lifetime, the source keeps its own.
  Lifetime(const Lifetime&) {}
  Lifetime& operator=(const Lifetime&) { return *this; }
  ~Lifetime() = default;

  // Cancels every callback and listener bound so far; later bindings use a fresh lifetime.
  void endNow() { token_ = std::make_shared<char>(0); }

  // A listener pointer that expires with this lifetime (it shares the token, it does not own `receiver`).
  template <class T>
  std::weak_ptr<T> watch(T* receiver) const {
    return std::shared_ptr<T>(token_, receiver);
  }
  std::weak_ptr<const void> token() const { return token_; }

 private:
  std::shared_ptr<char> token_ = std::make_shared<char>(0);
};

template <class... Args>
class Callback {
 public:
  Callback() = default;
  Callback(const Lifetime& owner, std::function<void(Args...)> fn)
      : guard_(owner.token()), fn_(std::move(fn)), guarded_(true) {}

  static Callback unguarded(std::function<void(Args...)> fn) {
    Callback c;
    c.fn_ = std::move(fn);
    return c;
  }

  bool empty() const { return !fn_; }
  // True when calling would do nothing: no function, or its receiver has gone.
  bool expired() const { return !fn_ || (guarded_ && guard_.expired()); }

  // Runs the function if its receiver still lives; returns whether it ran.
  bool operator()(Args... args) const {
    // Copies first: the call may destroy the object holding this Callback.
    auto fn = fn_;
    if (!fn) return false;
    if (guarded_) {
      auto keep = guard_.lock();
      if (!keep) return false;
      fn(std::forward<Args>(args)...);
      return true;
    }
    fn(std::forward<Args>(args)...);
    return true;
  }

 private:
  std::weak_ptr<const void> guard_;
  std::function<void(Args...)> fn_;
  bool guarded_ = false;
};

}  // namespace adnet
