/*
 * Converts between reachability values and text, with different words in each direction: parsing
 * takes short words, naming returns the enumerator's name.
 */
#include "engine/device/NetworkReachability.h"

namespace clover {

std::optional<NetworkReachability> ParseNetworkWord(std::string_view word) {
    if (word == "offline") return NetworkReachability::NotReachable;
    if (word == "lan") return NetworkReachability::ReachableViaLocalAreaNetwork;
    if (word == "carrier") return NetworkReachability::ReachableViaCarrierDataNetwork;
    // An unknown word, "LAN" in capitals included, gives nullopt, which callers can tell from
    // "offline".
    return std::nullopt;
}

const char* NetworkReachabilityName(NetworkReachability r) {
    switch (r) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enumerators, such as a cast 3.
    return "NotReachable";
}

}  // namespace clover
