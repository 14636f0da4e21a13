/*
 * Reads a text script into an ordered list of ScriptCommand, checking every line before any
 * command is handed on. Load reads the file's bytes and passes them to Parse, which goes line by
 * line: Tokenize cuts a line into words, and ParseArguments picks the kind from the first word and
 * fills the fields from the rest. The inner functions report a bare message and Parse puts the
 * file and line number in front. The caller's Script is replaced only when the whole text is good.
 */
#include "app/Script.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

namespace clover {

namespace {

// Remembers whether the text stood in quotes, because numbers, command names and fixed words such
// as back must be bare. Paths and file names may be written either way.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words and quoted paths; stops at a `#` outside quotes.
bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
    // The line: drag "Barn/Cow" 3 -1.5 # note, gives four tokens: drag, Barn/Cow marked as quoted,
    // 3 and -1.5.
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // There is no escape character, so a path cannot contain a quote. Two quotes in a row
            // give an empty token, which the commands that take paths or files refuse later.
            size_t end = line.find('"', i + 1);
            if (end == std::string::npos) {
                error = "a quoted path has no closing \"";
                return false;
            }
            out.push_back({line.substr(i + 1, end - i - 1), true});
            i = end + 1;
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                line[i] != '#') {
                error = "a quoted path must be followed by a space";
                return false;
            }
        } else {
            // A bare word also ends at a # or a quote, so tap"Barn" is read as two tokens. The
            // current character is none of these, so the end lies past i and the loop moves on.
            size_t end = line.find_first_of(" \t\r#\"", i);
            if (end == std::string::npos) end = line.size();
            out.push_back({line.substr(i, end - i), false});
            i = end;
        }
    }
    return true;
}

// A number that stays finite as a float and lies within ±limit.
bool Number(const Token& t, float& v, double limit) {
    // Gives false for quoted text even if it holds digits, so "5" in quotes is not a coordinate.
    if (t.quoted || t.text.empty()) return false;
    char* end = nullptr;
    // strtod also accepts "inf" and "nan", which isfinite refuses; a NaN would otherwise slip past
    // the limit, as its comparison is false. The limit is tested on the double, before the value
    // is narrowed to float.
    double d = std::strtod(t.text.c_str(), &end);
    if (end != t.text.c_str() + t.text.size() || !std::isfinite(d) || std::fabs(d) > limit)
        return false;
    v = static_cast<float>(d);
    return std::isfinite(v);
}

// Accepts a minus sign but no plus, decimal point or trailing text, so "-3" passes while "+3" and
// "3.0" fail. Callers check the range themselves; a value too big for int fails here.
bool WholeNumber(const Token& t, int& v) {
    if (t.quoted || t.text.empty()) return false;
    auto [p, ec] = std::from_chars(t.text.data(), t.text.data() + t.text.size(), v);
    return ec == std::errc() && p == t.text.data() + t.text.size();
}

using Kind = ScriptCommand::Kind;

// The words of a line as they may appear in a message: a file given as a script may be anything.
std::string Shown(const Token& t) {
    return Script::Shown(t.text);
}

