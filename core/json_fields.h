#pragma once
// Strict reading of fields from parsed JSON objects, shared by the catalogue and
// the save file. A field that is absent reads as "not there" (the caller keeps its
// default); a field that is there with the wrong type or out of the range of its
// target type is an error (JsonFieldError), because it means the text was not
// written by the game.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mc::json_fields {

using Json = nlohmann::ordered_json;

struct JsonFieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The value under `key`, or nullptr. Throws when `obj` is not an object.
const Json* Field(const Json& obj, std::string_view key);
// The object under `key`, or nullptr when absent; throws when it is not an object.
const Json* ObjectField(const Json& obj, std::string_view key);

// Each returns false (out untouched) when the key is absent (for a float also when
// its value is null, which stands for a non-finite float) and throws when the value
// has the wrong type or does not fit.
bool Read(const Json& obj, std::string_view key, bool& out);
bool Read(const Json& obj, std::string_view key, int& out);
bool Read(const Json& obj, std::string_view key, std::int64_t& out);
bool Read(const Json& obj, std::string_view key, float& out);
bool Read(const Json& obj, std::string_view key, std::string& out);

// As Read, but an absent key is an error too.
template <class T>
void Require(const Json& obj, std::string_view key, T& out) {
    if (!Read(obj, key, out)) throw JsonFieldError("missing field \"" + std::string(key) + "\"");
}

// A JSON integer as a signed 64-bit value; throws when `value` is not an integer
// or does not fit.
std::int64_t ToInt64(const Json& value, std::string_view what);

// The deepest nesting of objects and arrays in a JSON text (strings skipped), so a
// reader can refuse absurdly nested input before building a tree from it.
int NestingDepth(std::string_view text);

}  // namespace mc::json_fields
