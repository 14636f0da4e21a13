#pragma once
// How the device reaches the internet, as the advertising service asks before it loads anything.

#include <optional>
#include <string_view>

#include "engine/core/Codec.h"

namespace clover {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

template <>
struct EnumTraits<NetworkReachability> {
    static constexpr EnumMember members[] = {{"NotReachable", 0},
                                             {"ReachableViaCarrierDataNetwork", 1},
                                             {"ReachableViaLocalAreaNetwork", 2}};
};

// The words of --network: "offline", "lan", "carrier".
std::optional<NetworkReachability> ParseNetworkWord(std::string_view word);
const char* NetworkReachabilityName(NetworkReachability r);

}  // namespace clover
