// The owning, nullable holder of every optional payload field.
//
// It owns at most one heap cell holding one T; the null pointer is the empty state. Setting it always drops
// the old cell and allocates a new one, so a reference taken from value() does not survive emplace(), reset()
// or a move into the holder. Not thread-safe: a holder is filled by one thread before the payload that owns
// it is shared.
#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace yelm {

template <class T>
class Optional {
  public:
    Optional() = default;
    ~Optional() = default;

    // Payloads never copy their fields.
    Optional(const Optional&) = delete;
    Optional& operator=(const Optional&) = delete;

    // A move gives the target a new cell with the source's value moved in; the source stays set and holds the
    // moved-from value (an empty string or list, a null JSON value, a null pointer).
    Optional(Optional&& other) { *this = std::move(other); }
    Optional& operator=(Optional&& other) {
        if (this == &other) {
            return *this;
        }
        reset();
        if (other.mCell) {
            mCell = std::make_unique<T>(std::move(*other.mCell));
        }
        return *this;
    }

    bool hasValue() const { return mCell != nullptr; }

    T& value() {
        if (!mCell) {
            throw std::runtime_error("Optional no value");
        }
        return *mCell;
    }
    const T& value() const {
        if (!mCell) {
            throw std::runtime_error("Optional no value");
        }
        return *mCell;
    }

    // Destroys the held value, then holds a new one move-constructed from v (left moved-from).
    void emplace(T&& v) {
        reset();
        mCell = std::make_unique<T>(std::move(v));
    }

    void reset() { mCell.reset(); }

  private:
    std::unique_ptr<T> mCell;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<Optional<T>> : std::true_type {};

}  // namespace yelm
