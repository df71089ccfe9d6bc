#include "core/json_fields.h"

#include <cmath>
#include <limits>

namespace mc::json_fields {

namespace {
[[noreturn]] void WrongType(std::string_view key, std::string_view expected) {
    throw JsonFieldError("field \"" + std::string(key) + "\" is not " + std::string(expected));
}
}  // namespace

const Json* Field(const Json& obj, std::string_view key) {
    if (!obj.is_object()) throw JsonFieldError("expected an object");
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

const Json* ObjectField(const Json& obj, std::string_view key) {
    const Json* v = Field(obj, key);
    if (v != nullptr && !v->is_object()) WrongType(key, "an object");
    return v;
}

std::int64_t ToInt64(const Json& value, std::string_view what) {
    if (value.is_number_unsigned()) {
        auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            throw JsonFieldError(std::string(what) + " is out of range");
        }
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    throw JsonFieldError(std::string(what) + " is not an integer");
}

bool Read(const Json& obj, std::string_view key, bool& out) {
    const Json* v = Field(obj, key);
    if (v == nullptr) return false;
    if (!v->is_boolean()) WrongType(key, "true or false");
    out = v->get<bool>();
    return true;
}

bool Read(const Json& obj, std::string_view key, std::int64_t& out) {
    const Json* v = Field(obj, key);
    if (v == nullptr) return false;
    out = ToInt64(*v, "field \"" + std::string(key) + "\"");
    return true;
}

bool Read(const Json& obj, std::string_view key, int& out) {
    std::int64_t wide = 0;
    if (!Read(obj, key, wide)) return false;
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        throw JsonFieldError("field \"" + std::string(key) + "\" is out of range");
    }
    out = static_cast<int>(wide);
    return true;
}

bool Read(const Json& obj, std::string_view key, float& out) {
    const Json* v = Field(obj, key);
    // JSON has no NaN or infinity: the writer puts null in their place, and a
    // null reads as a missing value, so one bad float cannot make a save unreadable.
    if (v == nullptr || v->is_null()) return false;
    if (!v->is_number()) WrongType(key, "a number");
    double d = v->get<double>();
    // The shortest text of the largest floats ("3.4028235e+38") reads as a double a
    // little above the largest float; a double that rounds to it is that float. Past
    // that (half a step above it) the value would be infinite: refuse it.
    constexpr double LARGEST = std::numeric_limits<float>::max();
    constexpr double ROUNDS_DOWN_BELOW = LARGEST + 0x1p103;  // half the last step
    if (!std::isfinite(d) || std::fabs(d) >= ROUNDS_DOWN_BELOW) {
        throw JsonFieldError("field \"" + std::string(key) + "\" is out of range");
    }
    out = std::fabs(d) > LARGEST ? static_cast<float>(std::copysign(LARGEST, d))
                                 : static_cast<float>(d);
    return true;
}

bool Read(const Json& obj, std::string_view key, std::string& out) {
    const Json* v = Field(obj, key);
    if (v == nullptr) return false;
    if (!v->is_string()) WrongType(key, "a string");
    out = v->get<std::string>();
    return true;
}

int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '{':
            case '[':
                ++depth;
                if (depth > deepest) deepest = depth;
                break;
            case '}':
            case ']':
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

}  // namespace mc::json_fields
