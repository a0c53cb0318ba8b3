// WebClient in the browser: each GET or POST is the browser's own fetch (emscripten_fetch), answered on the
// main thread in Poll() exactly as the libcurl client on the desktop. Same-origin or CORS-enabled servers
// only, as the browser decides; without a network every request fails and the game keeps its defaults.
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "engine/Log.h"
#include "engine/WebClient.h"

namespace eng {
namespace {

bool IsWebUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.starts_with("http://") || head.starts_with("https://");
}

/// Clients still alive: a fetch that ends after its client is gone is dropped.
std::unordered_set<const WebClient*>& Live() {
    static std::unordered_set<const WebClient*> live;
    return live;
}

struct Request {
    WebClient* client = nullptr;
    std::uint64_t id = 0;
    std::string url;
    std::size_t maxBytes = 0;
    std::string body;  // a POST's body; the browser reads it while the request runs
    std::vector<std::string> headers;
    std::vector<const char*> headerPointers;
};

WebResult ResultOf(const emscripten_fetch_t* f, const Request& rq) {
    WebResult r;
    r.url = rq.url;
    r.status = f->status;
    const std::size_t n = static_cast<std::size_t>(f->numBytes);
    if (f->data && n > 0) r.body.assign(f->data, std::min(n, rq.maxBytes));
    if (n > rq.maxBytes) {
        r.error = "response larger than " + std::to_string(rq.maxBytes) + " bytes";
    } else if (f->status == 0) {
        r.error = f->statusText[0] ? std::string(f->statusText) : std::string("network error");
    } else if (f->status < 200 || f->status > 299) {
        r.error = "HTTP " + std::to_string(f->status);
    } else {
        r.ok = true;
    }
    return r;
}

}  // namespace

WebClient::WebClient() {
    Live().insert(this);
}

WebClient::~WebClient() {
    Live().erase(this);
}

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
    const std::uint64_t id = nextId_++;
    callbacks_.emplace(id, std::move(done));
    if (!IsWebUrl(job.url)) {
        Log::Warning("WebClient: refused a request that is not http or https: " + job.url);
        WebResult r;
        r.error = "only http and https URLs are allowed";
        r.url = std::move(job.url);
        Finish(id, std::move(r));
        return;
    }
    const long total =
        job.opt.totalTimeoutMs > 0 ? job.opt.totalTimeoutMs : WebRequestOptions{}.totalTimeoutMs;
    auto* rq = new Request{this, id, job.url, job.opt.maxBytes, std::move(job.body), {}};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, job.post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(total);
    attr.userData = rq;
    if (job.post) {
        // The browser follows redirects itself (the desktop client does not for a POST): collectors answer
        // directly.
        attr.requestData = rq->body.data();
        attr.requestDataSize = rq->body.size();
        rq->headers = {"Content-Type", job.contentType};
        rq->headerPointers = {rq->headers[0].c_str(), rq->headers[1].c_str(), nullptr};
        attr.requestHeaders = rq->headerPointers.data();
    }
    // Defined here so that it may hand the result to this class's private queue.
    const auto ended = [](emscripten_fetch_t* f) {
        auto* req = static_cast<Request*>(f->userData);
        if (Live().count(req->client)) req->client->Finish(req->id, ResultOf(f, *req));
        emscripten_fetch_close(f);
        delete req;
    };
    attr.onsuccess = ended;
    attr.onerror = ended;
    emscripten_fetch(&attr, job.url.c_str());
}

void WebClient::Poll() {
    std::deque<Finished> done;
    done.swap(finished_);
    for (const Finished& f : done) {
        const auto it = callbacks_.find(f.id);
        if (it == callbacks_.end()) continue;
        const Callback cb = std::move(it->second);
        callbacks_.erase(it);
        if (cb) cb(f.result);
    }
}

void WebClient::Finish(std::uint64_t id, WebResult result) {
    finished_.push_back(Finished{id, std::move(result)});
}

// The browser runs requests itself: no worker.
void WebClient::Run() {}

}  // namespace eng
#endif  // __EMSCRIPTEN__
