/*
 * Reports where an SVG uses something the sprite rasteriser would drop, ignore or misread.
 * XmlScanner cuts the text into tags and text pieces, and Run takes them in document order,
 * keeping a stack of open elements plus the gradient ids and style classes met so far. References
 * are judged against those sets as they stand at that moment, so the order of the document
 * matters. Content faults are collected and checking goes on, while broken markup ends it at once.
 * Check uses a fresh Run for each call, so nothing carries over between documents.
 */
#include "SvgSubsetChecker.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace clover::tools {
namespace {

// The value is held without its quotes and with the predefined entities decoded.
struct Attribute {
    std::string name;
    std::string value;
};

// One markup event. An empty name marks a piece of text instead of a tag. The line is where the
// event begins, so a tag spread over several lines is reported at its first.
struct Tag {
    std::string name;
    std::vector<Attribute> attributes;
    bool selfClosing = false;
    bool closing = false;
    int line = 0;
};

// The cast to unsigned char matters here and in the other character tests: the ctype functions are
// undefined for negative values, which bytes of UTF-8 text can be where char is signed.
std::string Trim(std::string_view s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// substr stops at the end of s, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// Elements the rasteriser draws or reads. Everything else is a fault.
const std::set<std::string, std::less<>>& DrawnElements() {
    static const std::set<std::string, std::less<>> names = {
        "svg",  "g",        "path",    "rect", "circle",         "ellipse",
        "line", "polyline", "polygon", "defs", "linearGradient", "radialGradient",
        "stop", "style",    "title",   "desc"};
    return names;
}

// Gives the reason for an element that DrawnElements lacks; Open calls it just for those. Known
// cases come first, and the last line answers for any other name.
std::string WhyNotDrawn(std::string_view element) {
    if (element == "text" || element == "tspan" || element == "textPath")
        return "text is not drawn; draw letters as paths (better: no letters at all)";
    if (element == "use") return "<use> is not drawn; copy the shapes instead";
    if (element == "image") return "embedded images are not drawn";
    if (element == "clipPath") return "clip paths are ignored and their shapes are drawn as is";
    if (element == "mask") return "masks are ignored and their shapes are drawn as is";
    // The fe prefix covers filter primitives such as feGaussianBlur. foreignObject begins with fo,
    // so it is not caught here and has its own line further down.
    if (element == "filter" || StartsWith(element, "fe")) return "filters are not drawn";
    if (element == "pattern") return "patterns are not filled; their shapes are drawn as is";
    if (element == "symbol" || element == "marker")
        return "<" + std::string(element) + "> contents are drawn as plain shapes";
    if (element == "a" || element == "switch")
        return "<" + std::string(element) + "> drops its own attributes and transform";
    if (element == "foreignObject") return "foreign objects are not drawn";
    return "<" + std::string(element) + "> is not part of the drawable subset";
}

// Attributes (or style properties) that the rasteriser ignores; using one means the sprite would
// look different from the author's intent.
std::optional<std::string> IgnoredProperty(std::string_view name) {
    if (name == "clip-path") return "clip-path is ignored (nothing is clipped)";
    if (name == "mask") return "mask is ignored";
    if (name == "filter") return "filter is ignored";
    if (name == "visibility") return "visibility is ignored (hidden shapes are drawn); use display";
    if (name == "transform-origin")
        return "transform-origin is ignored; put the origin in the transform";
    if (name == "paint-order") return "paint-order is ignored (fill is always under stroke)";
    if (name == "mix-blend-mode") return "mix-blend-mode is ignored";
    if (name == "vector-effect") return "vector-effect is ignored";
    // Matches the plain spelling alone; AttributeCheck handles the xlink:href attribute itself and
    // does not pass it on.
    if (name == "href") return "plain href is ignored; gradients take xlink:href";
    return std::nullopt;
}

bool IsHexColour(std::string_view v) {
    // Accepts #rgb and #rrggbb, which are 4 and 7 characters long. The length test comes first, so
    // v[0] is not read from an empty value.
    if (v.size() != 4 && v.size() != 7) return false;
    if (v[0] != '#') return false;
    for (size_t i = 1; i < v.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
    return true;
}

bool IsRgbColour(std::string_view v) {
    // A bare rgb( fails the test for a closing bracket, so after this line v has at least 5
    // characters and the length v.size() - 5 below cannot wrap around.
    if (!StartsWith(v, "rgb(") || v.back() != ')') return false;
    int commas = 0;
    for (char c : v.substr(4, v.size() - 5)) {
        if (c == ',')
            ++commas;
        else if (!std::isdigit(static_cast<unsigned char>(c)) && c != '%' && c != ' ' && c != '.')
            return false;
    }
    // Two commas mean three components. Their values are not looked at, so rgb(300, 0, 0) passes.
    return commas == 2;
}

bool IsPaintProperty(std::string_view name) {
    return name == "fill" || name == "stroke" || name == "stop-color";
}

// Geometry attributes where a percentage makes the shape vanish.
bool IsShapeGeometry(std::string_view element, std::string_view name) {
    // The transparent comparator lets these sets be searched by string_view without building a
    // string.
    static const std::set<std::string, std::less<>> shapes = {"rect", "circle",   "ellipse", "line",
                                                              "path", "polyline", "polygon"};
    static const std::set<std::string, std::less<>> geometry = {
        "x",  "y", "width", "height", "rx", "ry", "cx",
        "cy", "r", "x1",    "y1",     "x2", "y2", "stroke-width"};
    // Both names must match: gradients are meant to use percentages, and the root's width and
    // height are judged by RootSize.
    return shapes.count(element) > 0 && geometry.count(name) > 0;
}

// Splits a style attribute or rule body at semicolons and each piece at its first colon, so a
// value may hold further colons. Pieces without a colon or a name are dropped silently:
// 'fill:#fff;;stroke' yields just fill.
std::vector<std::pair<std::string, std::string>> ParseDeclarations(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(';', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view decl = text.substr(pos, end - pos);
        size_t colon = decl.find(':');
        if (colon != std::string_view::npos) {
            std::string name = Trim(decl.substr(0, colon));
            std::string value = Trim(decl.substr(colon + 1));
            if (!name.empty()) out.emplace_back(std::move(name), std::move(value));
        }
        pos = end + 1;
    }
    return out;
}

// True when every arc command in path data writes its two flags as separate numbers: the rasteriser
// misreads the compact form "0 01 50 50" and then drops the whole path.
bool ArcFlagsSeparated(std::string_view d) {
    size_t i = 0;
    char command = 0;
    int argIndex = 0;
    auto skipSeparators = [&] {
        while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
    };
    auto skipNumber = [&] {
        if (i < d.size() && (d[i] == '+' || d[i] == '-')) ++i;
        // A second dot starts a new number, so 1.5.5 is read as 1.5 and then .5.
        bool dot = false;
        while (i < d.size() &&
               (std::isdigit(static_cast<unsigned char>(d[i])) || (d[i] == '.' && !dot))) {
            if (d[i] == '.') dot = true;
            ++i;
        }
        // The exponent is consumed with its number; otherwise the e in 1e-3 would be taken for a
        // command letter.
        if (i < d.size() && (d[i] == 'e' || d[i] == 'E')) {
            ++i;
            if (i < d.size() && (d[i] == '+' || d[i] == '-')) ++i;
            while (i < d.size() && std::isdigit(static_cast<unsigned char>(d[i]))) ++i;
        }
    };
    while (true) {
        skipSeparators();
        if (i >= d.size()) return true;
        if (std::isalpha(static_cast<unsigned char>(d[i]))) {
            command = d[i];
            argIndex = 0;
            ++i;
            continue;
        }
        size_t start = i;
        bool isArc = command == 'A' || command == 'a';
        // An arc takes seven numbers and may repeat without a new letter, so the position counts
        // modulo 7: radii in slots 0 and 1, rotation in 2, flags in 3 and 4, end point in 5 and 6.
        int slot = argIndex % 7;
        if (isArc && (slot == 3 || slot == 4)) {
            // A flag is one digit standing alone.
            if (d[i] != '0' && d[i] != '1') return false;
            // A flag must be followed by a space, a comma or the end. In 'A5 5 0 01 50 50' slot 3
            // reads 0, finds 1 right behind it and fails. 'A5 5 0 0 1-50 50' fails too, at slot 4,
            // because of the minus sign.
            ++i;
            if (i < d.size() && !std::isspace(static_cast<unsigned char>(d[i])) && d[i] != ',')
                return false;
        } else {
            skipNumber();
            if (i == start) return true;  // not a number: leave the rest to the rasteriser
        }
        ++argIndex;
    }
}

// Pull scanner for the part of XML that sprites need: the caller asks for one event at a time. It
// holds a view, so the text must outlive it. Reading moves pos_ through Advance, which keeps line_
// in step; code that set pos_ directly would lose count of the lines.
class XmlScanner {
  public:
    explicit XmlScanner(std::string_view text) : text_(text) {}

    // Next markup event; text between tags is returned as a tag with an empty name.
    // Returns false at the end of the document.
    bool Next(Tag& tag, std::string& textOut, bool& isCdata, std::string& error) {
        // The outputs are reset first, so nothing of the previous event remains when the caller
        // reuses its variables.
        tag = Tag{};
        textOut.clear();
        isCdata = false;
        error.clear();
        if (pos_ >= text_.size()) return false;
        if (text_[pos_] != '<') {
            size_t end = text_.find('<', pos_);
            if (end == std::string_view::npos) end = text_.size();
            textOut = std::string(text_.substr(pos_, end - pos_));
            tag.line = line_;
            Advance(end);
            return true;
        }
        tag.line = line_;
        // The order of these tests matters: comments and CDATA sections also begin with an
        // exclamation mark, and the general declaration test further down would end either one at
        // its first '>'.
        if (StartsWith(text_.substr(pos_), "<!--")) {
            size_t end = text_.find("-->", pos_);
            if (end == std::string_view::npos) return Fail("unterminated comment", error);
            Advance(end + 3);
            // A comment produces no event of its own. The nested call resets the outputs, so the
            // caller sees the line of what follows the comment.
            return Next(tag, textOut, isCdata, error);
        }
        if (StartsWith(text_.substr(pos_), "<![CDATA[")) {
            size_t end = text_.find("]]>", pos_);
            if (end == std::string_view::npos) return Fail("unterminated CDATA section", error);
            // 9 is the length of the opening marker. The contents are passed on without entity
            // decoding.
            textOut = std::string(text_.substr(pos_ + 9, end - pos_ - 9));
            isCdata = true;
            Advance(end + 3);
            return true;
        }
        if (StartsWith(text_.substr(pos_), "<?") || StartsWith(text_.substr(pos_), "<!")) {
            size_t end = text_.find('>', pos_);
            if (end == std::string_view::npos) return Fail("unterminated declaration", error);
            // An internal subset holds declarations with their own '>', so the first one found
            // would not end the DOCTYPE. The opening bracket stands before it, which is how this
            // case is noticed.
            if (text_.substr(pos_, end - pos_).find('[') != std::string_view::npos)
                return Fail("a DOCTYPE with an internal subset is not read", error);
            Advance(end + 1);
            return Next(tag, textOut, isCdata, error);
        }
        Advance(pos_ + 1);
        if (pos_ < text_.size() && text_[pos_] == '/') {
            tag.closing = true;
            Advance(pos_ + 1);
        }
        tag.name = ReadName();
        if (tag.name.empty()) return Fail("a tag without a name", error);
        // Each round ends the tag or reads one attribute. A slash without '>' behind it falls
        // through to ReadName, which returns an empty name, and is reported as a bad attribute.
        while (true) {
            SkipSpace();
            if (pos_ >= text_.size()) return Fail("unterminated tag <" + tag.name + ">", error);
            char c = text_[pos_];
            if (c == '>') {
                Advance(pos_ + 1);
                return true;
            }
            if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '>') {
                tag.selfClosing = true;
                Advance(pos_ + 2);
                return true;
            }
            Attribute attr;
            attr.name = ReadName();
            if (attr.name.empty()) return Fail("bad attribute in <" + tag.name + ">", error);
            SkipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '=')
                return Fail("attribute " + attr.name + " has no value", error);
            Advance(pos_ + 1);
            SkipSpace();
            if (pos_ >= text_.size() || (text_[pos_] != '"' && text_[pos_] != '\''))
                return Fail("attribute " + attr.name + " is not quoted", error);
            char quote = text_[pos_];
            // Looking for the same quote character lets a value hold '>' or the other kind of
            // quote.
            size_t end = text_.find(quote, pos_ + 1);
            if (end == std::string_view::npos)
                return Fail("attribute " + attr.name + " is not closed", error);
            attr.value = DecodeEntities(text_.substr(pos_ + 1, end - pos_ - 1));
            Advance(end + 1);
            tag.attributes.push_back(std::move(attr));
        }
    }

    int line() const { return line_; }

  private:
    // Returns true so that the caller receives the error as a last event; moving to the end makes
    // the following call of Next return false. The caller must therefore test the error text, not
    // just the result.
    bool Fail(std::string message, std::string& error) {
        error = std::move(message);
        pos_ = text_.size();
        return true;
    }

    // Steps one character at a time because each newline passed has to be counted.
    void Advance(size_t to) {
        for (; pos_ < to && pos_ < text_.size(); ++pos_)
            if (text_[pos_] == '\n') ++line_;
    }

    void SkipSpace() {
        size_t p = pos_;
        while (p < text_.size() && std::isspace(static_cast<unsigned char>(text_[p]))) ++p;
        Advance(p);
    }

    // Returns an empty string and does not move when no name starts here; Next turns that into an
    // error. The colon is a name character, so xlink:href is read as one name and no namespace is
    // resolved.
    std::string ReadName() {
        size_t start = pos_;
        size_t p = pos_;
        while (p < text_.size()) {
            char c = text_[p];
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
                c == '.')
                ++p;
            else
                break;
        }
        Advance(p);
        return std::string(text_.substr(start, p - start));
    }

