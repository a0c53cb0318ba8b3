// The web client's front, the same on the desktop and in the browser: queueing GET and POST requests,
// refusing other schemes, and answering on the main thread in Poll(). How a request runs is the
// backend's: libcurl on a worker (WebClientCurl.cpp) or the browser's fetch (platform/web/WebFetch.cpp).
#include "engine/WebClient.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/Log.h"
#include "engine/WebClientShared.h"

namespace eng {

namespace webclient {

bool IsWebUrl(const std::string& url) {
    // The scheme is case-insensitive; checking it here turns every other scheme into an error before a
    // backend ever sees the URL (libcurl's own protocol list backs this up for redirects).
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.starts_with("http://") || head.starts_with("https://");
}

void Conclude(WebResult& r, bool tooBig, std::size_t maxBytes, const std::string& transportError) {
    if (tooBig) {
        r.error = "response larger than " + std::to_string(maxBytes) + " bytes";
    } else if (!transportError.empty()) {
        r.error = transportError;
    } else if (r.status < 200 || r.status > 299) {
        r.error = "HTTP " + std::to_string(r.status);
    } else {
        r.ok = true;
    }
}

}  // namespace webclient

void WebClient::Get(std::string url, Callback done, WebRequestOptions opt) {
    Job job;
    job.url = std::move(url);
    job.opt = opt;
    Queue(std::move(job), std::move(done));
}

void WebClient::Post(std::string url, std::string body, std::string contentType, Callback done,
                     WebRequestOptions opt) {
    Job job;
    job.url = std::move(url);
    job.opt = opt;
    job.post = true;
    job.body = std::move(body);
    job.contentType = std::move(contentType);
    Queue(std::move(job), std::move(done));
}

void WebClient::Queue(Job job, Callback done) {
    job.id = nextId_++;
    callbacks_.emplace(job.id, std::move(done));
    if (!webclient::IsWebUrl(job.url)) {
        Log::Warning("WebClient: refused a request that is not http or https: " + job.url);
        WebResult r;
        r.error = "only http and https URLs are allowed";
        r.url = std::move(job.url);
        Finish(job.id, std::move(r));
        return;
    }
    Start(std::move(job));
}

void WebClient::Poll() {
    std::deque<Finished> done;
    {
        const std::lock_guard lock(mutex_);
        done.swap(finished_);
    }
    for (const Finished& f : done) {
        const auto it = callbacks_.find(f.id);
        if (it == callbacks_.end()) continue;
        // Taken out before the call: a callback may start new requests.
        const Callback cb = std::move(it->second);
        callbacks_.erase(it);
        if (cb) cb(f.result);
    }
}

void WebClient::Finish(std::uint64_t id, WebResult result) {
    const std::lock_guard lock(mutex_);
    finished_.push_back(Finished{id, std::move(result)});
}

}  // namespace eng
