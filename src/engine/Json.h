// JSON of plain records in field declaration order (nlohmann ordered_json), with defaults for missing fields.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

using Json = nlohmann::ordered_json;

/// Declares to_json/from_json for a plain record; fields are written in the order listed and
/// missing fields keep the record's default value when read.
#define BW_JSON_RECORD(Type, ...)                                                                 \
    inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                  \
    }                                                                                             \
    inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) { \
        const Type nlohmann_json_default_obj{};                                                   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))   \
    }

/// Deepest nesting of arrays and objects ParseJson accepts; our documents nest a handful of levels.
inline constexpr int kMaxJsonDepth = 64;

/// Parses JSON text without ever throwing, in time linear in the text (the ordered object type's own
/// parser looks every key up in a list, which is quadratic in the number of keys). A key given twice keeps
/// its first place and its last value, as the library's parser does. nullopt, with the reason in `error`
/// ("parse error at line 1, column 7: ..." or "number overflow parsing '1e400'"), when the text is not
/// JSON or nests deeper than `maxDepth`.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr,
                              int maxDepth = kMaxJsonDepth);

/// Makes the numbers in `value` safe to read into the record that `shape` (the record written out, lists
/// holding one entry each) describes: where the shape has an int, a whole number beyond the int range is
/// clamped to it (a stored counter saturates rather than wraps), and a fraction or a boolean is refused;
/// where it has a float, a number beyond the float range is refused. The library would otherwise turn
/// 1e300 into an int (undefined behaviour) or true into 1. False, with "<path>: <what>" in `error`, when a
/// number is refused.
bool FitNumbersToShape(Json& value, const Json& shape, std::string* error = nullptr);

/// Parses text into T; nullopt (with the reason in `error`) when the text is not JSON, a field has the
/// wrong type, or a number does not fit the field it is meant for (see FitNumbersToShape). `shape`,
/// when given, is T written out with one entry in each list; by default T{} written out.
template <class T>
std::optional<T> FromJsonText(const std::string& text, std::string* error = nullptr,
                              const Json* shape = nullptr) {
    std::optional<Json> j = ParseJson(text, error);
    if (!j) return std::nullopt;
    try {
        if (!FitNumbersToShape(*j, shape ? *shape : Json(T{}), error)) return std::nullopt;
        return j->get<T>();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

/// Reads and parses a JSON file; nullopt, logged as "<what> <path> cannot be read" or "... is not valid
/// JSON", when either fails.
std::optional<Json> ReadJsonFile(const std::string& path, const std::string& what);

template <class T>
std::string ToJsonText(const T& value, int indent = -1) {
    Json j = value;
    return j.dump(indent);
}

}  // namespace eng
