// JSON of plain records in field declaration order (nlohmann ordered_json), with defaults for missing fields.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace eng {

using Json = nlohmann::ordered_json;

/// Declares to_json/from_json for a plain record; fields are written in the order listed and
/// missing fields keep the record's default value when read.
#define BW_JSON_RECORD(Type, ...)                                                                       \
    inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                         \
    }                                                                                                    \
    inline void from_json(const nlohmann::ordered_json& nlohmann_json_j, Type& nlohmann_json_t) {        \
        const Type nlohmann_json_default_obj{};                                                          \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__))          \
    }

/// Parses text into T; nullopt (with the reason in `error`) when the text is not JSON or a field has the wrong type.
template <class T>
std::optional<T> FromJsonText(const std::string& text, std::string* error = nullptr) {
    try {
        Json j = Json::parse(text);
        return j.get<T>();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

/// Reads and parses a JSON file; nullopt, logged as "<what> <path> cannot be read" or "... is not valid JSON",
/// when either fails.
std::optional<Json> ReadJsonFile(const std::string& path, const std::string& what);

template <class T>
std::string ToJsonText(const T& value, int indent = -1) {
    Json j = value;
    return j.dump(indent);
}

}  // namespace eng
