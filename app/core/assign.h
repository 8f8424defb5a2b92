#pragma once
// The store step of a property's setter: the member takes the new value only
// when it differs, and the setter signals only then.

#include <algorithm>
#include <type_traits>

namespace corvane::app {

// Stores value in member; true when that changed it, so that the caller says so.
template <class T> bool assignChanged(T& member, const std::type_identity_t<T>& value) {
    if (value == member) return false;
    member = value;
    return true;
}

// An option's setter: stores value, clamped to lo..hi, in member; true when
// that changed it.
template <class T>
bool assignClamped(T& member, std::type_identity_t<T> value, std::type_identity_t<T> lo,
                   std::type_identity_t<T> hi) {
    return assignChanged(member, std::clamp(value, lo, hi));
}

} // namespace corvane::app