// Fills `c` from the words after the command name; false with a message.
bool ParseArguments(const std::string& name, const std::vector<Token>& a, ScriptCommand& c,
                    std::string& error) {
    // Each branch below checks the argument count, here or by a.size(), before it indexes the
    // list. A new command has to do the same.
    auto arity = [&](size_t n, const char* usage) {
        if (a.size() == n) return true;
        error = fmt::format("{} takes {}: {}", name, n == 0 ? "nothing" : "arguments", usage);
        return false;
    };
    // Reads X at the given index and Y right after it: 0 for press and move, 1 for drag, where the
    // path comes first. X may be stored before Y fails, but Parse drops the command then.
    auto point = [&](size_t at, const char* usage) {
        if (Number(a[at], c.point.x, Script::kMaxCoordinate) &&
            Number(a[at + 1], c.point.y, Script::kMaxCoordinate))
            return true;
        error = fmt::format("{} needs a position in world units (within ±{}): {}", name,
                            Script::kMaxCoordinate, usage);
        return false;
    };
    if (name == "frames") {
        if (!arity(1, "frames N")) return false;
        c.kind = Kind::Frames;
        if (!WholeNumber(a[0], c.count) || c.count < 0 || c.count > Script::kMaxFrames) {
            error = fmt::format("frames needs a whole number of frames, 0 to {}, got {}",
                                Script::kMaxFrames, Shown(a[0]));
            return false;
        }
    } else if (name == "wait") {
        if (!arity(1, "wait SECONDS")) return false;
        c.kind = Kind::Wait;
        // Number allows the limit in both directions, so negative seconds need their own test.
        if (!Number(a[0], c.seconds, Script::kMaxWait) || c.seconds < 0) {
            error =
                fmt::format("wait needs seconds, 0 to {}, got {}", Script::kMaxWait, Shown(a[0]));
            return false;
        }
    } else if (name == "press" || name == "move") {
        if (!arity(2, "press X Y")) return false;
        c.kind = name == "press" ? Kind::Press : Kind::Move;
        return point(0, name == "press" ? "press X Y" : "move X Y");
    } else if (name == "release") {
        if (!arity(0, "release")) return false;
        c.kind = Kind::Release;
    } else if (name == "drag") {
        // The number of words alone picks the form. With three, the last two must be a position;
        // with two, the second is an object path even if it looks like a number, so drag Cow 3
        // aims at an object called 3.
        if (a.size() == 2) {
            c.kind = Kind::DragToObject;
            c.path = a[0].text;
            c.target = a[1].text;
        } else if (a.size() == 3) {
            c.kind = Kind::DragToPoint;
            c.path = a[0].text;
            if (!point(1, "drag \"PATH\" X Y")) return false;
        } else {
            error =
                "drag takes an object and a target: drag \"PATH\" \"PATH\" or drag \"PATH\" X Y";
            return false;
        }
        // An empty pair of quotes passes the count check above, so empty paths are caught here for
        // both forms.
        if (c.path.empty() || (c.kind == Kind::DragToObject && c.target.empty())) {
            error = "drag needs object paths, not empty quotes";
            return false;
        }
    } else if (name == "tap") {
        if (!arity(1, "tap \"PATH\"")) return false;
        c.kind = Kind::Tap;
        c.path = a[0].text;
        if (c.path.empty()) {
            error = "tap needs an object path, not empty quotes";
            return false;
        }
    } else if (name == "key") {
        if (a.size() != 1 || a[0].quoted || a[0].text != "back") {
            error = fmt::format("key knows only the back key: key back{}",
                                a.size() == 1 ? fmt::format(" (got {})", Shown(a[0])) : "");
            return false;
        }
        c.kind = Kind::KeyBack;
    } else if (name == "scene") {
        if (!arity(1, "scene INDEX")) return false;
        c.kind = Kind::Scene;
        // Only the lower bound can be checked, since the parser has no world and so no build list
        // to compare with.
        if (!WholeNumber(a[0], c.count) || c.count < 0) {
            error = fmt::format("scene needs a build index, 0 or more, got {}", Shown(a[0]));
            return false;
        }
    } else if (name == "screenshot" || name == "dump") {
        const bool shot = name == "screenshot";
        if (!arity(1, shot ? "screenshot FILE.png" : "dump FILE.json")) return false;
        c.kind = shot ? Kind::Screenshot : Kind::Dump;
        c.file = a[0].text;
        if (c.file.empty()) {
            error = fmt::format("{} needs a file name", name);
            return false;
        }
        // The ending is compared by case, so "a.PNG" is refused. A dump file may have any ending.
        if (shot && !c.file.ends_with(".png")) {
            error = fmt::format("screenshot writes PNG pictures: the file must end in .png, got {}",
                                Shown(a[0]));
            return false;
        }
    } else if (name == "log") {
        if (a.size() != 1 || a[0].quoted || (a[0].text != "trace" && a[0].text != "error")) {
            error = "log takes trace or error";
            return false;
        }
        c.kind = Kind::Log;
        c.trace = a[0].text == "trace";
    } else {
        // Only the word a command would be: the line may come from any file at all.
        size_t letters = 0;
        // Echoes at most the first 16 letters. "frames5" has six letters and seven characters, so
        // the message shows "frames..."; a word that starts with a digit gets the list of commands
        // instead. The cast is needed because isalpha is undefined for negative char values.
        while (letters < name.size() && letters < 16 &&
               std::isalpha(static_cast<unsigned char>(name[letters])))
            ++letters;
        if (letters == 0) {
            error =
                "no command at the start of the line (frames, wait, press, move, release, "
                "drag, tap, key, scene, screenshot, dump, log)";
            return false;
        }
        error = fmt::format("unknown command \"{}{}\"", name.substr(0, letters),
                            letters < name.size() ? "..." : "");
        return false;
    }
    return true;
}

}  // namespace

