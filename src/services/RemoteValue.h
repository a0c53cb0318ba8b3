// One remote setting as read by the game, in whichever form the reader wants it.
#pragma once
#include <cstdint>
#include <string>

#include "engine/Json.h"

namespace game {

class RemoteValue {
  public:
    /// Where the value came from: the fetched document, the in-app defaults, or neither (empty).
    enum class Source { Remote, Default, Static };

    RemoteValue() = default;
    RemoteValue(eng::Json value, Source source) : value_(std::move(value)), source_(source) {}

    /// Text as stored; numbers and booleans as written in JSON; a nested object or list as its JSON text.
    std::string StringValue() const;
    /// Whole number: numbers are truncated, text is parsed (0 when it is not a number).
    int64_t LongValue() const;
    double DoubleValue() const;
    /// true, or "true"/"1", or a non-zero number.
    bool BooleanValue() const;
    Source source() const { return source_; }

  private:
    eng::Json value_;
    Source source_ = Source::Static;
};

}  // namespace game
