// HTTP(S) GET and POST requests run off the main thread (libcurl on the desktop, the fetch in the browser),
// answered on the main thread in Poll().
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>

namespace eng {

/// Limits of one request. Non-positive timeouts fall back to the defaults.
struct WebRequestOptions {
    long connectTimeoutMs = 5000;     ///< time allowed to reach the server
    long totalTimeoutMs = 15000;      ///< time allowed for the whole request, redirects included
    std::size_t maxBytes = 2u << 20;  ///< largest body accepted; a longer one fails the request
};

/// What a request ended with. The body is raw bytes (text or binary alike).
struct WebResult {
    bool ok = false;    ///< a 2xx answer arrived whole and within the limits
    long status = 0;    ///< HTTP status of the last answer, 0 when none arrived
    std::string body;   ///< the answer's body; on failure whatever arrived (at most maxBytes)
    std::string error;  ///< empty when ok; "HTTP <code>" for a non-2xx answer, else what went wrong
    std::string url;    ///< the URL as it was asked for (not where redirects led)
};

/// Use from one thread only (the main thread): Get, Poll and Pending are not meant to be called
/// concurrently. Requests run one after another on a worker thread.
class WebClient {
  public:
    using Callback = std::function<void(const WebResult&)>;

    WebClient();
    /// Cancels everything still queued or running; their callbacks never run.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    /// Queues a GET. Only http:// and https:// URLs are fetched (redirects too); anything else fails.
    /// `done` runs exactly once, always from a later Poll(), never from inside Get().
    void Get(std::string url, Callback done, WebRequestOptions opt = {});
    /// Queues a POST of `body` sent as `contentType`. The same URL rules and limits as Get; redirects
    /// are not followed (a collector that moved answers 3xx, which counts as a failure, so nothing
    /// posted is lost to a silent switch to GET).
    void Post(std::string url, std::string body, std::string contentType, Callback done,
              WebRequestOptions opt = {});
    /// Runs the callbacks of every request finished since the last call. Call once per frame.
    void Poll();
    /// Requests whose callback has not run yet (queued, running, or finished and waiting for Poll).
    std::size_t Pending() const { return callbacks_.size(); }

  private:
    struct Job {
        std::uint64_t id = 0;
        std::string url;
        WebRequestOptions opt;
        bool post = false;
        std::string body;
        std::string contentType;
    };
    struct Finished {
        std::uint64_t id = 0;
        WebResult result;
    };

    /// Gives the request an id and its callback; an allowed one goes on to Start.
    void Queue(Job job, Callback done);
    /// The backend runs the request (libcurl on the worker, or the browser's fetch); its end is Finish.
    void Start(Job job);
    /// The libcurl worker's loop.
    void Run();
    void Finish(std::uint64_t id, WebResult result);

    // Main thread only.
    std::unordered_map<std::uint64_t, Callback> callbacks_;
    std::uint64_t nextId_ = 1;

    // Shared with the worker, guarded by mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::deque<Finished> finished_;
    std::atomic<bool> stop_{false};

    std::thread worker_;  // last: starts after everything it touches exists
};

}  // namespace eng
