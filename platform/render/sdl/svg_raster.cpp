/*
 * Parses a limited part of SVG into shapes and draws them to RGBA surfaces with smoothed edges.
 * ParseSvgPicture answers from a cache shared under a mutex or runs Parse, which gives null for
 * text holding anything it does not draw, so that a caller can turn to RasteriseSvgWithSdlImage
 * instead. RasteriseSvgPicture takes the shapes in document order: it maps their outlines to
 * pixels, flattens curves, gathers coverage a band of rows at a time and blends the paint in.
 * Colours stay premultiplied until all shapes are drawn, then become straight, and clear pixels
 * beside drawn ones take on their colour.
 */
#include "platform/render/detail/svg_raster.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <list>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mc::detail {

namespace {

struct Pt {
    float x = 0.f, y = 0.f;
};

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    // The defaults are the identity, so a shape without a transform, or a product begun from a
    // fresh Affine, leaves points where they are.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, e = 0.f, f = 0.f;
    Pt Apply(Pt p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // This transform after `inner`.
    Affine Times(const Affine& inner) const {
        return {a * inner.a + c * inner.b,     b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,     b * inner.c + d * inner.d,
                a * inner.e + c * inner.f + e, b * inner.e + d * inner.f + f};
    }
    // Returns false and leaves `out` alone when the transform flattens the plane to a line or a
    // point, because no pixel can then be traced back to one local point.
    bool Invert(Affine& out) const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return false;
        const float id = 1.f / det;
        // The moved origin has to be undone in the inverse's own scale. With a = 2, d = 4, e = 6
        // and f = 8 the determinant is 8 and the inverse has a = 0.5, d = 0.25, e = -3 and f = -2,
        // so x' = 2x + 6 turns back into x = 0.5x' - 3.
        out = {d * id, -b * id, -c * id, a * id, (c * f - d * e) * id, (b * e - a * f) * id};
        return true;
    }
    // The mean length of the two unit axes after the transform: a rotation gives 1, scale(2 4)
    // gives 3. Stroke widths use it, so an uneven scale widens a stroke equally in all directions.
    float AverageScale() const {
        return (std::sqrt(a * a + b * b) + std::sqrt(c * c + d * d)) * 0.5f;
    }
};

// One stretch of an outline: a line to P[0], a quadratic through P[0] to P[1] or a cubic
// through P[0], P[1] to P[2].
struct Segment {
    enum Kind : std::uint8_t { Line, Quad, Cubic } Type = Line;
    // The starting point is not stored: it is the contour's Start or the end of the segment
    // before, so segments have to be walked in order. Points beyond those the kind uses stay zero.
    Pt P[3];
};
struct Contour {
    Pt Start;
    std::vector<Segment> Segments;
    // Matters to strokes, which draw the stretch from the last point back to the first only when
    // it is set. Fills join those two points either way.
    bool Closed = false;
};

struct Stop {
    float Offset = 0.f;
    float R = 0.f, G = 0.f, B = 0.f, A = 1.f;  // 0..1, not premultiplied
};
struct Gradient {
    bool Radial = false;
    bool UserSpace = false;  // gradientUnits="userSpaceOnUse"; else the shape's box
    // By default the axis runs from the left edge to the right edge of the shape's box.
    float X1 = 0.f, Y1 = 0.f, X2 = 1.f, Y2 = 0.f;
    float Cx = 0.5f, Cy = 0.5f, R = 0.5f;
    std::vector<Stop> Stops;
    // Filled by BuildLut once the whole text is read. A gradient without stops keeps it zero, and
    // Parse then lets no fill point to it.
    std::uint32_t Lut[256] = {};  // straight RGBA as 0xAABBGGRR
};

struct Paint {
    enum Kind : std::uint8_t { None, Solid, Gradient } Type = None;
    float R = 0.f, G = 0.f, B = 0.f;
    std::string GradientId;
    // Set at the end of Parse from GradientId and not owned: it points into SvgPicture::Gradients.
    // The enumerator above hides the struct's name in here, hence the qualified type.
    const detail::Gradient* Grad = nullptr;
};

struct Shape {
    std::vector<Contour> Contours;
    Affine Transform;
    Paint Fill, Stroke;
    float FillOpacity = 1.f, StrokeOpacity = 1.f;
    float StrokeWidth = 1.f;
    // Serves two ends: gradients given in fractions of the box are placed by it, and
    // RasteriseSvgPicture uses it to pass over shapes outside the region.
    float X0 = 0.f, Y0 = 0.f, X1 = 0.f, Y1 = 0.f;  // the outline's box, local units
};

}  // namespace

struct SvgPicture {
    float Width = 0.f, Height = 0.f;
    float VbX = 0.f, VbY = 0.f, VbW = 0.f, VbH = 0.f;
    std::vector<Shape> Shapes;
    // Held by pointer so that each gradient keeps its address while the vector grows and when the
    // picture is handed on; the fills' Grad pointers rely on that.
    std::vector<std::unique_ptr<Gradient>> Gradients;
};

