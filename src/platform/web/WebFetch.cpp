// WebClient in the browser: each GET or POST is the browser's own fetch (emscripten_fetch), answered on the
// main thread in Poll() exactly as the libcurl client on the desktop. Same-origin or CORS-enabled servers
// only, as the browser decides; without a network every request fails and the game keeps its defaults.
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "engine/WebClient.h"
#include "engine/WebClientShared.h"

namespace eng {
namespace {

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
    // No status: the request never got an answer.
    const std::string transportError = f->status != 0     ? std::string()
                                       : f->statusText[0] ? std::string(f->statusText)
                                                          : "network error";
    eng::webclient::Conclude(r, n > rq.maxBytes, rq.maxBytes, transportError);
    return r;
}

}  // namespace

WebClient::WebClient() {
    Live().insert(this);
}

WebClient::~WebClient() {
    Live().erase(this);
}

void WebClient::Start(Job job) {
    const std::uint64_t id = job.id;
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

// The browser runs requests itself: no worker.
void WebClient::Run() {}

}  // namespace eng
#endif  // __EMSCRIPTEN__
