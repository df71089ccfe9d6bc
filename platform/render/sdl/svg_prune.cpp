#include "platform/render/detail/svg_prune.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace mc::detail {

namespace {

using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// The end of the tag starting at `open` ('<'): the index of its '>', quotes respected;
// npos when the text ends first.
std::size_t TagEnd(std::string_view text, std::size_t open) {
    char quote = 0;
    for (std::size_t i = open + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

// The element name and attributes of a tag's text (without '<' and '>'); nullopt when the
// attributes cannot be read plainly.
std::optional<Attributes> ReadAttributes(std::string_view tag, std::string_view& name) {
    std::size_t p = 0;
    while (p < tag.size() && !IsSpace(tag[p]) && tag[p] != '/') ++p;
    name = tag.substr(0, p);
    Attributes out;
    for (;;) {
        while (p < tag.size() && (IsSpace(tag[p]) || tag[p] == '/')) ++p;
        if (p >= tag.size()) return out;
        const std::size_t nameStart = p;
        while (p < tag.size() && tag[p] != '=' && !IsSpace(tag[p])) ++p;
        const std::string_view attr = tag.substr(nameStart, p - nameStart);
        while (p < tag.size() && IsSpace(tag[p])) ++p;
        if (p >= tag.size() || tag[p] != '=') return std::nullopt;
        ++p;
        while (p < tag.size() && IsSpace(tag[p])) ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return std::nullopt;
        const char quote = tag[p];
        const std::size_t close = tag.find(quote, p + 1);
        if (close == std::string_view::npos) return std::nullopt;
        out.emplace_back(attr, tag.substr(p + 1, close - p - 1));
        p = close + 1;
    }
}

std::optional<std::string_view> Get(const Attributes& attrs, std::string_view name) {
    for (const auto& [n, v] : attrs)
        if (n == name) return v;
    return std::nullopt;
}

// A plain number (user units, an optional "px"); nullopt for percentages, other units and
// anything else.
std::optional<float> Length(std::string_view text) {
    const std::string s(text);
    const char* begin = s.c_str();
    char* end = nullptr;
    const float v = std::strtof(begin, &end);
    if (end == begin || !std::isfinite(v)) return std::nullopt;
    std::string_view rest(end);
    while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
    while (!rest.empty() && IsSpace(rest.front())) rest.remove_prefix(1);
    if (!rest.empty() && rest != "px") return std::nullopt;
    return v;
}

std::optional<float> LengthOf(const Attributes& attrs, std::string_view name, float fallback) {
    const auto v = Get(attrs, name);
    if (!v) return fallback;
    return Length(*v);
}

struct Extent {
    float X0 = INFINITY, Y0 = INFINITY, X1 = -INFINITY, Y1 = -INFINITY;
    void AddX(float x) { X0 = std::min(X0, x), X1 = std::max(X1, x); }
    void AddY(float y) { Y0 = std::min(Y0, y), Y1 = std::max(Y1, y); }
    bool Empty() const { return !(X0 <= X1 && Y0 <= Y1); }
};

// The box of every point a path's outline passes through or bends towards (the control
// points hold each curve inside their hull); nullopt for commands whose reach is not in
// their numbers (arcs, smooth curves) and for relative ones.
std::optional<Extent> PathExtent(std::string_view d) {
    const std::string s(d);
    const char* p = s.c_str();
    Extent e;
    char command = 0;
    int index = 0;  // of the number within the command's arguments
    bool moved = false;
    while (*p) {
        if (IsSpace(*p) || *p == ',') {
            ++p;
            continue;
        }
        const char c = *p;
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            if (c != 'M' && c != 'L' && c != 'H' && c != 'V' && c != 'C' && c != 'Q' && c != 'Z')
                return std::nullopt;
            if (c != 'M' && !moved) return std::nullopt;
            moved = true;
            command = c;
            index = 0;
            ++p;
            continue;
        }
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        if (end == p || !std::isfinite(v) || command == 0 || command == 'Z') return std::nullopt;
        p = end;
        if (command == 'H') {
            e.AddX(v);
        } else if (command == 'V') {
            e.AddY(v);
        } else if (index % 2 == 0) {
            e.AddX(v);
        } else {
            e.AddY(v);
        }
        ++index;
    }
    if (e.Empty()) return std::nullopt;
    return e;
}

// How far past its outline a shape may paint: half its stroke, more where joins are mitred
// or caps square; nullopt when that cannot be read.
std::optional<float> StrokeReach(const Attributes& attrs) {
    const auto stroke = Get(attrs, "stroke");
    if (!stroke || *stroke == "none") return 0.f;
    const auto width = LengthOf(attrs, "stroke-width", 1.f);
    const auto miter = LengthOf(attrs, "stroke-miterlimit", 4.f);
    if (!width || !miter) return std::nullopt;
    const auto join = Get(attrs, "stroke-linejoin");
    const bool mitred = !join || *join == "miter" || *join == "miter-clip" || *join == "arcs";
    // A square cap reaches half the width times the square root of two.
    const float factor = mitred ? std::max(*miter, 1.5f) : 1.5f;
    return std::abs(*width) * 0.5f * factor;
}

// The box a shape may paint; nullopt when it is not plain (then the shape stays).
std::optional<Extent> ShapeExtent(std::string_view name, const Attributes& attrs) {
    for (std::string_view blocker : {"transform", "style", "class", "clip-path", "mask", "filter"})
        if (Get(attrs, blocker)) return std::nullopt;
    Extent e;
    if (name == "circle" || name == "ellipse") {
        const auto cx = LengthOf(attrs, "cx", 0.f), cy = LengthOf(attrs, "cy", 0.f);
        std::optional<float> rx, ry;
        if (name == "circle") {
            rx = ry = LengthOf(attrs, "r", 0.f);
        } else {
            rx = LengthOf(attrs, "rx", 0.f), ry = LengthOf(attrs, "ry", 0.f);
        }
        if (!cx || !cy || !rx || !ry) return std::nullopt;
        e = Extent{*cx - std::abs(*rx), *cy - std::abs(*ry), *cx + std::abs(*rx),
                   *cy + std::abs(*ry)};
    } else if (name == "rect") {
        const auto x = LengthOf(attrs, "x", 0.f), y = LengthOf(attrs, "y", 0.f);
        const auto w = LengthOf(attrs, "width", 0.f), h = LengthOf(attrs, "height", 0.f);
        if (!x || !y || !w || !h) return std::nullopt;
        e = Extent{*x, *y, *x + *w, *y + *h};
    } else if (name == "path") {
        const auto d = Get(attrs, "d");
        if (!d) return std::nullopt;
        const auto path = PathExtent(*d);
        if (!path) return std::nullopt;
        e = *path;
    } else {
        return std::nullopt;
    }
    const auto reach = StrokeReach(attrs);
    if (!reach) return std::nullopt;
    e.X0 -= *reach, e.Y0 -= *reach, e.X1 += *reach, e.Y1 += *reach;
    return e;
}

bool Outside(const Extent& e, const SvgBox& keep, float margin) {
    return e.X1 < keep.X0 - margin || e.X0 > keep.X1 + margin || e.Y1 < keep.Y0 - margin ||
           e.Y0 > keep.Y1 + margin;
}

}  // namespace

bool SvgViewBox(const std::string& svg, SvgBox& box) {
    const std::string_view text(svg);
    const std::size_t open = text.find("<svg");
    if (open == std::string_view::npos) return false;
    const std::size_t end = TagEnd(text, open);
    if (end == std::string_view::npos) return false;
    std::string_view name;
    const auto attrs = ReadAttributes(text.substr(open + 1, end - open - 1), name);
    if (!attrs) return false;
    const auto view = Get(*attrs, "viewBox");
    if (!view) return false;
    float v[4];
    const std::string s(*view);
    const char* p = s.c_str();
    for (float& x : v) {
        while (IsSpace(*p) || *p == ',') ++p;
        char* next = nullptr;
        x = std::strtof(p, &next);
        if (next == p || !std::isfinite(x)) return false;
        p = next;
    }
    if (!(v[2] > 0.f && v[3] > 0.f)) return false;
    box = SvgBox{v[0], v[1], v[0] + v[2], v[1] + v[3]};
    return true;
}

std::string SvgWithoutShapesOutside(const std::string& svg, const SvgBox& keep, float margin) {
    const std::string_view text(svg);
    if (text.find("<style") != std::string_view::npos) return svg;
    const std::size_t open = text.find("<svg");
    if (open == std::string_view::npos) return svg;
    const std::size_t rootEnd = TagEnd(text, open);
    if (rootEnd == std::string_view::npos || text[rootEnd - 1] == '/') return svg;
    // A stroke set on the root reaches every shape: nothing is left out then.
    std::string_view rootName;
    const auto root = ReadAttributes(text.substr(open + 1, rootEnd - open - 1), rootName);
    if (!root) return svg;
    for (const auto& [n, v] : *root)
        if (n.substr(0, 6) == "stroke" || n == "transform" || n == "style") return svg;

    std::string out;
    out.reserve(svg.size());
    std::size_t copied = 0;  // text before this is in `out` or left out
    int depth = 1;           // inside the root
    std::size_t at = rootEnd + 1;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        if (text.compare(at, 4, "<!--") == 0) {
            const std::size_t close = text.find("-->", at + 4);
            if (close == std::string_view::npos) return svg;
            at = close + 3;
            continue;
        }
        const std::size_t end = TagEnd(text, at);
        if (end == std::string_view::npos) return svg;
        const char first = text[at + 1];
        if (first == '!' || first == '?') {
            at = end + 1;
            continue;
        }
        if (first == '/') {
            if (--depth == 0) break;  // the root's end: the rest is copied as it is
            at = end + 1;
            continue;
        }
        const bool selfClosed = text[end - 1] == '/';
        if (depth == 1 && selfClosed) {
            std::string_view name;
            const auto attrs = ReadAttributes(text.substr(at + 1, end - at - 1), name);
            if (attrs) {
                const auto extent = ShapeExtent(name, *attrs);
                if (extent && Outside(*extent, keep, margin)) {
                    out.append(text.substr(copied, at - copied));
                    copied = end + 1;
                }
            }
        }
        if (!selfClosed) ++depth;
        at = end + 1;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace mc::detail