    // Decodes the five predefined entities in a single pass, so an escaped ampersand followed by
    // 'lt;' yields that text and not a bracket. Anything else, such as a numeric reference, is
    // copied unchanged.
    static std::string DecodeEntities(std::string_view v) {
        std::string out;
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i] == '&') {
                size_t semi = v.find(';', i);
                if (semi != std::string_view::npos) {
                    std::string_view ent = v.substr(i + 1, semi - i - 1);
                    char c = 0;
                    if (ent == "amp")
                        c = '&';
                    else if (ent == "lt")
                        c = '<';
                    else if (ent == "gt")
                        c = '>';
                    else if (ent == "quot")
                        c = '"';
                    else if (ent == "apos")
                        c = '\'';
                    if (c) {
                        out.push_back(c);
                        // Jumps to the semicolon; the loop's own increment then steps past it.
                        i = semi;
                        continue;
                    }
                }
            }
            out.push_back(v[i]);
        }
        return out;
    }

    std::string_view text_;
    size_t pos_ = 0;
    int line_ = 1;
};

// Holds the state for one document. Faults are kept in the order found, which need not be line
// order: an element left open is reported only when an outer one closes or the text ends.
class Run {
  public:
    std::vector<SvgFault> faults;

    void Document(std::string_view text) {
        XmlScanner scanner(text);
        Tag tag;
        std::string body;
        bool cdata = false;
        std::string error;
        while (scanner.Next(tag, body, cdata, error)) {
            // The error has to be tested before the name, because a failed event can have an empty
            // name too and would pass for text.
            if (!error.empty()) {
                Fault(tag.line, stack_.empty() ? "svg" : stack_.back().name, error);
                return;
            }
            if (tag.name.empty()) {
                TextContent(tag.line, body, cdata);
            } else if (tag.closing) {
                Close(tag);
            } else {
                Open(tag);
                // A self-closing element goes through Close as well, so the stack stays balanced
                // and an empty gradient is still checked for stops.
                if (tag.selfClosing) Close(tag);
            }
        }
        if (!sawRoot_) Fault(scanner.line(), "svg", "no <svg> root element");
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
            Fault(it->line, it->name, "element is never closed");
    }

