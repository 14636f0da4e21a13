#pragma once
// A small deterministic mutator for the loaders' fuzz smoke: from one seed, the same damaged
// files every run. JSON files are damaged both as values (a number past a float's or an int's
// range, a value nested far too deep, a wrong type, a member dropped or doubled) and as text (bytes
// flipped, cut, doubled, a stray bracket or NUL); scripts line by line and word by word.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace clover::fuzz {

class Mutator {
  public:
    explicit Mutator(uint64_t seed) : state_(seed ? seed : 1) {}

    // A damaged copy of `json` (valid JSON text, most of the time still of the same shape).
    std::string MutateJson(const nlohmann::json& json);
    // A damaged copy of a script's text.
    std::string MutateScript(const std::string& text);
    // Damaged as bytes: flips, cuts, doubled spans, stray tokens.
    std::string MutateBytes(std::string text);

    uint64_t Next();
    size_t Below(size_t n) { return n ? static_cast<size_t>(Next() % n) : 0; }
    bool OneIn(size_t n) { return Below(n) == 0; }

  private:
    nlohmann::json Interesting();
    void MutateValue(nlohmann::json& root);

    uint64_t state_;
};

}  // namespace clover::fuzz