// Builds into a local Script and stops at the first bad line, so on failure the caller's Script is
// untouched and the error names a single place.
bool Script::Parse(const std::string& text, const std::string& fileName, Script& out,
                   std::string& error) {
    Script s;
    s.file = fileName;
    // A NUL would cut a file name short where the system reads it.
    if (size_t nul = text.find('\0'); nul != std::string::npos) {
        int line = 1 + static_cast<int>(
                           std::count(text.begin(), text.begin() + static_cast<long>(nul), '\n'));
        error = fmt::format("{}:{}: a NUL byte; scripts are plain text", fileName, line);
        return false;
    }
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the numbers match those in a text
        // editor. With CRLF endings the leftover carriage return is treated as a space by
        // Tokenize.
        ++number;
        std::vector<Token> tokens;
        std::string message;
        if (!Tokenize(line, tokens, message)) {
            error = fmt::format("{}:{}: {}", fileName, number, message);
            return false;
        }
        if (tokens.empty()) continue;
        // Has to be tested here because ParseArguments gets only the text of the first token and
        // cannot see the quotes.
        if (tokens[0].quoted) {
            error = fmt::format("{}:{}: a line starts with a command, not a quoted path", fileName,
                                number);
            return false;
        }
        ScriptCommand c;
        // Kept in the command so that At can still name the script line when a command fails
        // later, while it is running.
        c.line = number;
        std::vector<Token> args(tokens.begin() + 1, tokens.end());
        if (!ParseArguments(tokens[0].text, args, c, message)) {
            error = fmt::format("{}:{}: {}", fileName, number, message);
            return false;
        }
        s.commands.push_back(std::move(c));
    }
    out = std::move(s);
    return true;
}

bool Script::Load(const std::filesystem::path& file, Script& out, std::string& error) {
    // Opened without waiting, so a pipe with no writer cannot hold the run; then the open file
    // itself is checked, whatever the name pointed to a moment before.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = fmt::format("{}: cannot read the script ({})", file.string(), std::strerror(errno));
        return false;
    }
    struct stat st {};
    // A folder can be opened for reading without an error, so this check is what turns it away. It
    // asks the descriptor rather than the path, so it describes the very file that is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error =
            fmt::format("{}: cannot read the script: not a regular file (a folder, pipe or device)",
                        file.string());
        return false;
    }
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // An interrupted read is tried again, so this test must come before the general one for
        // errors. A read may also return fewer bytes than asked for, so only 0 ends the loop.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The message is made before the descriptor is closed, since close may change errno.
            error =
                fmt::format("{}: cannot read the script ({})", file.string(), std::strerror(errno));
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return Parse(text, file.string(), out, error);
}

std::string Script::At(const ScriptCommand& c, const std::string& message) const {
    return fmt::format("{}:{}: {}", file, c.line, message);
}

// Makes text from a script fit for a one-line message, with the limit counting bytes before the
// closing quote. With a limit of 4, the text ab"cde comes out as "ab?c...".
std::string Script::Shown(std::string_view text, size_t limit) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Quotes and backslashes become ? as well as control and non-ASCII bytes, so the only
        // quotes in the result are the outer pair. A two-byte UTF-8 letter shows as two question
        // marks.
        out += c >= 0x20 && c < 0x7f && c != '"' && c != '\\' ? static_cast<char>(c) : '?';
    }
    if (text.size() > limit) out += "...";
    return out + "\"";
}

}  // namespace clover
