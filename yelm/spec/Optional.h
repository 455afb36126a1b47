// The owning, nullable holder of every optional payload field.
//
// It holds at most one T, in place: a payload's optional fields cost no allocation of their own. Setting it
// always destroys the old value first and then constructs the new one, so a set holder is a new value, never
// an assignment onto the old one. Not thread-safe: a holder is filled by one thread before the payload that
// owns it is shared.
#pragma once

#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace yelm {

template <class T>
class Optional {
  public:
    Optional() {}
    ~Optional() { reset(); }

    // Payloads never copy their fields.
    Optional(const Optional&) = delete;
    Optional& operator=(const Optional&) = delete;

    // A move gives the target a new value move-constructed from the source's; the source stays set and holds
    // the moved-from value (an empty string or list, a null JSON value, a null pointer).
    Optional(Optional&& other) { *this = std::move(other); }
    Optional& operator=(Optional&& other) {
        if (this == &other) {
            return *this;
        }
        reset();
        if (other.mSet) {
            construct(std::move(other.mStorage.value));
        }
        return *this;
    }

    bool hasValue() const { return mSet; }

    T& value() {
        if (!mSet) {
            throw std::runtime_error("Optional no value");
        }
        return mStorage.value;
    }
    const T& value() const {
        if (!mSet) {
            throw std::runtime_error("Optional no value");
        }
        return mStorage.value;
    }

    // Destroys the held value, then holds a new one move-constructed from v (left moved-from).
    void emplace(T&& v) {
        reset();
        construct(std::move(v));
    }

    void reset() {
        if (mSet) {
            mSet = false;
            mStorage.value.~T();
        }
    }

  private:
    void construct(T&& v) {
        ::new (static_cast<void*>(&mStorage.value)) T(std::move(v));
        mSet = true;
    }

    // The value lives only while mSet; the union keeps it from being constructed or destroyed on its own.
    union Storage {
        Storage() {}
        ~Storage() {}
        T value;
    } mStorage;
    bool mSet = false;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<Optional<T>> : std::true_type {};

}  // namespace yelm
