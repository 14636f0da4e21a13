#pragma once
// The optional argument of an operation called by name (messages, button bindings, clip events).

#include <string>
#include <variant>

namespace clover {

using Value = std::variant<std::monostate, int, float, bool, std::string>;

inline bool HasValue(const Value& v) {
    return !std::holds_alternative<std::monostate>(v);
}
std::string ValueToString(const Value& v);

}  // namespace clover
