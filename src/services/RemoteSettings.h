// Remote settings: a document of values fetched at start-up, over in-app defaults.
#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Json.h"
#include "services/RemoteValue.h"

namespace game {

/// Fetches once when it starts, from `source`: an http:// or https:// address (through the world's
/// web client) or a file path. The document is one JSON object of settings; nested objects read as
/// their JSON text, keys starting with "_" are notes. Readers check IsFetchSuccess first and use
/// their own fixed values when it is false.
class RemoteSettings : public eng::Component {
  public:
    /// The fetch has finished, one way or another.
    bool IsFetchDone = false;
    /// The fetch succeeded and its values are active.
    bool IsFetchSuccess = false;

    std::string source;
    long timeoutMs = 8000;

    void Start() override;

    /// Values used for keys the fetched document lacks (an object of key to value).
    void SetDefaults(const eng::Json& defaults);
    /// The fetched value once the fetch succeeded, else the in-app default, else an empty value. Keys
    /// starting with '_' are notes in the document and never come from it.
    RemoteValue GetValue(const std::string& key) const;

    /// Largest document accepted, from a web address or a file; the game's own is a few hundred bytes.
    static constexpr std::size_t kMaxDocumentBytes = 64 * 1024;

  private:
    enum class TaskState { Canceled, Faulted, Completed };
    enum class FetchStatus { Success, Failure, Pending };
    enum class FailureReason { Error, Throttled };
    struct FetchAnswer {
        TaskState task = TaskState::Faulted;
        FetchStatus status = FetchStatus::Failure;
        FailureReason reason = FailureReason::Error;
        eng::Json values;
        std::string throttledUntil;
    };

    void FetchAsync();

  public:
    /// What a fetched document gives: its values, or the failure (logged with `where`) when it is
    /// larger than kMaxDocumentBytes, not JSON or not an object.
    static FetchAnswer ReadDocument(const std::string& text, const std::string& where);

  private:
    eng::Routine AnswerNextFrame(FetchAnswer answer);
    void HandleAnswer(const FetchAnswer& answer);

    eng::Json fetched_ = eng::Json::object();
    eng::Json defaults_ = eng::Json::object();
    // Lets a late web answer see that this component is gone.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace game