  private:
    // An element whose closing tag is still awaited. inheritsStops is set when a gradient carries
    // xlink:href, and exempts it from the stop count in Close.
    struct Open_ {
        std::string name;
        int line = 0;
        std::string gradientId;  // for gradients: their id, to count stops
        bool inheritsStops = false;
    };

    void Fault(int line, std::string element, std::string message) {
        faults.push_back({line, std::move(element), std::move(message)});
    }

    void TextContent(int line, const std::string& text, bool cdata) {
        // Only text directly inside a style element is examined; the words of a title, for
        // instance, are ignored.
        bool inStyle = !stack_.empty() && stack_.back().name == "style";
        if (inStyle) {
            if (cdata) {
                Fault(line, "style",
                      "a CDATA section inside <style> is not read; write the rules "
                      "as plain text");
                return;
            }
            StyleRules(line, text);
        }
    }

    // Reads rules made of selectors and a braced body. Faults carry the line where this piece of
    // text began, not the line of the rule. The declarations are checked even when a selector is
    // not applied.
    void StyleRules(int line, std::string_view text) {
        size_t pos = 0;
        while (pos < text.size()) {
            size_t open = text.find('{', pos);
            if (open == std::string_view::npos) {
                if (!Trim(text.substr(pos)).empty())
                    Fault(line, "style", "unterminated rule in <style>");
                return;
            }
            size_t close = text.find('}', open);
            if (close == std::string_view::npos) {
                Fault(line, "style", "unterminated rule in <style>");
                return;
            }
            std::string selectors = Trim(text.substr(pos, open - pos));
            std::vector<std::string> names;
            size_t s = 0;
            // The bound includes the end, so an empty selector is examined too: '.a,' gives the
            // class a and then an empty piece, which is reported.
            while (s <= selectors.size()) {
                size_t comma = selectors.find(',', s);
                if (comma == std::string::npos) comma = selectors.size();
                std::string sel = Trim(std::string_view(selectors).substr(s, comma - s));
                bool plainClass = sel.size() > 1 && sel[0] == '.';
                for (size_t k = 1; plainClass && k < sel.size(); ++k) {
                    char c = sel[k];
                    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
                        plainClass = false;
                }
                if (!plainClass)
                    Fault(line, "style",
                          "selector '" + sel + "' is not applied; only plain .class rules are");
                else
                    names.push_back(sel.substr(1));
                s = comma + 1;
            }
            for (auto& [name, value] : ParseDeclarations(text.substr(open + 1, close - open - 1)))
                Property(line, "style", name, value);
            // Names are stored without the dot, so a class attribute can be looked up as it is.
            // They are added once the rule has been read, which is why a class used earlier in the
            // document counts as unknown.
            for (auto& n : names) classes_.insert(n);
            pos = close + 1;
        }
    }

