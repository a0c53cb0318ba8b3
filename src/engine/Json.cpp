// Reading JSON documents without exceptions in linear time, the number check for plain records, and files
// read with the failure logged once, in one wording.
#include "engine/Json.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"

namespace eng {
namespace {

// Objects this small are searched by walking their members; larger ones get an index of their keys.
constexpr std::size_t kIndexFrom = 16;

// Builds the document as the library's own builder does, but appends object members directly (keys are
// looked up in a hash index, not by walking the member list) and refuses to nest past a depth.
class LinearBuilder final : public nlohmann::json_sax<Json> {
  public:
    explicit LinearBuilder(int maxDepth) : maxDepth_(maxDepth) {}

    Json& Root() { return root_; }
    const std::string& Error() const { return error_; }

    bool null() override { return Put(Json(nullptr)); }
    bool boolean(bool v) override { return Put(Json(v)); }
    bool number_integer(number_integer_t v) override { return Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Put(Json(v)); }
    bool string(string_t& v) override { return Put(Json(std::move(v))); }
    // JSON text has no binary values, but the library's interface requires this override.
    bool binary(binary_t& v) override {
        return Put(Json::binary(static_cast<const binary_t::container_type&>(v)));
    }

    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    // Finds or appends the member and aims `slot` at its value, which the next event fills.
    // {"a":1,"b":2,"a":3} therefore ends as a = 3, b = 2.
    bool key(string_t& k) override {
        Frame& f = stack_.back();
        auto& members = f.value->get_ref<Json::object_t&>();
        // Viewing the ordered map as its underlying list lets members be appended without the
        // map's own linear search for duplicates.
        Json::object_t::Container& list = members;
        // An earlier member of the same name takes the value again, keeping its place.
        std::size_t found = list.size();
        if (f.index) {
            if (const auto it = f.index->find(k); it != f.index->end()) found = it->second;
        } else {
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].first == k) {
                    found = i;
                    break;
                }
        }
        if (found == list.size()) {
            // The null is a placeholder until the value arrives. The key is copied, not moved,
            // because the index below may still need it.
            list.emplace_back(k, nullptr);
            // Adding the 16th member builds the index over all 16, the new one included; from then
            // on each new key is added singly.
            if (!f.index && list.size() >= kIndexFrom) {
                f.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
                for (std::size_t i = 0; i < list.size(); ++i) f.index->emplace(list[i].first, i);
            } else if (f.index) {
                f.index->emplace(std::move(k), found);
            }
        }
        // Taken afresh for each key, because appending may move the list and leave older pointers
        // dangling.
        f.slot = &list[found].second;
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        // Keep the position and the reason, drop the library's "[json.exception...] " tag.
        std::string what = e.what();
        // The tag is cut only when the message starts with it, so a "] " later in an untagged
        // message does no harm.
        if (const auto tag = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && tag != std::string::npos)
            what = what.substr(tag + 2);
        error_ = what;
        return false;
    }

  private:
    // One container still being filled. `value` points into the tree under root_, so closing a
    // container copies nothing. The index is allocated only for objects that grow large enough.
    struct Frame {
        Json* value = nullptr;
        Json* slot = nullptr;  // objects: where the value of the last key goes
        std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
    };

