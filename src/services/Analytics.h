// Analytics: events with one parameter, user id and properties; kept as JSON lines in the data folder and
// posted in batches to a collector when one is set.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Json.h"
#include "engine/WebClient.h"

namespace game {

/// Result of the analytics service's start-up check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther
};
const char* ToString(DependencyStatus status);

/// The analytics service. Every event becomes one line of JSON appended to `fileName` in the data
/// folder ({"ts","id","user_id","name","param","value"}) and an entry {"type":"analytics","name","param",
/// "value"} in the world's event log. Callers use the static functions; without a live service
/// (tests, tools) events are dropped.
///
/// With a `collectorUrl`, the lines not yet delivered are posted as JSON lines (application/x-ndjson)
/// in batches, on a web client of the service's own (a slow collector holds up nothing else) and never
/// inside a frame. `sentFileName` keeps how many bytes of `fileName` the collector has accepted, so
/// what a run could not send (offline, collector down or answering an error) goes out on a later run,
/// and nothing is sent twice: a batch is noted as in flight before it leaves, and a run that ends
/// before the answer counts it as sent. Each line also carries an `id` unique to the event.
class Analytics : public eng::Component {
  public:
    static Analytics* instance;

    /// Standard names of the login event and the sign-up-method user property.
    static constexpr const char* EventLogin = "login";
    static constexpr const char* UserPropertySignUpMethod = "sign_up_method";

    /// File in the data folder that events are appended to.
    std::string fileName = "analytics.jsonl";
    /// Where events are also posted (http or https); empty = nowhere.
    std::string collectorUrl;
    /// File in the data folder holding how much of `fileName` has reached the collector.
    std::string sentFileName = "analytics.sent";
    /// Real seconds between posts while events wait; after a failed post the wait doubles each
    /// time, up to `retryMaxSeconds`.
    double postIntervalSeconds = 5.0;
    double retryMaxSeconds = 300.0;
    /// Most bytes of event lines in one post.
    std::size_t batchBytes = 64 * 1024;
    /// Most bytes `fileName` keeps (about two hundred hours of play). What the collector has taken is
    /// dropped from the file (at start and whenever everything has been delivered); past this size the
    /// oldest events not yet delivered go first, with one log line.
    std::uintmax_t maxFileBytes = 1024 * 1024;

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameter, int value);
    static void LogEvent(const std::string& name, const std::string& parameter, long long value);
    static void LogEvent(const std::string& name, const std::string& parameter, double value);
    static void LogEvent(const std::string& name, const std::string& parameter, const std::string& value);
    static void LogEvent(const std::string& name, const std::string& parameter, const char* value);
    static void SetAnalyticsCollectionEnabled(bool on);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void SetUserId(const std::string& id);

    /// Checks that the service can run; `done` gets the answer on the next frame.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);

    const std::map<std::string, std::string>& UserProperties() const { return userProperties_; }

    /// Posts in flight or waiting to be answered (0 or 1).
    bool Posting() const { return posting_; }
    /// Bytes of `fileName` the collector has accepted.
    std::uintmax_t SentBytes() const { return sent_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void ResetStatics() { instance = nullptr; }

  private:
    void Record(const std::string& name, const eng::Json* parameter, const eng::Json* value);
    eng::Routine AnswerDependencies(std::function<void(DependencyStatus)> done);
    void LoadSentMark();
    void SaveSentMark(std::uintmax_t inFlightEnd = 0);
    void StartPost();
    void OnPosted(bool ok, const std::string& error, std::uintmax_t end, int events);
    /// Drops the delivered part of the file and caps the rest at `maxFileBytes` (to three quarters of
    /// it, so the next events do not trim again at once). Not while a post is out.
    void Trim();

    bool collectionEnabled_ = true;
    std::string userId_;
    std::map<std::string, std::string> userProperties_;
    bool warnedNoFolder_ = false;
    bool trimmedAtStart_ = false;

    // Delivery to the collector.
    std::unique_ptr<eng::WebClient> web_;
    bool sentLoaded_ = false;
    bool posting_ = false;
    std::uintmax_t sent_ = 0;       // bytes of the file the collector accepted
    std::uintmax_t fileBytes_ = 0;  // bytes of the file as far as we know
    int failures_ = 0;              // failed posts in a row
    std::chrono::steady_clock::time_point nextPostAt_{};
    std::string runId_;
    std::uint64_t nextEvent_ = 0;
};

}  // namespace game