    // Judges the element by its place, then by its attributes, then pushes it. Faulty elements are
    // pushed too, so that their closing tags find a match and their children are still checked.
    void Open(const Tag& tag) {
        const std::string& name = tag.name;
        if (stack_.empty()) {
            if (name != "svg") {
                Fault(tag.line, name, "the root element must be <svg>");
            } else if (sawRoot_) {
                Fault(tag.line, name, "a second root element");
            } else {
                RootSize(tag);
            }
            // Set even for a wrong root, which has already had its own fault; Document would
            // otherwise add that there is no root.
            sawRoot_ = true;
        } else if (name == "svg") {
            Fault(tag.line, name, "a nested <svg> replaces the sprite's size; use a <g> instead");
        } else if (!DrawnElements().count(name)) {
            Fault(tag.line, name, WhyNotDrawn(name));
        } else if (name == "stop") {
            // Only the direct parent counts, and its id is the key under which Close later reads
            // the number of stops.
            bool inGradient =
                stack_.back().name == "linearGradient" || stack_.back().name == "radialGradient";
            if (!inGradient)
                Fault(tag.line, name, "<stop> outside a gradient");
            else
                ++stopCounts_[stack_.back().gradientId];
        }

        Open_ entry{name, tag.line, {}, false};
        // The id is taken in a pass of its own because xlink:href may stand before it in the tag,
        // and AttributeCheck needs the id to recognise a gradient that refers to itself.
        for (const Attribute& a : tag.attributes) {
            if (a.name == "id" && (name == "linearGradient" || name == "radialGradient")) {
                entry.gradientId = a.value;
                gradients_.insert(a.value);
            }
        }
        for (const Attribute& a : tag.attributes) AttributeCheck(tag, a, entry);
        if (name == "linearGradient" || name == "radialGradient") {
            if (entry.gradientId.empty())
                Fault(tag.line, name, "a gradient without an id cannot be used");
            GradientUnits(tag);
        }
        // Moved onto the stack last, because AttributeCheck may still set inheritsStops on the
        // entry.
        stack_.push_back(std::move(entry));
    }

