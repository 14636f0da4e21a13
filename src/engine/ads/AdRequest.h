#pragma once
// One ad request, built afresh for every load: keywords, extras passed to the network as they are
// ("npa" = "1" asks for non-personalised ads), and the audience settings a game for small children
// always sends.

#include <map>
#include <string>
#include <vector>

namespace clover {

struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
    // The audience is children: the network treats the request as child-directed.
    bool tagForChildDirectedTreatment = true;
    // "G": general audiences, the most restrictive content rating.
    std::string maxAdContentRating = "G";

    AdRequest& AddKeyword(std::string k) {
        keywords.push_back(std::move(k));
        return *this;
    }
    AdRequest& AddExtra(std::string key, std::string value) {
        extras[std::move(key)] = std::move(value);
        return *this;
    }
    bool HasExtra(const std::string& key, const std::string& value) const {
        auto it = extras.find(key);
        return it != extras.end() && it->second == value;
    }
};

}  // namespace clover
