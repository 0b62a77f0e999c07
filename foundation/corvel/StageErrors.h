#pragma once
// The two ways stage data can be wrong. Both reach the caller as exceptions it can catch.
#include <stdexcept>

namespace Corvel {

// The data is cut short or malformed (a string running past the end, a duplicate component type).
class StageReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A record names a component of the item that cannot take saved data.
class StageTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Corvel