    // Unwinds to the nearest open element of that name. If a g holds an unclosed path, closing the
    // g reports the path as never closed, pops it, and then closes the g normally. A closing tag
    // with no match leaves the stack alone.
    void Close(const Tag& tag) {
        auto match = std::find_if(stack_.rbegin(), stack_.rend(),
                                  [&](const Open_& o) { return o.name == tag.name; });
        if (match == stack_.rend()) {
            Fault(tag.line, tag.name, "closing tag without an open element");
            return;
        }
        // The match found above guarantees that this loop stops before the stack runs empty.
        while (stack_.back().name != tag.name) {
            Fault(stack_.back().line, stack_.back().name, "element is never closed");
            stack_.pop_back();
        }
        const Open_& top = stack_.back();
        bool gradient = top.name == "linearGradient" || top.name == "radialGradient";
        // The map creates missing entries as 0, so a gradient that met no stop at all is reported
        // too.
        if (gradient && !top.inheritsStops && stopCounts_[top.gradientId] < 2)
            Fault(top.line, top.name,
                  "gradient '" + top.gradientId + "' has fewer than two stops and draws nothing");
        stack_.pop_back();
    }

    // In the default bounding-box units the rasteriser reads a plain number as user units, so
    // x2="1" spans one pixel; only percentages mean a fraction of the shape.
    void GradientUnits(const Tag& tag) {
        static const std::set<std::string, std::less<>> coordinates = {"x1", "y1", "x2", "y2", "cx",
                                                                       "cy", "r",  "fx", "fy"};
        // A full pass comes first because gradientUnits may stand after the coordinates. Without
        // userSpaceOnUse, a coordinate lacking a percent sign is reported, x1='0' included.
        for (const Attribute& a : tag.attributes)
            if (a.name == "gradientUnits" && a.value == "userSpaceOnUse") return;
        for (const Attribute& a : tag.attributes) {
            if (coordinates.count(a.name) && a.value.find('%') == std::string::npos)
                Fault(tag.line, tag.name,
                      a.name + "='" + a.value +
                          "' is read as canvas units, not a fraction of the "
                          "shape; write a percentage or use gradientUnits=\"userSpaceOnUse\"");
        }
    }