    // Places a finished value where it belongs; returns it.
    Json* Place(Json&& v) {
        // With no container open, the value is the document itself.
        if (stack_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Frame& f = stack_.back();
        if (f.value->is_array()) {
            auto& arr = f.value->get_ref<Json::array_t&>();
            arr.push_back(std::move(v));
            // The address of the stored element, not of the moved-from argument, is what Open
            // keeps for its new frame.
            return &arr.back();
        }
        *f.slot = std::move(v);
        return f.slot;
    }

    bool Put(Json&& v) {
        Place(std::move(v));
        return true;
    }

    bool Open(Json&& container) {
        // Only open containers count. With a limit of 2, [[1]] is accepted and the third bracket
        // of [[[1]]] is refused; returning false makes the library stop parsing.
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            error_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        Json* placed = Place(std::move(container));
        // This pointer stays valid while the frame is open, because the parent receives no further
        // elements until the child is closed.
        stack_.push_back(Frame{placed, nullptr, nullptr});
        return true;
    }

    bool Close() {
        stack_.pop_back();
        return true;
    }

    int maxDepth_;
    Json root_;
    std::vector<Frame> stack_;
    std::string error_;
};

// Returns false so callers can report and leave in one statement. The message reads like "a.b[2]:
// expected a whole number"; at the top level there is no prefix.
bool Fail(std::string* error, const std::string& path, const std::string& what) {
    if (error) *error = (path.empty() ? std::string() : path + ": ") + what;
    return false;
}

// Walks value and shape together, with the shape's type choosing the check. Whole numbers too
// large for int are clamped in place, and the first error stops the walk, leaving earlier clamps
// applied. Other type mismatches pass through for the record's reader to report.
bool FitNumbers(Json& value, const Json& shape, const std::string& path, std::string* error) {
    switch (shape.type()) {
        case Json::value_t::object:
            if (!value.is_object()) return true;  // the record's reader names the wrong type
            for (auto it = value.begin(); it != value.end(); ++it) {
                const std::string& key = it.key();
                const auto known = shape.find(key);
                // Members the shape does not know are left as they are.
                if (known != shape.end() &&
                    !FitNumbers(*it, *known, path.empty() ? key : path + "." + key, error))
                    return false;
            }
            return true;
        case Json::value_t::array:
            // The shape's first element serves as the pattern for every element of the value; an
            // empty shape array gives no pattern, so nothing is checked.
            if (!value.is_array() || shape.empty()) return true;
            for (std::size_t i = 0; i < value.size(); ++i)
                if (!FitNumbers(value[i], shape[0], path + "[" + std::to_string(i) + "]", error))
                    return false;
            return true;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            // Refused explicitly because the library would convert true to 1 when asked for an
            // int.
            if (value.is_boolean()) return Fail(error, path, "expected a number, not true or false");
            if (!value.is_number()) return true;
            // The test is on how the number is stored, so 3.0 fails although it has no fraction.
            // Digits too long for 64 bits are parsed as floating point and fail here too.
            if (!value.is_number_integer()) return Fail(error, path, "expected a whole number");
            // Unsigned values are compared as unsigned, since the largest would turn negative as
            // int64_t. 3000000000 becomes 2147483647.
            if (value.is_number_unsigned()) {
                if (value.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)) value = INT_MAX;
            } else if (const int64_t n = value.get<int64_t>(); n < INT_MIN || n > INT_MAX) {
                // For example, -3000000000 becomes -2147483648.
                value = n < 0 ? INT_MIN : INT_MAX;
            }
            return true;
        case Json::value_t::number_float:
            if (value.is_boolean()) return Fail(error, path, "expected a number, not true or false");
            // Written as a negated comparison so that NaN fails as well. 1e39 is beyond float and
            // is refused rather than clamped; whole numbers pass, as any 64-bit integer is within
            // float's range.
            if (value.is_number_float() && !(std::fabs(value.get<double>()) <= FLT_MAX))
                return Fail(error, path, "number out of range");
            return true;
        default:
            return true;
    }
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error, int maxDepth) {
    LinearBuilder builder(maxDepth);
    bool ok = false;
    try {
        // Strict mode also rejects text left over after the document.
        ok = Json::sax_parse(text, &builder, nlohmann::json::input_format_t::json, /*strict=*/true);
    } catch (const std::exception& e) {  // allocation failure; the builder itself never throws
        if (error) *error = e.what();
        return std::nullopt;
    }
    if (!ok) {
        // The builder's message covers both syntax errors and the depth limit; the fixed text is
        // the fallback when it recorded none.
        if (error) *error = builder.Error().empty() ? "not valid JSON" : builder.Error();
        return std::nullopt;
    }
    // Moves the tree out of the local builder instead of copying the whole document.
    return std::move(builder.Root());
}

bool FitNumbersToShape(Json& value, const Json& shape, std::string* error) {
    return FitNumbers(value, shape, "", error);
}

// `what` is a label that opens the log line, ahead of the path. An empty file is read successfully
// and then reported as invalid JSON, not as unreadable.
std::optional<Json> ReadJsonFile(const std::string& path, const std::string& what) {
    const auto text = ReadFile(path);
    if (!text) {
        Log::Error(what + " " + path + " cannot be read");
        return std::nullopt;
    }
    std::string error;
    std::optional<Json> doc = ParseJson(*text, &error);
    if (!doc) Log::Error(what + " " + path + " is not valid JSON: " + error);
    return doc;
}

}  // namespace eng
