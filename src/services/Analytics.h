// Analytics: events with one parameter, user id and properties; kept as JSON lines in the data folder.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/Component.h"
#include "engine/Json.h"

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
/// folder ({"ts","user_id","name","param","value"}) and an entry {"type":"analytics","name","param",
/// "value"} in the world's event log. Callers use the static functions; without a live service
/// (tests, tools) events are dropped.
class Analytics : public eng::Component {
public:
    static Analytics* instance;

    /// Standard names of the login event and the sign-up-method user property.
    static constexpr const char* EventLogin = "login";
    static constexpr const char* UserPropertySignUpMethod = "sign_up_method";

    /// File in the data folder that events are appended to.
    std::string fileName = "analytics.jsonl";
    /// Where events would also be posted; empty = nowhere.
    std::string collectorUrl;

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

    const std::string& UserId() const { return userId_; }
    const std::map<std::string, std::string>& UserProperties() const { return userProperties_; }

    void Awake() override;
    void OnDestroy() override;

    static void ResetStatics() { instance = nullptr; }

private:
    void Record(const std::string& name, const eng::Json* parameter, const eng::Json* value);
    eng::Routine AnswerDependencies(std::function<void(DependencyStatus)> done);

    bool collectionEnabled_ = true;
    std::string userId_;
    std::map<std::string, std::string> userProperties_;
    bool warnedNoFolder_ = false;
    bool warnedNoPost_ = false;
};

}  // namespace game