    void RootSize(const Tag& tag) {
        // Each dimension is judged alone, so a root that lacks both gets two faults.
        for (const char* dim : {"width", "height"}) {
            const Attribute* found = nullptr;
            for (const Attribute& a : tag.attributes)
                if (a.name == dim) found = &a;
            if (!found) {
                Fault(tag.line, "svg",
                      std::string("the root has no ") + dim + " (the sprite's native size)");
                continue;
            }
            std::string v = found->value;
            // '64px' is read as 64. Other units, as in '4em' or '50%', are left in place and fail
            // the digit test.
            if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.resize(v.size() - 2);
            bool numeric = !v.empty();
            for (char c : v)
                if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') numeric = false;
            if (!numeric || std::stod(v) <= 0)
                Fault(tag.line, "svg",
                      std::string("the root ") + dim +
                          " must be a positive number of canvas "
                          "units, not '" +
                          found->value + "'");
        }
    }

    // Sends each attribute to the check that fits it. The special cases return early and the rest
    // end in Property, which also receives the style declarations, so a fill gets the same verdict
    // as an attribute or inside a style.
    void AttributeCheck(const Tag& tag, const Attribute& a, Open_& entry) {
        const std::string& el = tag.name;
        if (a.name == "style") {
            for (auto& [name, value] : ParseDeclarations(a.value))
                Property(tag.line, el, name, value);
            return;
        }
        if (a.name == "class") {
            if (a.value.find_first_of(" \t\n") != std::string::npos)
                Fault(tag.line, el, "only one class per element is applied ('" + a.value + "')");
            else if (!classes_.count(a.value))
                Fault(tag.line, el,
                      "class '" + a.value + "' has no rule in an earlier <style> and is ignored");
            return;
        }
        if (a.name == "xlink:href") {
            bool gradient = el == "linearGradient" || el == "radialGradient";
            if (!gradient) {
                Fault(tag.line, el, "xlink:href is only read on gradients");
            } else {
                std::string ref = a.value.size() > 1 && a.value[0] == '#' ? a.value.substr(1) : "";
                // The gradient's own id is already in gradients_, so a reference to itself would
                // pass that lookup and needs the separate comparison.
                if (ref.empty() || ref == entry.gradientId || !gradients_.count(ref))
                    Fault(tag.line, el,
                          "xlink:href '" + a.value + "' does not name an earlier gradient");
                // Set for a bad reference as well, so the same gradient is not reported again for
                // having too few stops.
                entry.inheritsStops = true;
            }
            return;
        }
        if (IsShapeGeometry(el, a.name) && a.value.find('%') != std::string::npos) {
            Fault(tag.line, el, a.name + "='" + a.value + "': percentages make the shape vanish");
            return;
        }
        if (el == "path" && a.name == "d" && !ArcFlagsSeparated(a.value)) {
            Fault(tag.line, el,
                  "an arc writes its flags run together (like '0 01 5 5'); "
                  "separate them ('0 0 1 5 5') or the path is dropped");
            return;
        }
        Property(tag.line, el, a.name, a.value);
    }

