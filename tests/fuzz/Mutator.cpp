/*
 * Damages JSON documents and scripts by random edits, with each choice drawn from one generator
 * state. MutateJson edits a parsed copy through MutateValue, writes it out as text and sometimes
 * passes that on to MutateBytes; MutateScript works on lines and hands some of them to MutateBytes
 * too. Because the draws share one sequence, adding, removing or reordering a draw changes what
 * follows for the same seed.
 */
#include "Mutator.h"

#include <sstream>

namespace clover::fuzz {

using Json = nlohmann::json;

uint64_t Mutator::Next() {
    // splitmix64: fast, and the same sequence on every machine.
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    // The shifts and multiplications only scramble z; state_ itself moves by a fixed odd step, so
    // it visits all 64-bit values before repeating.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Picks values at the limits of narrower types: 1e39 is finite as a double but not as a float,
// 4294967296 and 4294967297 wrap to 0 and 1 in 32 bits, and -2147483649 is one below the smallest
// 32-bit int. 1e30 fits a float while its square does not.
Json Mutator::Interesting() {
    switch (Below(24)) {
        case 0:
            return 1e39;
        case 1:
            return -1e39;
        case 2:
            return 1e30;
        case 3:
            return 4294967296ull;
        case 4:
            return 4294967297ull;
        case 5:
            return -2147483649ll;
        case 6:
            return 3e9;
        case 7:
            return 0;
        case 8:
            return -1;
        case 9:
            return 0.5;
        case 10:
            return 1e-30;
        case 11:
            return "";
        case 12:
            return "../../../etc/passwd";
        case 13:
            return "#";
        case 14:
            return nullptr;
        case 15:
            return true;
        case 16:
            return Json::array();
        case 17:
            return Json::object();
        case 18:
            return Json::array({1e38, -1e38, 1e38});
        case 19:
            return Json::array({0, 0});
        case 20:
            return std::string(300, 'a');
        case 21: {
            Json deep = 1;
            // Wraps the number in at least 40 and at most 339 arrays.
            for (int i = 0; i < 40 + static_cast<int>(Below(300)); ++i) deep = Json::array({deep});
            return deep;
        }
        case 22: {
            Json o = {{"name", "Deep"}};
            // The old o is copied into the new object before the assignment, so the object named
            // Deep ends up innermost, under 20 to 139 parents.
            for (int i = 0; i < 20 + static_cast<int>(Below(120)); ++i)
                o = {{"name", "L"}, {"children", Json::array({o})}};
            return o;
        }
        default:
            // The cast comes before the subtraction so that the result can be negative: -1000 to
            // 999.
            return static_cast<int64_t>(Next() % 2000) - 1000;
    }
}

void Mutator::MutateValue(Json& root) {
    // Every value of the document, then one of them changed.
    std::vector<Json*> nodes;
    // An explicit stack instead of recursion, since an earlier edit may have nested the document
    // hundreds of levels deep. The root is in the list, so it can be replaced as well. The
    // pointers hold because nothing changes until one value is picked.
    std::vector<Json*> stack{&root};
    while (!stack.empty()) {
        Json* n = stack.back();
        stack.pop_back();
        nodes.push_back(n);
        if (n->is_structured())
            for (auto& child : *n) stack.push_back(&child);
    }
    Json& n = *nodes[Below(nodes.size())];
    // An edit that does not suit the picked value's type leaves it as it was, so a pass may change
    // nothing.
    switch (Below(8)) {
        case 0:
        case 1:
        case 2:
            n = Interesting();
            break;
        case 3:  // a member or an element dropped
            if (n.is_object() && !n.empty()) {
                auto it = n.begin();
                std::advance(it, static_cast<long>(Below(n.size())));
                n.erase(it);
            } else if (n.is_array() && !n.empty()) {
                n.erase(n.begin() + static_cast<long>(Below(n.size())));
            }
            break;
        case 4:  // an element doubled
            if (n.is_array() && !n.empty()) n.push_back(n[Below(n.size())]);
            break;
        case 5:  // a value from elsewhere in the file
            // The source is copied whole before n changes, so it may be an ancestor, a descendant
            // or n itself.
            n = *nodes[Below(nodes.size())];
            break;
        case 6:  // a number nudged
            // 3 becomes 3e20 or -3e20, past 64-bit integers, and an integer turns into a
            // floating-point number; zero stays zero.
            if (n.is_number()) n = n.get<double>() * (OneIn(2) ? -1e20 : 1e20);
            break;
        default:  // a member with an unknown name
            if (n.is_object()) n["fuzz"] = Interesting();
            break;
    }
}

std::string Mutator::MutateJson(const Json& json) {
    Json copy = json;
    const size_t edits = 1 + Below(3);
    for (size_t i = 0; i < edits; ++i) MutateValue(copy);
    std::string text = copy.dump(OneIn(2) ? 1 : -1);
    // Three times in four the text is still well-formed JSON, so the damage gets past the parser
    // to the code that reads the values.
    return OneIn(4) ? MutateBytes(std::move(text)) : text;
}

std::string Mutator::MutateBytes(std::string text) {
    static const char* tokens[] = {"1e999999", "-1e400", "[",    "{",       "]",          "}",
                                   "\"",       ",",      ":",    "\\u0000", "4294967296", "1e39",
                                   "null",     "\\",     "\xff", "0x10"};
    const size_t edits = 1 + Below(4);
    // A cut at position 0 empties the text; the loop then ends, as there is no byte left to index.
    for (size_t e = 0; e < edits && !text.empty(); ++e) {
        size_t at = Below(text.size());
        switch (Below(6)) {
            case 0:
                text[at] = static_cast<char>(Next());
                break;
            case 1:
                text.insert(at, tokens[Below(std::size(tokens))]);
                break;
            case 2:
                text.erase(at, Below(16));
                break;
            case 3:
                text.insert(at, text.substr(at, Below(64)));
                break;
            case 4:
                text.resize(at);
                break;
            default:
                // Inserted as a count and a character, because a C string holding just NUL would
                // count as empty.
                text.insert(at, 1, '\0');
                break;
        }
    }
    return text;
}

std::string Mutator::MutateScript(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.empty()) lines.push_back("frames 1");
    static const char* words[] = {"1e39",       "-1e39",      "3601", "216001", "4294967297",
                                  "nan",        "inf",        "0",    "-5",     "0.0001",
                                  "\"\"",       "\"Canvas\"", "back", "x.png",  "/dev/null",
                                  "../up.json", "#"};
    static const char* commands[] = {"frames 3",       "wait 0.1",
                                     "press 0 0",      "move 1 1",
                                     "release",        "tap \"Canvas\"",
                                     "key back",       "scene 0",
                                     "scene 1",        "screenshot fuzz.png",
                                     "dump fuzz.json", "log trace",
                                     "log error",      "drag \"Canvas\" 3 -2"};
    const size_t edits = 1 + Below(4);
    for (size_t e = 0; e < edits; ++e) {
        // Inserting, erasing or appending to lines can invalidate this reference, so the cases
        // that do so must not use line afterwards.
        std::string& line = lines[Below(lines.size())];
        switch (Below(6)) {
            case 0: {  // a word replaced
                // Replaces the last word: "wait 0.1" may become "wait nan". With no space the word
                // is glued on, as in "release0".
                size_t space = line.rfind(' ');
                line = (space == std::string::npos ? line : line.substr(0, space + 1)) +
                       words[Below(std::size(words))];
                break;
            }
            case 1:
                lines.insert(lines.begin() + static_cast<long>(Below(lines.size())),
                             commands[Below(std::size(commands))]);
                break;
            case 2:
                lines.erase(lines.begin() + static_cast<long>(Below(lines.size())));
                break;
            case 3:
                lines.push_back(lines[Below(lines.size())]);
                break;
            case 4:
                line = MutateBytes(line);
                break;
            default:
                line += std::string(" ") + words[Below(std::size(words))];
                break;
        }
        // The next pass picks an index into lines, so the list must not stay empty after an erase.
        if (lines.empty()) lines.push_back("release");
    }
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace clover::fuzz
