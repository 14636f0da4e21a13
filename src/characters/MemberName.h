#pragma once
// The member name of a described enum value, as the scene data spells it ("" when it has none).

#include <string_view>

#include "engine/core/Codec.h"

namespace clover {

template <DescribedEnum E>
std::string_view MemberName(E value) {
    for (const EnumMember& m : EnumTraits<E>::members)
        if (m.value == static_cast<int>(value)) return m.name;
    return {};
}

}  // namespace clover