    void Property(int line, const std::string& el, const std::string& name,
                  const std::string& value) {
        if (auto why = IgnoredProperty(name)) {
            Fault(line, el, *why);
            return;
        }
        if (IsPaintProperty(name)) {
            Paint(line, el, name, value);
            return;
        }
        // These values are compared exactly as written, so 'Round' with a capital is reported.
        if (name == "stroke-linejoin" && value != "miter" && value != "round" && value != "bevel")
            Fault(line, el,
                  "stroke-linejoin '" + value + "' is not drawn; use miter, round or bevel");
        if (name == "stroke-linecap" && value != "butt" && value != "round" && value != "square")
            Fault(line, el,
                  "stroke-linecap '" + value + "' is not drawn; use butt, round or square");
        if (name == "color" && value != "inherit")
            Fault(line, el, "color is not read (currentColor is not supported); paint directly");
    }

    void Paint(int line, const std::string& el, const std::string& name, const std::string& raw) {
        // The lowercase copy serves the keyword and colour tests. Ids are case-sensitive, so the
        // url branch goes back to raw.
        std::string v = Lower(Trim(raw));
        if (v == "none" || IsHexColour(v) || IsRgbColour(v)) return;
        if (StartsWith(v, "url(")) {
            // For 'url( #Sky )' the first Trim leaves '#Sky )', the bracket is removed and the
            // second Trim gives '#Sky'. Since v begins with 'url(', raw is sure to contain the
            // bracket that find looks for.
            std::string ref = Trim(std::string_view(raw).substr(raw.find('(') + 1));
            if (!ref.empty() && ref.back() == ')') ref.pop_back();
            ref = Trim(ref);
            if (ref.empty() || ref[0] != '#') {
                Fault(line, el, name + "='" + raw + "': only url(#id) of a gradient is drawn");
                return;
            }
            ref = ref.substr(1);
            // The rasteriser looks the gradient up when it reads the shape, so a later one is
            // missed.
            if (!gradients_.count(ref))
                Fault(line, el, name + "='" + raw + "' names no gradient defined before it");
            return;
        }
        // Named colours such as red also end here: only none, hex, rgb() and gradient references
        // are accepted. The hint depends on what the value looks like.
        std::string hint;
        if (StartsWith(v, "#") && v.size() == 9)
            hint = " (the alpha digits are ignored; use " + name + "-opacity)";
        else if (StartsWith(v, "rgba("))
            hint = " (rgba is not read; use rgb() and an opacity)";
        else if (StartsWith(v, "hsl"))
            hint = " (hsl is not read)";
        else if (v == "currentcolor")
            hint = " (currentColor is not read)";
        else
            hint = " (write colours as #rrggbb)";
        Fault(line, el, name + "='" + raw + "' is not drawn as meant" + hint);
    }

    std::vector<Open_> stack_;
    bool sawRoot_ = false;
    std::set<std::string> gradients_;  // gradient ids read so far
    // Keyed by gradient id; Open counts and Close reads.
    std::map<std::string, int> stopCounts_;
    // Class names from the style rules read so far.
    std::set<std::string> classes_;
};

}  // namespace

std::vector<SvgFault> SvgSubsetChecker::Check(std::string_view svgText) const {
    Run run;
    run.Document(svgText);
    // A member of a local variable is not moved implicitly, so without std::move the list would be
    // copied.
    return std::move(run.faults);
}

}  // namespace clover::tools