namespace {

// ---- parsing ----

bool IsSpace(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// Reads a number at `s` (after separators); false when there is none.
bool Number(std::string_view& s, float& out) {
    // `s` moves on only when a number was read, so calls can be chained: "10,20" gives 10 and
    // leaves ",20", which the next call reads as 20. "1-2" likewise gives 1 and then -2.
    std::size_t i = 0;
    while (i < s.size() && (IsSpace(s[i]) || s[i] == ',')) ++i;
    // std::from_chars takes no leading plus sign, so it is stepped over here.
    if (i < s.size() && s[i] == '+') ++i;
    const char* begin = s.data() + i;
    const auto r = std::from_chars(begin, s.data() + s.size(), out);
    if (r.ec != std::errc() || !std::isfinite(out)) return false;
    s.remove_prefix(std::size_t(r.ptr - s.data()));
    return true;
}

// The text must be one number with at most "px" right after it and spaces: "12px" gives 12, while
// "50%" and "1em" are refused because something is left over.
bool WholeNumber(std::string_view s, float& out) {
    if (!Number(s, out)) return false;
    if (s.size() >= 2 && s.substr(0, 2) == "px") s.remove_prefix(2);
    for (char c : s)
        if (!IsSpace(c)) return false;
    return true;
}

// "50%" as 0.5, "0.5" as 0.5.
bool Fraction(std::string_view s, float& out) {
    if (!Number(s, out)) return false;
    if (!s.empty() && s[0] == '%') {
        out *= 0.01f;
        s.remove_prefix(1);
    }
    for (char c : s)
        if (!IsSpace(c)) return false;
    return true;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Knows black, white, #rgb and #rrggbb. Any other colour name returns false, which makes Parse
// give up the whole picture rather than draw a wrong colour.
bool Colour(std::string_view s, float& r, float& g, float& b) {
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    if (s == "black") return r = g = b = 0.f, true;
    if (s == "white") return r = g = b = 1.f, true;
    if (s.empty() || s[0] != '#') return false;
    s.remove_prefix(1);
    int v[6];
    // Checked before the loop below, which writes one entry of `v` per digit and has room for six.
    if (s.size() != 3 && s.size() != 6) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((v[i] = Hex(s[i])) < 0) return false;
    if (s.size() == 3) {
        // A single digit stands for itself doubled, and d * 16 + d is d * 17: "f" gives 255 and
        // "8" gives 136.
        r = float(v[0] * 17) / 255.f, g = float(v[1] * 17) / 255.f, b = float(v[2] * 17) / 255.f;
    } else {
        r = float(v[0] * 16 + v[1]) / 255.f, g = float(v[2] * 16 + v[3]) / 255.f,
        b = float(v[4] * 16 + v[5]) / 255.f;
    }
    return true;
}

bool ParsePaint(std::string_view s, Paint& p) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    if (s == "none") {
        p = Paint{};
        return true;
    }
    // The length test asks for an id of at least one character. "url(#a)" has 7 characters, so one
    // character is taken from position 5, the "a". Only the id is kept here; Parse looks up the
    // gradient at the end of the text.
    if (s.size() > 6 && s.substr(0, 5) == "url(#" && s.back() == ')') {
        p = Paint{};
        p.Type = Paint::Gradient;
        p.GradientId = std::string(s.substr(5, s.size() - 6));
        return true;
    }
    p = Paint{};
    p.Type = Paint::Solid;
    return Colour(s, p.R, p.G, p.B);
}

// "translate(x y) rotate(a) scale(b c)": translate, rotate, scale and matrix, in order.
bool ParseTransform(std::string_view s, Affine& out) {
    Affine t;
    for (;;) {
        while (!s.empty() && (IsSpace(s.front()) || s.front() == ',')) s.remove_prefix(1);
        if (s.empty()) break;
        const std::size_t open = s.find('(');
        const std::size_t close = s.find(')');
        if (open == std::string_view::npos || close == std::string_view::npos || close < open)
            return false;
        std::string_view name = s.substr(0, open);
        while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
        std::string_view args = s.substr(open + 1, close - open - 1);
        float v[6];
        int n = 0;
        while (n < 6 && Number(args, v[n])) ++n;
        // At most six numbers are read above, so a seventh, or any text that is not a separator,
        // is still in `args` here and makes the transform fail.
        for (char c : args)
            if (!IsSpace(c) && c != ',') return false;
        Affine m;
        if (name == "translate" && (n == 1 || n == 2)) {
            m.e = v[0];
            m.f = n == 2 ? v[1] : 0.f;
        } else if (name == "scale" && (n == 1 || n == 2)) {
            m.a = v[0];
            m.d = n == 2 ? v[1] : v[0];
        } else if (name == "rotate" && (n == 1 || n == 3)) {
            const float r = v[0] * 0.017453292519943295f;
            const float cs = std::cos(r), sn = std::sin(r);
            // A positive angle turns x towards y: rotate(90) takes (1, 0) to (0, 1), which is
            // clockwise on a screen whose y runs down.
            m = {cs, sn, -sn, cs, 0.f, 0.f};
            if (n == 3) {  // about (v[1], v[2])
                const Affine to{1.f, 0.f, 0.f, 1.f, v[1], v[2]}, back{1.f, 0.f, 0.f, 1.f, -v[1], -v[2]};
                // Read from the right: the centre is moved to the origin, turned, then moved back.
                // With rotate(90 10 0) the point (10, 0) stays and (11, 0) goes to (10, 1).
                m = to.Times(m).Times(back);
            }
        } else if (name == "matrix" && n == 6) {
            m = {v[0], v[1], v[2], v[3], v[4], v[5]};
        } else {
            return false;
        }
        // Each further function goes on the inner side, so the last one written acts on a point
        // first: "translate(10 0) scale(2)" takes x = 1 to 2 and then to 12.
        t = t.Times(m);
        s.remove_prefix(close + 1);
    }
    // Written only on success, so a refused transform leaves the caller's value as it was.
    out = t;
    return true;
}

// Absolute M, L, H, V, Q, C and Z; anything else (relative or arc commands) is not drawn here.
bool ParsePath(std::string_view d, std::vector<Contour>& out) {
    char cmd = 0;
    Pt cur, start;
    // The contour being added to, or null after a Z. It points into `out`, whose growth may move
    // the contours, so it is set anew after each push_back.
    Contour* c = nullptr;
    for (;;) {
        while (!d.empty() && (IsSpace(d.front()) || d.front() == ',')) d.remove_prefix(1);
        if (d.empty()) break;
        const char ch = d.front();
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
            cmd = ch;
            d.remove_prefix(1);
            if (cmd == 'Z') {
                if (c) {
                    c->Closed = true;
                    // After a Z the pen is back at the contour's start. With `c` null, a drawing
                    // command that follows without an M opens a new contour there.
                    cur = start;
                }
                c = nullptr;
                continue;
            }
        } else if (cmd == 0 || cmd == 'Z') {
            // Numbers need a command to belong to: they are refused before the first letter and
            // right after a Z.
            return false;
        }
        auto need = [&](int n, float* v) {
            for (int i = 0; i < n; ++i)
                if (!Number(d, v[i])) return false;
            return true;
        };
        float v[6];
        switch (cmd) {
            case 'M':
                if (!need(2, v)) return false;
                out.push_back(Contour{});
                c = &out.back();
                cur = start = c->Start = {v[0], v[1]};
                // `cmd` also stays in force for L, H, V, Q and C, so their numbers may repeat
                // without the letter. "M0 0 10 0 10 10" is one start and two lines.
                cmd = 'L';  // further pairs are lines
                break;
            case 'L':
            case 'H':
            case 'V': {
                if (!c) {
                    out.push_back(Contour{});
                    c = &out.back();
                    c->Start = start = cur;
                }
                // Starting from the current point keeps the coordinate that H or V does not give.
                Pt to = cur;
                if (cmd == 'L') {
                    if (!need(2, v)) return false;
                    to = {v[0], v[1]};
                } else if (cmd == 'H') {
                    if (!need(1, v)) return false;
                    to.x = v[0];
                } else {
                    if (!need(1, v)) return false;
                    to.y = v[0];
                }
                Segment s;
                s.Type = Segment::Line;
                s.P[0] = to;
                c->Segments.push_back(s);
                cur = to;
                break;
            }
            case 'Q':
            case 'C': {
                if (!c) {
                    out.push_back(Contour{});
                    c = &out.back();
                    c->Start = start = cur;
                }
                Segment s;
                if (cmd == 'Q') {
                    if (!need(4, v)) return false;
                    s.Type = Segment::Quad;
                    s.P[0] = {v[0], v[1]}, s.P[1] = {v[2], v[3]};
                    cur = s.P[1];
                } else {
                    if (!need(6, v)) return false;
                    s.Type = Segment::Cubic;
                    s.P[0] = {v[0], v[1]}, s.P[1] = {v[2], v[3]}, s.P[2] = {v[4], v[5]};
                    cur = s.P[2];
                }
                c->Segments.push_back(s);
                break;
            }
            default:
                // Lower-case letters, z among them, end up here as well as the commands with no
                // case above.
                return false;
        }
    }
    return true;
}

// How far a cubic's control points stand from the ends of a quarter circle, as a share of the
// radius.
constexpr float KAPPA = 0.5522847493f;

// Four cubics, from the rightmost point on towards greater y and round. With a radius of 10 the
// control points stand about 5.52 from the ends of each quarter. The caller has made sure that
// both radii are positive.
void AddEllipse(std::vector<Contour>& out, float cx, float cy, float rx, float ry) {
    Contour c;
    c.Start = {cx + rx, cy};
    c.Closed = true;
    const float kx = rx * KAPPA, ky = ry * KAPPA;
    auto cubic = [&](Pt a, Pt b, Pt to) {
        Segment s;
        s.Type = Segment::Cubic;
        s.P[0] = a, s.P[1] = b, s.P[2] = to;
        c.Segments.push_back(s);
    };
    cubic({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    cubic({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    cubic({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    cubic({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
    out.push_back(std::move(c));
}

void AddRect(std::vector<Contour>& out, float x, float y, float w, float h, float rx, float ry) {
    Contour c;
    c.Closed = true;
    auto line = [&](Pt to) {
        Segment s;
        s.Type = Segment::Line;
        s.P[0] = to;
        c.Segments.push_back(s);
    };
    auto cubic = [&](Pt a, Pt b, Pt to) {
        Segment s;
        s.Type = Segment::Cubic;
        s.P[0] = a, s.P[1] = b, s.P[2] = to;
        c.Segments.push_back(s);
    };
    // One radius at zero or below is enough for square corners. The fourth side is not added as a
    // line; Closed supplies it.
    if (rx <= 0.f || ry <= 0.f) {
        c.Start = {x, y};
        line({x + w, y});
        line({x + w, y + h});
        line({x, y + h});
    } else {
        // Radii stop at half a side so that opposite corners cannot overlap: a width of 10 with rx
        // 8 is drawn with 5, and the straight stretch between them shrinks to nothing.
        rx = std::min(rx, w * 0.5f), ry = std::min(ry, h * 0.5f);
        // Measured from the corner, not from the curve's end: with a radius of 10 the control
        // points lie about 4.48 from the corner, which is the same as 5.52 from the ends.
        const float kx = rx * (1.f - KAPPA), ky = ry * (1.f - KAPPA);
        c.Start = {x + rx, y};
        line({x + w - rx, y});
        cubic({x + w - kx, y}, {x + w, y + ky}, {x + w, y + ry});
        line({x + w, y + h - ry});
        cubic({x + w, y + h - ky}, {x + w - kx, y + h}, {x + w - rx, y + h});
        line({x + rx, y + h});
        cubic({x + kx, y + h}, {x, y + h - ky}, {x, y + h - ry});
        line({x, y + ry});
        cubic({x, y + ky}, {x + kx, y}, {x + rx, y});
    }
    out.push_back(std::move(c));
}

// The presentation attributes a group hands down to what it holds.
struct Style {
    Affine Transform;
    // What a shape gets when no attribute says otherwise: a solid black fill and no stroke.
    Paint Fill{Paint::Solid, 0.f, 0.f, 0.f, {}, nullptr};
    Paint Stroke;
    float FillOpacity = 1.f, StrokeOpacity = 1.f, Opacity = 1.f, StrokeWidth = 1.f;
};

struct Attribute {
    // Both are views into the text being parsed and must not outlive it; Parse copies the ids it
    // has to keep.
    std::string_view Name, Value;
};

// Attributes of a tag from just after its name to its end; false on a malformed one.
bool ReadTagAttributes(std::string_view body, std::vector<Attribute>& out) {
    out.clear();
    for (;;) {
        while (!body.empty() && IsSpace(body.front())) body.remove_prefix(1);
        if (body.empty()) return true;
        const std::size_t eq = body.find('=');
        if (eq == std::string_view::npos) return false;
        std::string_view name = body.substr(0, eq);
        while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
        body.remove_prefix(eq + 1);
        while (!body.empty() && IsSpace(body.front())) body.remove_prefix(1);
        if (body.empty() || (body.front() != '"' && body.front() != '\'')) return false;
        const char q = body.front();
        const std::size_t end = body.find(q, 1);
        if (end == std::string_view::npos) return false;
        // `end` counts from the opening quote, so the value has end - 1 characters: in a quoted ab
        // the closing quote is at 3 and two characters are taken. Entities in the value are not
        // decoded.
        out.push_back({name, body.substr(1, end - 1)});
        body.remove_prefix(end + 1);
    }
}

// Applies a presentation attribute to `st`; false when `name` is not one, or its value is not
// drawn here.
bool StyleAttribute(const Attribute& at, Style& st, bool& known) {
    // Three outcomes: true with `known` set means the attribute is dealt with, true with it clear
    // leaves the attribute to the caller, and false means a style whose value cannot be drawn.
    known = true;
    const auto& n = at.Name;
    if (n == "fill") return ParsePaint(at.Value, st.Fill);
    if (n == "stroke") return ParsePaint(at.Value, st.Stroke);
    if (n == "fill-opacity") return WholeNumber(at.Value, st.FillOpacity);
    if (n == "stroke-opacity") return WholeNumber(at.Value, st.StrokeOpacity);
    if (n == "opacity") return WholeNumber(at.Value, st.Opacity);
    if (n == "stroke-width") return WholeNumber(at.Value, st.StrokeWidth);
    // StrokeLines draws joins and caps round, so another value is refused.
    if (n == "stroke-linejoin" || n == "stroke-linecap") return at.Value == "round";
    if (n == "transform") {
        Affine t;
        if (!ParseTransform(at.Value, t)) return false;
        // The inherited transform stays on the outer side: the element's own acts first, then
        // those of the groups around it.
        st.Transform = st.Transform.Times(t);
        return true;
    }
    known = false;
    return true;
}

void BoxOf(Shape& s) {
    // The outline's box in local units, curves by their points along them.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto add = [&](Pt p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    };
    for (const Contour& c : s.Contours) {
        Pt cur = c.Start;
        add(cur);
        for (const Segment& g : c.Segments) {
            if (g.Type == Segment::Line) {
                cur = g.P[0];
                add(cur);
                continue;
            }
            // Points on the curve are taken because control points may lie well outside it and
            // would stretch a gradient fitted to the box. A quadratic from (0, 0) through (10, 20)
            // to (20, 0) rises only to y = 10, which step 8 finds.
            for (int i = 1; i <= 16; ++i) {
                const float t = float(i) / 16.f, u = 1.f - t;
                Pt p;
                if (g.Type == Segment::Quad) {
                    p = {u * u * cur.x + 2 * u * t * g.P[0].x + t * t * g.P[1].x,
                         u * u * cur.y + 2 * u * t * g.P[0].y + t * t * g.P[1].y};
                } else {
                    p = {u * u * u * cur.x + 3 * u * u * t * g.P[0].x + 3 * u * t * t * g.P[1].x +
                             t * t * t * g.P[2].x,
                         u * u * u * cur.y + 3 * u * u * t * g.P[0].y + 3 * u * t * t * g.P[1].y +
                             t * t * t * g.P[2].y};
                }
                add(p);
            }
            cur = g.Type == Segment::Quad ? g.P[1] : g.P[2];
        }
    }
    s.X0 = x0, s.Y0 = y0, s.X1 = x1, s.Y1 = y1;
}

// Needs the stops in rising order of offset, which Parse sees to as it reads them. Entry i is the
// colour at i / 255 along the gradient; places before the first stop or after the last take that
// stop's colour.
void BuildLut(Gradient& g) {
    if (g.Stops.empty()) return;
    for (int i = 0; i < 256; ++i) {
        const float t = float(i) / 255.f;
        Stop c = g.Stops.front();
        if (t >= g.Stops.back().Offset) {
            c = g.Stops.back();
        } else if (t > g.Stops.front().Offset) {
            for (std::size_t k = 1; k < g.Stops.size(); ++k) {
                const Stop& a = g.Stops[k - 1];
                const Stop& b = g.Stops[k];
                if (t <= b.Offset) {
                    const float span = b.Offset - a.Offset;
                    const float u = span > 0.f ? (t - a.Offset) / span : 1.f;
                    // Colours are mixed straight, not premultiplied. With stops at 0.25 and 0.75,
                    // entry 102 lies at 0.4, so `u` is 0.15 / 0.5 = 0.3 and 30% of the way to the
                    // second colour.
                    c = {t, a.R + (b.R - a.R) * u, a.G + (b.G - a.G) * u, a.B + (b.B - a.B) * u,
                         a.A + (b.A - a.A) * u};
                    break;
                }
            }
        }
        auto q = [](float v) { return std::uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
        g.Lut[i] = q(c.R) | q(c.G) << 8 | q(c.B) << 16 | q(c.A) << 24;
    }
}

// Reads the text once from tag to tag; text between tags is passed over. Whatever the drawing code
// cannot reproduce returns null at once, so a picture is never returned with a part silently
// missing for that reason.
std::unique_ptr<SvgPicture> Parse(const std::string& text) {
    auto pic = std::make_unique<SvgPicture>();
    // Points into pic->Gradients, for looking fills up by id after the last tag.
    std::unordered_map<std::string, Gradient*> gradients;
    std::vector<Style> styles;  // open groups; styles.back() is what a child starts from
    std::vector<std::string_view> open;  // names of open elements
    Gradient* gradient = nullptr;        // the gradient whose stops are being read
    std::vector<Attribute> attrs;
    bool root = false;
    std::string_view s = text;
    std::size_t at = 0;
    while ((at = s.find('<', at)) != std::string_view::npos) {
        if (s.compare(at, 4, "<!--") == 0) {
            const std::size_t end = s.find("-->", at + 4);
            if (end == std::string_view::npos) return nullptr;
            at = end + 3;
            continue;
        }
        if (s.compare(at, 2, "<?") == 0) {
            const std::size_t end = s.find("?>", at + 2);
            if (end == std::string_view::npos) return nullptr;
            at = end + 2;
            continue;
        }
        if (s.compare(at, 2, "<!") == 0) return nullptr;  // a doctype or CDATA: not ours
        // Quotes are not looked at here. A '>' inside a quoted value cuts the tag short, and
        // ReadTagAttributes then finds no closing quote and the text is refused.
        const std::size_t end = s.find('>', at);
        if (end == std::string_view::npos) return nullptr;
        std::string_view tag = s.substr(at + 1, end - at - 1);
        at = end + 1;
        if (!tag.empty() && tag.front() == '/') {
            std::string_view name = tag.substr(1);
            while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
            // Elements must close in the reverse order of their opening; an unexpected closing tag
            // ends the parse.
            if (open.empty() || open.back() != name) return nullptr;
            open.pop_back();
            // These three push a style when they open, and gradients and stops do not. The pops
            // have to match that exactly, or later shapes would take the wrong group's style.
            if (name == "g" || name == "svg" || name == "defs") styles.pop_back();
            if (name == "linearGradient" || name == "radialGradient") gradient = nullptr;
            continue;
        }
        const bool selfClosing = !tag.empty() && tag.back() == '/';
        // The slash must go before the name and attributes are read: "<g/>" would otherwise be
        // named "g/", and a slash after the last attribute would count as a malformed one.
        if (selfClosing) tag.remove_suffix(1);
        std::size_t nameEnd = 0;
        while (nameEnd < tag.size() && !IsSpace(tag[nameEnd])) ++nameEnd;
        const std::string_view name = tag.substr(0, nameEnd);
        if (!ReadTagAttributes(tag.substr(nameEnd), attrs)) return nullptr;

        if (name == "svg") {
            if (root) return nullptr;
            root = true;
            bool haveBox = false;
            for (const Attribute& a : attrs) {
                if (a.Name == "width") {
                    if (!WholeNumber(a.Value, pic->Width)) return nullptr;
                } else if (a.Name == "height") {
                    if (!WholeNumber(a.Value, pic->Height)) return nullptr;
                } else if (a.Name == "viewBox") {
                    std::string_view v = a.Value;
                    if (!Number(v, pic->VbX) || !Number(v, pic->VbY) || !Number(v, pic->VbW) ||
                        !Number(v, pic->VbH))
                        return nullptr;
                    haveBox = true;
                } else if (a.Name != "xmlns" && a.Name != "version") {
                    // Presentation attributes on the root are refused too, which is why the first
                    // style can start from plain defaults.
                    return nullptr;
                }
            }
            // Without a viewBox, user units are the picture's own units from (0, 0). With one, a
            // missing width or height is taken from it just below, so either may be left out.
            if (!haveBox) pic->VbX = pic->VbY = 0.f, pic->VbW = pic->Width, pic->VbH = pic->Height;
            if (pic->Width <= 0.f) pic->Width = pic->VbW;
            if (pic->Height <= 0.f) pic->Height = pic->VbH;
            if (!(pic->Width > 0.f && pic->Height > 0.f && pic->VbW > 0.f && pic->VbH > 0.f))
                return nullptr;
            // SDL_image fits a view box of another shape into the picture, centred: not ours.
            if (std::fabs(pic->Width / pic->Height - pic->VbW / pic->VbH) >
                1e-3f * (pic->Width / pic->Height))
                return nullptr;
            styles.push_back(Style{});
            if (!selfClosing) open.push_back(name);
            continue;
        }
        if (!root || styles.empty()) return nullptr;
        if (name == "defs") {
            if (!attrs.empty()) return nullptr;
            if (!selfClosing) {
                open.push_back(name);
                // Pushed unchanged, so that the closing tag has a style to pop as it does for a
                // group.
                styles.push_back(styles.back());
            }
            continue;
        }
        if (name == "linearGradient" || name == "radialGradient") {
            auto g = std::make_unique<Gradient>();
            g->Radial = name == "radialGradient";
            std::string id;
            // Read only so that fx and fy are accepted and checked as numbers; the values go no
            // further.
            float fx = 0.f, fy = 0.f;
            for (const Attribute& a : attrs) {
                // Stays null for an attribute that the gradient's kind does not have, such as "r"
                // on a linear one, and that refuses the picture below.
                float* target = nullptr;
                if (a.Name == "id") {
                    id = std::string(a.Value);
                    continue;
                }
                if (a.Name == "gradientUnits") {
                    if (a.Value == "userSpaceOnUse") g->UserSpace = true;
                    else if (a.Value != "objectBoundingBox") return nullptr;
                    continue;
                }
                if (!g->Radial) {
                    if (a.Name == "x1") target = &g->X1;
                    else if (a.Name == "y1") target = &g->Y1;
                    else if (a.Name == "x2") target = &g->X2;
                    else if (a.Name == "y2") target = &g->Y2;
                } else {
                    if (a.Name == "cx") target = &g->Cx;
                    else if (a.Name == "cy") target = &g->Cy;
                    else if (a.Name == "r") target = &g->R;
                    // SDL_image draws a radial gradient from its centre, the focus aside.
                    else if (a.Name == "fx") target = &fx;
                    else if (a.Name == "fy") target = &fy;
                }
                if (!target || !Fraction(a.Value, *target)) return nullptr;
            }
            if (id.empty()) return nullptr;
            gradient = g.get();
            // The address is taken before the owner moves into the picture and stays good
            // afterwards. When two gradients share an id, the later one replaces the earlier in
            // this map.
            gradients[id] = g.get();
            pic->Gradients.push_back(std::move(g));
            if (!selfClosing) open.push_back(name);
            else gradient = nullptr;
            continue;
        }
        if (name == "stop") {
            if (!gradient) return nullptr;
            Stop st;
            float opacity = 1.f;
            for (const Attribute& a : attrs) {
                if (a.Name == "offset") {
                    if (!Fraction(a.Value, st.Offset)) return nullptr;
                } else if (a.Name == "stop-color") {
                    if (!Colour(a.Value, st.R, st.G, st.B)) return nullptr;
                } else if (a.Name == "stop-opacity") {
                    if (!WholeNumber(a.Value, opacity)) return nullptr;
                } else {
                    return nullptr;
                }
            }
            st.A = std::clamp(opacity, 0.f, 1.f);
            st.Offset = std::clamp(st.Offset, 0.f, 1.f);
            // Keeps the offsets from falling, as BuildLut needs: a stop at 0.4 after one at 0.6 is
            // moved to 0.6, which makes a sharp change of colour there.
            if (!gradient->Stops.empty()) st.Offset = std::max(st.Offset, gradient->Stops.back().Offset);
            gradient->Stops.push_back(st);
            if (!selfClosing) open.push_back(name);
            continue;
        }
        // A copy of the enclosing group's style; the element's own attributes change only the
        // copy, and a group pushes it for its children.
        Style st = styles.back();
        Shape shape;
        bool ok = true;
        float v[6] = {0, 0, 0, 0, 0, 0};  // the shape's numbers by their place below
        bool haveRx = false, haveRy = false;
        std::string_view pathData, points;
        for (const Attribute& a : attrs) {
            bool known = false;
            if (!StyleAttribute(a, st, known)) return nullptr;
            if (known) continue;
            if (a.Name == "id") continue;
            int slot = -1;
            if (name == "circle") {
                slot = a.Name == "cx" ? 0 : a.Name == "cy" ? 1 : a.Name == "r" ? 2 : -1;
            } else if (name == "ellipse") {
                slot = a.Name == "cx" ? 0 : a.Name == "cy" ? 1 : a.Name == "rx" ? 2
                       : a.Name == "ry" ? 3 : -1;
            } else if (name == "rect") {
                slot = a.Name == "x" ? 0 : a.Name == "y" ? 1 : a.Name == "width" ? 2
                       : a.Name == "height" ? 3 : a.Name == "rx" ? 4 : a.Name == "ry" ? 5 : -1;
                haveRx |= a.Name == "rx";
                haveRy |= a.Name == "ry";
            } else if (name == "path" && a.Name == "d") {
                pathData = a.Value;
                continue;
            } else if (name == "polygon" && a.Name == "points") {
                points = a.Value;
                continue;
            }
            // A slot of -1 is an attribute this element does not draw, a class for example, and it
            // refuses the picture just as an unreadable number does. Groups have no slots, so they
            // may carry only an id and style attributes.
            if (slot < 0 || !WholeNumber(a.Value, v[slot])) return nullptr;
        }
        if (name == "g") {
            if (!selfClosing) {
                styles.push_back(st);
                open.push_back(name);
            }
            continue;
        }
        if (name == "circle") {
            // A radius of zero or less adds no contour, and the shape is dropped further down
            // without failing the picture.
            if (v[2] > 0.f) AddEllipse(shape.Contours, v[0], v[1], v[2], v[2]);
        } else if (name == "ellipse") {
            if (v[2] > 0.f && v[3] > 0.f) AddEllipse(shape.Contours, v[0], v[1], v[2], v[3]);
        } else if (name == "rect") {
            // One corner radius given alone serves for both axes.
            if (haveRx && !haveRy) v[5] = v[4];
            if (haveRy && !haveRx) v[4] = v[5];
            if (v[2] > 0.f && v[3] > 0.f) AddRect(shape.Contours, v[0], v[1], v[2], v[3], v[4], v[5]);
        } else if (name == "path") {
            ok = ParsePath(pathData, shape.Contours);
        } else if (name == "polygon") {
            Contour c;
            c.Closed = true;
            float x, y;
            bool first = true;
            while (Number(points, x)) {
                // Coordinates come in pairs, so an x without its y refuses the picture.
                if (!Number(points, y)) return nullptr;
                if (first) {
                    c.Start = {x, y};
                    first = false;
                } else {
                    Segment g;
                    // A new Segment is a line, so only its end needs setting.
                    g.P[0] = {x, y};
                    c.Segments.push_back(g);
                }
            }
            for (char ch : points)
                if (!IsSpace(ch) && ch != ',') return nullptr;
            if (!first) shape.Contours.push_back(std::move(c));
        } else {
            return nullptr;  // an element not drawn here
        }
        if (!ok) return nullptr;
        if (!selfClosing) {
            // A shape's own content (a <title>, say) is not ours.
            const std::size_t close = s.find('<', at);
            if (close == std::string_view::npos || s.compare(close, 2 + name.size(), "</" + std::string(name)) != 0)
                return nullptr;
            const std::size_t closeEnd = s.find('>', close);
            if (closeEnd == std::string_view::npos) return nullptr;
            // The closing tag is stepped over here because shapes are not put on `open`; the main
            // loop would find nothing to match it with.
            at = closeEnd + 1;
        }
        if (shape.Contours.empty()) continue;
        shape.Transform = st.Transform;
        shape.Fill = st.Fill;
        shape.Stroke = st.Stroke;
        // Opacity is multiplied into each paint on its own: a fill-opacity of 0.5 under an opacity
        // of 0.5 fills at 0.25.
        shape.FillOpacity = std::clamp(st.FillOpacity * st.Opacity, 0.f, 1.f);
        shape.StrokeOpacity = std::clamp(st.StrokeOpacity * st.Opacity, 0.f, 1.f);
        shape.StrokeWidth = st.StrokeWidth;
        if (shape.Stroke.Type == Paint::Gradient) return nullptr;  // not in our pictures
        BoxOf(shape);
        pic->Shapes.push_back(std::move(shape));
    }
    // A text without a root, or with an element still open at its end, is refused.
    if (!root || !open.empty()) return nullptr;
    for (auto& g : pic->Gradients) BuildLut(*g);
    for (Shape& sh : pic->Shapes) {
        if (sh.Fill.Type != Paint::Gradient) continue;
        // Looked up only now, so a gradient may stand after the shapes that use it.
        const auto it = gradients.find(sh.Fill.GradientId);
        // An unknown gradient: SDL_image leaves the fill out.
        if (it == gradients.end() || it->second->Stops.empty()) sh.Fill.Type = Paint::None;
        else sh.Fill.Grad = it->second;
    }
    return pic;
}

// ---- rasterising ----

// Flattens the segment from `from` into points appended to `out` (the end point included),
// within a quarter pixel of the curve.
void Flatten(Pt from, const Segment& g, std::vector<Pt>& out) {
    if (g.Type == Segment::Line) {
        out.push_back(g.P[0]);
        return;
    }
    constexpr float TOLERANCE = 0.25f;
    if (g.Type == Segment::Quad) {
        const float dx = from.x - 2 * g.P[0].x + g.P[1].x, dy = from.y - 2 * g.P[0].y + g.P[1].y;
        // Cutting the curve into n equal steps leaves it at most L / (4 n * n) from its chords, L
        // being the length of (dx, dy). From (0, 0) through (8, 8) to (16, 0) L is 16, which gives
        // 4 steps. At least one step is needed to add the end point; the upper limit bounds the
        // work, at the price of accuracy on huge curves.
        const int n = std::clamp(int(std::ceil(std::sqrt(0.25f * std::sqrt(dx * dx + dy * dy) / TOLERANCE))), 1, 64);
        for (int i = 1; i <= n; ++i) {
            const float t = float(i) / float(n), u = 1.f - t;
            out.push_back({u * u * from.x + 2 * u * t * g.P[0].x + t * t * g.P[1].x,
                           u * u * from.y + 2 * u * t * g.P[0].y + t * t * g.P[1].y});
        }
        return;
    }
    const float ax = from.x - 2 * g.P[0].x + g.P[1].x, ay = from.y - 2 * g.P[0].y + g.P[1].y;
    const float bx = g.P[0].x - 2 * g.P[1].x + g.P[2].x, by = g.P[0].y - 2 * g.P[1].y + g.P[2].y;
    // A cubic bends most at one of its ends, so the larger of its two second differences decides
    // the steps for the whole curve. A value of 3 gives sqrt(0.75 * 3 / 0.25) = 3 steps.
    const float m = std::sqrt(std::max(ax * ax + ay * ay, bx * bx + by * by));
    const int n = std::clamp(int(std::ceil(std::sqrt(0.75f * m / TOLERANCE))), 1, 96);
    for (int i = 1; i <= n; ++i) {
        const float t = float(i) / float(n), u = 1.f - t;
        const float w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
        out.push_back({w0 * from.x + w1 * g.P[0].x + w2 * g.P[1].x + w3 * g.P[2].x,
                       w0 * from.y + w1 * g.P[0].y + w2 * g.P[1].y + w3 * g.P[2].y});
    }
}

struct Poly {
    std::vector<Pt> Points;
    bool Closed = false;
};

// The shape's outlines in pixels of the raster.
std::vector<Poly> Outlines(const Shape& s, const Affine& m) {
    std::vector<Poly> out;
    for (const Contour& c : s.Contours) {
        Poly p;
        p.Closed = c.Closed;
        Pt from = m.Apply(c.Start);
        p.Points.push_back(from);
        for (const Segment& g : c.Segments) {
            Segment t = g;
            // Control points are mapped before flattening, which an affine transform allows
            // without changing the curve. The tolerance is then in pixels, and a shape drawn
            // larger gets more steps.
            for (Pt& q : t.P) q = m.Apply(q);
            Flatten(from, t, p.Points);
            // Flatten ends with the segment's own end point, so the next segment starts exactly
            // there and the outline has no gap.
            from = p.Points.back();
        }
        out.push_back(std::move(p));
    }
    return out;
}

// A coverage area: the signed area each edge leaves in each cell, summed along a row into
// the cover of each pixel (the pixel's area inside the outline, its winding clamped to one).
class Coverage {
  public:
    void Reset(int x0, int y0, int w, int h) {
        _x0 = x0, _y0 = y0, _w = w, _h = h;
        // Two spare cells a row: an edge clamped to the right border x = w writes to cells w and w
        // + 1. Composite does not read them, but without them the writes would run into the next
        // row.
        _acc.assign(std::size_t(w + 2) * std::size_t(h), 0.f);
    }
    // An edge in raster pixels.
    void Edge(Pt a, Pt b) {
        float x0 = a.x - float(_x0), y0 = a.y - float(_y0);
        float x1 = b.x - float(_x0), y1 = b.y - float(_y0);
        const float W = float(_w);
        // Parts left of the area count as if on its left side, parts right of it do not show.
        auto piece = [&](float ax, float ay, float bx, float by) {
            Line(std::clamp(ax, 0.f, W), ay, std::clamp(bx, 0.f, W), by);
        };
        // Cut where the edge crosses x = 0 and x = W, so each piece lies on one side.
        float cuts[2];
        int n = 0;
        for (float xc : {0.f, W}) {
            if ((x0 < xc) != (x1 < xc) && x0 != x1) {
                // With a width of 10, an edge from x = -5 to x = 15 is cut at 0.25 and 0.75. The
                // first piece is pressed onto the left border, where it still counts for the
                // pixels to its right, and the last onto the right border, where it colours
                // nothing.
                const float t = (xc - x0) / (x1 - x0);
                if (t > 0.f && t < 1.f) cuts[n++] = t;
            }
        }
        // An edge running leftwards crosses the right border first, though the left one is tested
        // first, so its cuts come out in reverse.
        if (n == 2 && cuts[0] > cuts[1]) std::swap(cuts[0], cuts[1]);
        float px = x0, py = y0, prev = 0.f;
        for (int i = 0; i <= n; ++i) {
            const float t = i < n ? cuts[i] : 1.f;
            if (t <= prev) continue;
            // The last piece uses the end point as given, not a computed one, so neighbouring
            // edges meet without rounding gaps.
            const float qx = i < n ? x0 + (x1 - x0) * t : x1, qy = i < n ? y0 + (y1 - y0) * t : y1;
            piece(px, py, qx, qy);
            px = qx, py = qy, prev = t;
        }
    }
    int X0() const { return _x0; }
    int Y0() const { return _y0; }
    int W() const { return _w; }
    int H() const { return _h; }
    float* Row(int y) { return _acc.data() + std::size_t(y) * std::size_t(_w + 2); }

  private:
    void Line(float x0, float y0, float x1, float y1) {
        if (y0 == y1) return;
        float dir = 1.f;
        // Edges are handled downwards, with the sign keeping the original direction. The two sides
        // of a shape therefore cancel in the running sum, which falls back to zero past its far
        // side.
        if (y0 > y1) {
            std::swap(x0, x1), std::swap(y0, y1);
            dir = -1.f;
        }
        const float ya = std::max(y0, 0.f), yb = std::min(y1, float(_h));
        if (ya >= yb) return;
        const float dxdy = (x1 - x0) / (y1 - y0);
        // Rows above the area are skipped by moving x along the slope to the first row used.
        float x = x0 + (ya - y0) * dxdy;
        const float W = float(_w);
        const int ys = int(ya), ye = std::min(_h, int(std::ceil(yb)));
        for (int y = ys; y < ye; ++y) {
            float* row = Row(y);
            const float dy = std::min(float(y + 1), yb) - std::max(float(y), ya);
            float xnext = x + dxdy * dy;
            const float d = dy * dir;
            float xa = std::clamp(std::min(x, xnext), 0.f, W);
            float xb = std::clamp(std::max(x, xnext), 0.f, W);
            const float xaf = std::floor(xa);
            const int xai = int(xaf);
            const float xbc = std::ceil(xb);
            const int xbi = int(xbc);
            if (xbi <= xai + 1) {
                // The edge stays within one column here. `xmf` is its mean distance from the
                // cell's left side: an upright edge at x = 2.25 adds 0.75 to cell 2 and 0.25 to
                // cell 3, so the running sum gives pixel 2 three quarters and the pixels after it
                // full cover.
                const float xmf = 0.5f * (xa + xb) - xaf;
                row[xai] += d - d * xmf;
                row[xai + 1] += d * xmf;
            } else {
                // The edge crosses several columns in this row; `sl` is the share of its height
                // spent in each full column, and the first and last cells get triangles. From x =
                // 0 to x = 3 the cells gain 1/6, 1/3, 1/3 and 1/6, so the running sum reads 1/6,
                // 1/2, 5/6 and 1.
                const float sl = 1.f / (xb - xa);
                const float x0f = xa - xaf;
                const float a0 = 0.5f * sl * (1.f - x0f) * (1.f - x0f);
                const float x1f = xb - xbc + 1.f;
                const float am = 0.5f * sl * x1f * x1f;
                row[xai] += d * a0;
                if (xbi == xai + 2) {
                    row[xai + 1] += d * (1.f - a0 - am);
                } else {
                    const float a1 = sl * (1.5f - x0f);
                    row[xai + 1] += d * (a1 - a0);
                    for (int xi = xai + 2; xi < xbi - 1; ++xi) row[xi] += d * sl;
                    const float a2 = a1 + float(xbi - xai - 3) * sl;
                    row[xbi - 1] += d * (1.f - a2 - am);
                }
                row[xbi] += d * am;
            }
            x = xnext;
        }
    }

    int _x0 = 0, _y0 = 0, _w = 0, _h = 0;
    std::vector<float> _acc;
};

struct Box {
    // Starts inside out, so that the first point added sets all four sides.
    float X0 = 1e30f, Y0 = 1e30f, X1 = -1e30f, Y1 = -1e30f;
    void Add(Pt p) {
        X0 = std::min(X0, p.x), Y0 = std::min(Y0, p.y);
        X1 = std::max(X1, p.x), Y1 = std::max(Y1, p.y);
    }
};

// The picture being drawn: the surface's RGBA bytes, premultiplied until the end.
struct Canvas {
    int W = 0, H = 0;
    std::uint8_t* Px = nullptr;
    int Pitch = 0;
};

inline std::uint32_t Div255(std::uint32_t v) {
    // The largest product, 255 * 255, gives exactly 255, so full cover of a full colour loses
    // nothing.
    return (v + 1 + (v >> 8)) >> 8;  // v / 255 rounded, for v up to 255 * 255
}

// Blends the paint over the canvas through the coverage of `cov`: summed along each row
// (ACCUMULATED, a fill's edges) or as it stands (a stroke's). `toLocal` maps raster pixels to
// the shape's local units (for gradients).
template <bool ACCUMULATED>
void Composite(Canvas& cv, Coverage& cov, const Paint& paint, float opacity, const Shape& s,
               const Affine& toLocal) {
    const Gradient* g = paint.Type == Paint::Gradient ? paint.Grad : nullptr;
    // A gradient's axis (linear) or centre and radius (radial) in local units.
    float gx = 0.f, gy = 0.f, gdx = 0.f, gdy = 0.f, gr = 1.f;
    if (g) {
        const float ox = g->UserSpace ? 0.f : s.X0, oy = g->UserSpace ? 0.f : s.Y0;
        const float sw = g->UserSpace ? 1.f : s.X1 - s.X0, sh = g->UserSpace ? 1.f : s.Y1 - s.Y0;
        if (g->Radial) {
            gx = ox + g->Cx * sw, gy = oy + g->Cy * sh;
            // The root mean square of the box's sides: for a square of side 40 it is 40, and R =
            // 0.5 gives a radius of 20. In an oblong box the gradient stays a circle instead of
            // becoming an ellipse.
            gr = g->R * (g->UserSpace ? 1.f : std::sqrt(sw * sw + sh * sh) / 1.41421356f);
            if (gr <= 0.f) gr = 1e-6f;
        } else {
            gx = ox + g->X1 * sw, gy = oy + g->Y1 * sh;
            gdx = ox + g->X2 * sw - gx, gdy = oy + g->Y2 * sh - gy;
            // Dividing the axis by its squared length makes a plain dot product give the place
            // along it. For a box from 20 to 60 the axis is 40 long and `gdx` becomes 0.025, so x
            // = 40 lies at 20 * 0.025 = 0.5.
            const float len2 = gdx * gdx + gdy * gdy;
            if (len2 > 0.f) gdx /= len2, gdy /= len2;
        }
    }
    const std::uint32_t alpha = std::uint32_t(std::lround(std::clamp(opacity, 0.f, 1.f) * 255.f));
    auto q = [](float v) { return std::uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    // A solid paint, premultiplied by its opacity.
    const std::uint32_t pr = Div255(q(paint.R) * alpha), pg = Div255(q(paint.G) * alpha),
                        pb = Div255(q(paint.B) * alpha);
    // The gradient's colours premultiplied by their alpha and the opacity, as bytes in place.
    std::uint32_t lut[256];
    if (g) {
        for (int i = 0; i < 256; ++i) {
            const std::uint32_t col = g->Lut[i];
            // The stop's alpha and the shape's opacity combine first, and the colours are
            // multiplied by the result, so that each entry is ready to blend.
            const std::uint32_t a = Div255((col >> 24) * alpha);
            const std::uint8_t b4[4] = {std::uint8_t(Div255((col & 0xffu) * a)),
                                        std::uint8_t(Div255(((col >> 8) & 0xffu) * a)),
                                        std::uint8_t(Div255(((col >> 16) & 0xffu) * a)),
                                        std::uint8_t(a)};
            // Entries are laid out as bytes in the surface's order and copied, not shifted, so the
            // byte order of the machine does not matter.
            std::memcpy(&lut[i], b4, 4);
        }
    }
    const std::uint8_t fullBytes[4] = {std::uint8_t(pr), std::uint8_t(pg), std::uint8_t(pb), 255};
    std::uint32_t full;
    std::memcpy(&full, fullBytes, 4);
    for (int y = 0; y < cov.H(); ++y) {
        const int py = cov.Y0() + y;
        float* row = cov.Row(y);
        std::uint8_t* dst = cv.Px + std::ptrdiff_t(py) * cv.Pitch + std::ptrdiff_t(cov.X0()) * 4;
        // The gradient's place along the row, from one pixel's centre to the next.
        const Pt l0 = toLocal.Apply({float(cov.X0()) + 0.5f, float(py) + 0.5f});
        // The mapping is affine, so one pixel to the right is the same step in local units all
        // along the row and needs no full transform.
        const float stepX = toLocal.a, stepY = toLocal.b;
        float c = 0.f;
        for (int x = 0; x < cov.W(); ++x, dst += 4) {
            float cf;
            if constexpr (ACCUMULATED) {
                c += row[x];
                // The sign only tells which way the outline runs. Contours running the same way
                // add up and are held at full cover below, while opposite ones cancel, which is
                // how an inner contour cuts a hole.
                cf = std::fabs(c);
            } else {
                cf = row[x];
            }
            const std::uint32_t cover = cf >= 1.f ? 255u : std::uint32_t(cf * 255.f + 0.5f);
            if (cover == 0) continue;
            std::uint32_t r, gg, b, a;
            if (!g && cover == 255u) {
                // Inside a solid shape (most of its pixels): its colour at full cover.
                if (alpha == 255u) {
                    std::memcpy(dst, &full, 4);
                    continue;
                }
                r = pr, gg = pg, b = pb, a = alpha;
            } else if (!g) {
                a = Div255(cover * alpha);
                r = Div255(cover * pr), gg = Div255(cover * pg), b = Div255(cover * pb);
            } else {
                const float lx = l0.x + stepX * float(x), ly = l0.y + stepY * float(x);
                float t;
                if (g->Radial) {
                    const float dx = lx - gx, dy = ly - gy;
                    t = std::sqrt(dx * dx + dy * dy) / gr;
                } else {
                    t = (lx - gx) * gdx + (ly - gy) * gdy;
                }
                // Places before the start or past the end of the gradient take the first or last
                // entry; the colour does not repeat.
                const int at = t <= 0.f ? 0 : t >= 1.f ? 255 : int(t * 255.f);
                std::uint8_t col[4];
                std::memcpy(col, &lut[at], 4);
                if (cover == 255u) {
                    if (col[3] == 255u) {
                        std::memcpy(dst, col, 4);
                        continue;
                    }
                    r = col[0], gg = col[1], b = col[2], a = col[3];
                } else {
                    r = Div255(col[0] * cover), gg = Div255(col[1] * cover);
                    b = Div255(col[2] * cover), a = Div255(col[3] * cover);
                }
            }
            if (a >= 255u) {
                dst[0] = std::uint8_t(r), dst[1] = std::uint8_t(gg), dst[2] = std::uint8_t(b), dst[3] = 255;
                continue;
            }
            const std::uint32_t keep = 255u - a;
            // Source over destination, which takes this simple form because both sides are
            // premultiplied. Opaque red at cover 128 over opaque white gives 128 + 127 = 255 for
            // red, 0 + 127 for green, and an alpha of 255.
            dst[0] = std::uint8_t(r + Div255(dst[0] * keep));
            dst[1] = std::uint8_t(gg + Div255(dst[1] * keep));
            dst[2] = std::uint8_t(b + Div255(dst[2] * keep));
            dst[3] = std::uint8_t(a + Div255(dst[3] * keep));
        }
    }
}

// The cells of coverage worked on at once (a band of rows of the shape's width).
constexpr int COVERAGE_CELLS = 64 * 1024;

// Fills the polygons' coverage over the canvas (clipped to it) with the paint.
void FillPolygons(Canvas& cv, const std::vector<std::vector<Pt>>& polys, const Paint& paint,
                  float opacity, const Shape& s, const Affine& toLocal) {
    Box box;
    for (const auto& p : polys)
        for (const Pt& q : p) box.Add(q);
    // Limits the work to the polygons' box within the canvas; parts outside need no cells.
    const int x0 = std::max(0, int(std::floor(box.X0))), y0 = std::max(0, int(std::floor(box.Y0)));
    const int x1 = std::min(cv.W, int(std::ceil(box.X1)) + 1), y1 = std::min(cv.H, int(std::ceil(box.Y1)) + 1);
    if (x1 <= x0 || y1 <= y0) return;
    // A band of rows at a time, so that a shape over a whole big picture needs little room.
    const int bandRows = std::max(8, COVERAGE_CELLS / (x1 - x0 + 2));
    // Keeps its memory from shape to shape. It is per thread because sprites are drawn both on the
    // worker and on threads that call SpriteRasteriser::Take.
    thread_local Coverage cov;
    // An area 1000 pixels wide gets bands of 65536 / 1002 = 65 rows, and a very wide one still
    // gets 8.
    for (int by = y0; by < y1; by += bandRows) {
        const int bh = std::min(bandRows, y1 - by);
        const float top = float(by), bottom = float(by + bh);
        cov.Reset(x0, by, x1 - x0, bh);
        for (const auto& p : polys) {
            for (std::size_t i = 0; i < p.size(); ++i) {
                const Pt& a = p[i];
                // Wraps from the last point to the first, so a contour that was not closed is
                // filled as if it were; an open one would leave its cover running on to the right
                // border.
                const Pt& b = p[(i + 1) % p.size()];
                // Edges above or below the band add nothing to it. Those to the left or right must
                // still go in, since one on the left decides whether the whole row is inside.
                if ((a.y < top && b.y < top) || (a.y >= bottom && b.y >= bottom)) continue;
                cov.Edge(a, b);
            }
        }
        Composite<true>(cv, cov, paint, opacity, s, toLocal);
    }
}

// The coverage of a stroke `half` pixels to each side of a segment, with round ends, at a
// pixel whose centre lies `d` from it: the share of the pixel within the stroke's edge (for
// strokes under a pixel wide, a pixel-wide line as dark as the stroke is wide).
inline float StrokeCover(float d, float half) {
    // The edge fades over one pixel around the stroke's border: with `half` 2 a pixel at 1.5 is
    // fully covered, one at 2 by half and one at 2.5 not at all. With `half` 0.25 the cover is 0.5
    // on the line and fades out at distance 1.
    if (half >= 0.5f) return std::clamp(half + 0.5f - d, 0.f, 1.f);
    return 2.f * half * std::clamp(1.f - d, 0.f, 1.f);
}

// Strokes `lines` `half` pixels to each side with round joins and caps: each pixel is covered
// as much as the nearest stretch covers it, so stretches that overlap at the joins and along a
// curve's inside count once.
void StrokeLines(Canvas& cv, const std::vector<Poly>& lines, float half, const Paint& paint,
                 float opacity, const Shape& s, const Affine& toLocal) {
    struct Stretch {
        Pt A, B;
    };
    std::vector<Stretch> stretches;
    Box box;
    for (const Poly& p : lines) {
        const std::size_t n = p.Points.size();
        if (n == 0) continue;
        for (std::size_t i = 0; i < n; ++i) box.Add(p.Points[i]);
        if (n == 1) {
            stretches.push_back({p.Points[0], p.Points[0]});  // a dot
            continue;
        }
        for (std::size_t i = 0; i + 1 < n; ++i) stretches.push_back({p.Points[i], p.Points[i + 1]});
        // Adds the stretch back to the start, without which a closed outline would show a gap
        // there.
        if (p.Closed) stretches.push_back({p.Points[n - 1], p.Points[0]});
    }
    // StrokeCover reaches zero before this distance for thick and thin strokes alike, so the boxes
    // built from it cut nothing off.
    const float reach = half + 1.f;
    const int x0 = std::max(0, int(std::floor(box.X0 - reach)));
    const int y0 = std::max(0, int(std::floor(box.Y0 - reach)));
    const int x1 = std::min(cv.W, int(std::ceil(box.X1 + reach)) + 1);
    const int y1 = std::min(cv.H, int(std::ceil(box.Y1 + reach)) + 1);
    if (x1 <= x0 || y1 <= y0 || stretches.empty()) return;
    const int bandRows = std::max(8, COVERAGE_CELLS / (x1 - x0 + 2));
    thread_local Coverage cov;
    for (int by = y0; by < y1; by += bandRows) {
        const int bh = std::min(bandRows, y1 - by);
        cov.Reset(x0, by, x1 - x0, bh);
        for (const Stretch& st : stretches) {
            const int sx0 = std::max(x0, int(std::floor(std::min(st.A.x, st.B.x) - reach)));
            const int sx1 = std::min(x1, int(std::ceil(std::max(st.A.x, st.B.x) + reach)));
            const int sy0 = std::max(by, int(std::floor(std::min(st.A.y, st.B.y) - reach)));
            const int sy1 = std::min(by + bh, int(std::ceil(std::max(st.A.y, st.B.y) + reach)));
            if (sx1 <= sx0 || sy1 <= sy0) continue;
            const float dx = st.B.x - st.A.x, dy = st.B.y - st.A.y;
            const float len2 = dx * dx + dy * dy;
            // A dot has no length; zero here keeps `t` at zero, and the distance is then measured
            // from its one point, which makes it a disc.
            const float inv = len2 > 0.f ? 1.f / len2 : 0.f;
            for (int y = sy0; y < sy1; ++y) {
                // Shifted so that it can be indexed by the canvas column; `x` starts at x0 or
                // later.
                float* row = cov.Row(y - by) - x0;
                const float py = float(y) + 0.5f - st.A.y;
                for (int x = sx0; x < sx1; ++x) {
                    const float px = float(x) + 0.5f - st.A.x;
                    // The nearest place on the stretch. Holding it between 0 and 1 is what rounds
                    // the ends: for a stretch from (0, 0) to (10, 0), a pixel centre at (13, 4) is
                    // measured from the end point, at distance 5.
                    const float t = std::clamp((px * dx + py * dy) * inv, 0.f, 1.f);
                    const float ex = px - t * dx, ey = py - t * dy;
                    const float c = StrokeCover(std::sqrt(ex * ex + ey * ey), half);
                    // The greatest cover is kept, not the sum; adding would darken a see-through
                    // stroke wherever two stretches meet.
                    if (c > row[x]) row[x] = c;
                }
            }
        }
        Composite<false>(cv, cov, paint, opacity, s, toLocal);
    }
}

// Gives each clear pixel the average colour of its drawn neighbours, as SDL_image does, so
// that a stretched edge blends toward the shape's colour rather than black.
void Bleed(SDL_Surface* out) {
    const int w = out->w, h = out->h;
    auto px = [&](int x, int y) {
        return reinterpret_cast<std::uint8_t*>(out->pixels) + std::ptrdiff_t(y) * out->pitch + x * 4;
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = px(x, y);
            // Filled pixels keep an alpha of zero, so they do not count as drawn neighbours for
            // later ones and the colour spreads by one pixel only.
            if (p[3] != 0) continue;
            int r = 0, g = 0, b = 0, n = 0;
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || nx[k] >= w || ny[k] < 0 || ny[k] >= h) continue;
                const std::uint8_t* q = px(nx[k], ny[k]);
                if (q[3] == 0) continue;
                r += q[0], g += q[1], b += q[2], ++n;
            }
            if (n) p[0] = std::uint8_t(r / n), p[1] = std::uint8_t(g / n), p[2] = std::uint8_t(b / n);
        }
    }
}

// Pictures parsed lately, by their text's size and two hashes of it (the texts themselves
// are the sprites' own, not copied here).
struct Parsed {
    std::mutex Mutex;
    struct Entry {
        std::size_t Size = 0;
        std::uint64_t Hash = 0, Half = 0;
        // Refusals are remembered as well, so a text that has to go to SDL_image is not parsed
        // again on each call while its entry lasts.
        std::shared_ptr<const SvgPicture> Picture;  // null: not drawn here
    };
    std::list<Entry> Recent;  // newest first
    std::size_t Bytes = 0;    // of the texts kept parsed
};
Parsed& Cache() {
    static Parsed p;
    return p;
}
// Texts kept parsed, in bytes: the world's big pictures and the figures on screen stay parsed
// while they are drawn, so a picture's tiles and sizes parse it once.
constexpr std::size_t KEEP_PARSED_BYTES = 768u << 10;

// A second hash of the text, over its first half (the first is over the whole).
std::uint64_t HalfHash(const std::string& s) {
    // Entries are matched without the text itself, so this second hash makes it less likely that
    // two texts of equal size are taken for each other.
    return std::hash<std::string_view>{}(std::string_view(s.data(), s.size() / 2));
}

}  // namespace

std::shared_ptr<const SvgPicture> ParseSvgPicture(const std::string& svg) {
    auto& c = Cache();
    // Both hashes run over the text before the lock is taken, so a long text does not hold up
    // other threads.
    const std::uint64_t hash = std::hash<std::string>{}(svg), half = HalfHash(svg);
    {
        std::lock_guard<std::mutex> lock(c.Mutex);
        for (auto it = c.Recent.begin(); it != c.Recent.end(); ++it) {
            if (it->Size == svg.size() && it->Hash == hash && it->Half == half) {
                // Moves the entry to the front without copying it, which keeps the least recently
                // used entry at the back for removal.
                c.Recent.splice(c.Recent.begin(), c.Recent, it);
                return c.Recent.front().Picture;
            }
        }
    }
    // Parsed without the lock, so others can use the cache meanwhile. Two threads that miss on the
    // same text may both parse it and each add an entry; each entry's size is counted and taken
    // off again on removal.
    std::shared_ptr<const SvgPicture> pic(Parse(svg));
    std::lock_guard<std::mutex> lock(c.Mutex);
    c.Recent.push_front({svg.size(), hash, half, pic});
    c.Bytes += svg.size();
    // The longest unused go first; the newest stays however big it is.
    while (c.Bytes > KEEP_PARSED_BYTES && c.Recent.size() > 1) {
        c.Bytes -= c.Recent.back().Size;
        // Callers hold their own share of a picture, so one dropped here lives on until the last
        // of them lets go.
        c.Recent.pop_back();
    }
    return pic;
}

void SvgPictureSize(const SvgPicture& picture, float& width, float& height) {
    width = picture.Width;
    height = picture.Height;
}

// `fullW` and `fullH` are the size of the whole picture and `region` the part of it to draw, so a
// large picture can be made in tiles that fit together. The surface has the region's size and
// belongs to the caller.
SDL_Surface* RasteriseSvgPicture(const SvgPicture& pic, int fullW, int fullH,
                                 const SDL_Rect& region) {
    if (fullW < 1 || fullH < 1 || region.w < 1 || region.h < 1) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, region.w, region.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    SDL_memset(out->pixels, 0, std::size_t(out->pitch) * std::size_t(out->h));
    Canvas cv;
    cv.W = region.w, cv.H = region.h;
    cv.Px = static_cast<std::uint8_t*>(out->pixels);
    cv.Pitch = out->pitch;
    // User units to the region's pixels, stretched to the raster's size as SDL_image does.
    const float sx = float(fullW) / pic.VbW, sy = float(fullH) / pic.VbH;
    // With a view box of 100 by 100 at (0, 0), a full size of 200 by 200 and a region starting at
    // x = 50, the user point x = 30 lands on pixel 30 * 2 - 50 = 10.
    const Affine view{sx, 0.f, 0.f, sy, -pic.VbX * sx - float(region.x), -pic.VbY * sy - float(region.y)};
    const float viewScale = (sx + sy) * 0.5f;
    std::vector<std::vector<Pt>> polys;
    for (const Shape& s : pic.Shapes) {
        const Affine m = view.Times(s.Transform);
        // Half the stroke's width in pixels: a width of 4 under scale(2), drawn at twice the view
        // box's size, gives 4 * 0.5 * 2 * 2 = 8.
        const float half = s.Stroke.Type != Paint::None ? s.StrokeWidth * 0.5f * s.Transform.AverageScale() * viewScale : 0.f;
        // Shapes wholly outside the region are passed over before they are flattened.
        Box box;
        // All four corners are needed, since a rotation can make any of them the outermost.
        for (Pt corner : {Pt{s.X0, s.Y0}, Pt{s.X1, s.Y0}, Pt{s.X0, s.Y1}, Pt{s.X1, s.Y1}})
            box.Add(m.Apply(corner));
        const float reach = half + 2.f;
        // Shapes thrown far off (or to no place) by their numbers are not drawn.
        constexpr float FAR_OFF = 1e7f;
        // Written as a negated test so that a NaN, which fails each comparison, also skips the
        // shape. What passes can be turned into whole pixel numbers without overflow.
        if (!(std::fabs(box.X0) < FAR_OFF && std::fabs(box.X1) < FAR_OFF &&
              std::fabs(box.Y0) < FAR_OFF && std::fabs(box.Y1) < FAR_OFF && reach < FAR_OFF))
            continue;
        if (box.X1 + reach < 0.f || box.Y1 + reach < 0.f || box.X0 - reach > float(cv.W) ||
            box.Y0 - reach > float(cv.H))
            continue;
        Affine toLocal;
        // A shape squeezed to a line or a point has no way back to local units and is left out,
        // its stroke included.
        if (!m.Invert(toLocal)) continue;
        const std::vector<Poly> lines = Outlines(s, m);
        if (s.Fill.Type != Paint::None && s.FillOpacity > 0.f) {
            polys.clear();
            // Fewer than three points enclose no area. Such an outline can still be stroked below.
            for (const Poly& p : lines)
                if (p.Points.size() >= 3) polys.push_back(p.Points);
            if (!polys.empty()) FillPolygons(cv, polys, s.Fill, s.FillOpacity, s, toLocal);
        }
        // Comes after the fill, so the inner half of the stroke lies over it.
        if (s.Stroke.Type == Paint::Solid && s.StrokeOpacity > 0.f && half > 0.f)
            StrokeLines(cv, lines, half, s.Stroke, s.StrokeOpacity, s, toLocal);
    }
    // Premultiplied to straight colours.
    for (int y = 0; y < cv.H; ++y) {
        std::uint8_t* px = cv.Px + std::ptrdiff_t(y) * cv.Pitch;
        for (int x = 0; x < cv.W; ++x, px += 4) {
            const std::uint32_t a = px[3];
            if (a == 255u || a == 0u) continue;
            // Divides the alpha back out with rounding: 64 at an alpha of 128 becomes (64 * 255 +
            // 64) / 128 = 128. The limit catches a colour that rounding left above its alpha.
            px[0] = std::uint8_t(std::min(255u, (px[0] * 255u + a / 2) / a));
            px[1] = std::uint8_t(std::min(255u, (px[1] * 255u + a / 2) / a));
            px[2] = std::uint8_t(std::min(255u, (px[2] * 255u + a / 2) / a));
        }
    }
    // Has to follow the conversion above, since it averages straight colours; premultiplied ones
    // would darken the rim.
    Bleed(out);
    return out;
}

SDL_Surface* RasteriseSvgWithSdlImage(const std::string& svg, int w, int h) {
    // Reads the text's own memory without copying it, so `svg` must stay in place until the stream
    // is closed below.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    // Gives the pixel format that RasteriseSvgPicture uses, so callers can treat both results
    // alike; null means that loading failed.
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed even when the conversion failed; the result is then null.
    SDL_FreeSurface(s);
    return rgba;
}

}  // namespace mc::detail
