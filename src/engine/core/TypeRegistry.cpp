/*
 * Stores component type descriptions and looks them up by name or C++ type, and converts message
 * arguments to the type an operation takes. The registry owns each description through a
 * unique_ptr, so the pointers in both maps stay valid while the list grows.
 */
#include "engine/core/TypeRegistry.h"

#include <cstdio>
#include <cstdlib>

namespace clover {

// A linear search; of two fields with one name, the first described wins.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

bool TypeInfo::HasKeptFields() const {
    for (const auto& f : fields)
        if (f.kept) return true;
    return false;
}

template <>
std::optional<int> ValueAs<int>(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return *i;
    // The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
    return std::nullopt;
}
template <>
std::optional<float> ValueAs<float>(const Value& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return std::nullopt;
}
template <>
std::optional<bool> ValueAs<bool>(const Value& v) {
    // Numbers are not accepted as a bool, so the operation's call returns false for them.
    if (auto* b = std::get_if<bool>(&v)) return *b;
    return std::nullopt;
}
template <>
std::optional<std::string> ValueAs<std::string>(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return std::nullopt;
}

const TypeInfo& TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
    // Both keys are checked before anything is stored, so the same class under a second name is
    // refused too.
    if (byName_.count(info->name) || byType_.count(info->type)) {
        // Two registrations of one name are a programming error found on the first start.
        std::fprintf(stderr, "component type \"%s\" registered twice\n", info->name.c_str());
        std::abort();
    }
    // Taken before the move below empties info.
    const TypeInfo* p = info.get();
    byName_[p->name] = p;
    byType_.emplace(p->type, p);
    types_.push_back(std::move(info));
    return *p;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// The order is that of registration.
std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& t : types_) out.push_back(t.get());
    return out;
}

}  // namespace clover
