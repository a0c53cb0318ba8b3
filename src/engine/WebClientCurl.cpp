// The desktop's web client: requests run one after another by libcurl on a worker thread.
#include <curl/curl.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "engine/Log.h"
#include "engine/WebClient.h"
#include "engine/WebClientShared.h"

namespace eng {
namespace {

constexpr const char* kAllowedProtocols = "http,https";
constexpr long kMaxRedirects = 5;

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            Log::Error("WebClient: libcurl failed to start");
    });
}

struct Transfer {
    std::string* body = nullptr;
    std::size_t maxBytes = 0;
    bool tooBig = false;
    const std::atomic<bool>* stop = nullptr;
};

std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t len = size * count;
    if (len > t->maxBytes - t->body->size()) {
        t->body->append(data, t->maxBytes - t->body->size());
        t->tooBig = true;
        return 0;  // anything short of len makes libcurl abort with a write error
    }
    t->body->append(data, len);
    return len;
}

// libcurl calls this often while bytes flow and about once a second while stalled, so a client being
// destroyed never waits out a whole timeout.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const Transfer*>(user)->stop->load() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

/// What to send: nothing for a GET; a body and its content type for a POST.
struct Upload {
    const std::string* body = nullptr;
    const std::string* contentType = nullptr;
};

WebResult Perform(const std::string& url, const WebRequestOptions& opt, const Upload& upload,
                  const std::atomic<bool>& stop) {
    WebResult r;
    r.url = url;
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        r.error = "could not start a request";
        return r;
    }
    CURL* c = curl.get();
    const WebRequestOptions defaults;
    const long connectMs = opt.connectTimeoutMs > 0 ? opt.connectTimeoutMs : defaults.connectTimeoutMs;
    const long totalMs = opt.totalTimeoutMs > 0 ? opt.totalTimeoutMs : defaults.totalTimeoutMs;
    const auto maxFile = static_cast<curl_off_t>(std::min<std::size_t>(
        opt.maxBytes, static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max())));

    Transfer transfer{&r.body, opt.maxBytes, false, &stop};
    char errbuf[CURL_ERROR_SIZE] = {};

    // Never fetch without the protocol restriction in place.
    if (curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) != CURLE_OK ||
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols) != CURLE_OK) {
        r.error = "could not restrict the request to http and https";
        return r;
    }
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    if (upload.body) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, upload.body->data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(upload.body->size()));
        const std::string type =
            "Content-Type: " + (upload.contentType ? *upload.contentType : std::string());
        // No "Expect: 100-continue" round trip: the body is small and the server may not answer it.
        headers.reset(curl_slist_append(nullptr, type.c_str()));
        if (headers) headers.reset(curl_slist_append(headers.release(), "Expect:"));
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    }
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // signals would hit whichever thread the game runs
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, totalMs);
    // Refuses up front when the server announces a length over the limit; the write callback catches
    // bodies of unannounced length.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, maxFile);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);

    const CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);

    std::string transportError;
    if (code != CURLE_OK)
        transportError = errbuf[0] != '\0' ? std::string(errbuf) : std::string(curl_easy_strerror(code));
    webclient::Conclude(r, transfer.tooBig || code == CURLE_FILESIZE_EXCEEDED, opt.maxBytes, transportError);
    return r;
}

}  // namespace

WebClient::WebClient() {
    InitCurlOnce();
    worker_ = std::thread(&WebClient::Run, this);
}

WebClient::~WebClient() {
    {
        // Under the lock, so the worker cannot miss the wake-up between its check and its wait.
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void WebClient::Start(Job job) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WebClient::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_.load() || !queue_.empty(); });
            if (stop_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        Upload upload;
        if (job.post) upload = Upload{&job.body, &job.contentType};
        WebResult result = Perform(job.url, job.opt, upload, stop_);
        if (stop_) return;
        Finish(job.id, std::move(result));
    }
}

}  // namespace eng
