// WebClient against a loopback HTTP server: delivery inside Poll, errors, limits, schemes, cancelling.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/WebClient.h"

using namespace std::string_literals;
using namespace std::chrono_literals;

namespace {

/// What the server does with one request: send these bytes and close, or hold the connection silently.
struct Reply {
    std::string raw;
    bool stall = false;
};

std::string Http(int code, const std::string& reason, const std::string& body, bool announceLength = true,
                 const std::string& headers = "") {
    std::string out =
        "HTTP/1.1 " + std::to_string(code) + " " + reason + "\r\nConnection: close\r\n" + headers;
    if (announceLength) out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return out + "\r\n" + body;
}

/// A one-connection-at-a-time HTTP server on 127.0.0.1 with a port of the kernel's choosing. The handler
/// gets the request path and the server's own port, and runs on the server's thread.
class LoopbackServer {
  public:
    explicit LoopbackServer(std::function<Reply(const std::string&, int)> handler)
        : handler_(std::move(handler)) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        EXPECT_EQ(::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(listenFd_, 8), 0);
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Run(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        thread_.join();
        ::close(listenFd_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    /// Requests read so far.
    int Requests() const { return requests_.load(); }
    /// Connections accepted so far, whether or not a request followed.
    int Connections() const { return connections_.load(); }

  private:
    // Waits up to a short slice for fd to become readable, so the loop keeps seeing stop_.
    static bool Readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 20) > 0;
    }

    void Run() {
        while (!stop_) {
            if (!Readable(listenFd_)) continue;
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) continue;
            ++connections_;
            Serve(fd);
            ::close(fd);
        }
    }

    void Serve(int fd) {
        std::string request;
        char buf[4096];
        while (!stop_ && request.find("\r\n\r\n") == std::string::npos) {
            if (!Readable(fd)) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<std::size_t>(n));
        }
        if (stop_) return;
        const std::size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        const Reply reply = handler_(path, port_);
        ++requests_;
        if (reply.stall) {
            // Say nothing until the client gives up and hangs up.
            while (!stop_) {
                if (Readable(fd) && ::recv(fd, buf, sizeof buf, 0) <= 0) return;
            }
            return;
        }
        std::size_t sent = 0;
        while (sent < reply.raw.size()) {
            // The client may hang up early (a body over its limit): no SIGPIPE for that.
            const ssize_t n = ::send(fd, reply.raw.data() + sent, reply.raw.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
        ::shutdown(fd, SHUT_WR);
    }

    std::function<Reply(const std::string&, int)> handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

// Holds bytes no text handling would keep: an embedded zero and a byte over 0x7f.
const std::string kGreeting = "hello\0world\xff"s;

Reply Route(const std::string& path, int port) {
    if (path == "/hello") return {Http(200, "OK", kGreeting)};
    if (path == "/stream") return {Http(200, "OK", kGreeting, false)};
    if (path == "/moved") return {Http(302, "Found", "", true, "Location: /hello\r\n")};
    if (path == "/to-file") return {Http(302, "Found", "", true, "Location: file:///etc/passwd\r\n")};
    if (path == "/to-ftp") {
        // Back to this very server, so a followed redirect would show as a second connection.
        return {Http(302, "Found", "", true, "Location: ftp://127.0.0.1:" + std::to_string(port) + "/x\r\n")};
    }
    if (path == "/broken") return {Http(500, "Internal Server Error", "oops")};
    if (path == "/stall") return {"", true};
    // /sized/N and /stream/N: N bytes, with or without a Content-Length.
    for (const std::string prefix : {"/sized/", "/stream/"}) {
        if (path.starts_with(prefix)) {
            const std::string body(std::stoul(path.substr(prefix.size())), 'x');
            return {Http(200, "OK", body, prefix == "/sized/")};
        }
    }
    return {Http(404, "Not Found", "not here")};
}

/// One callback's record: how often it ran, whether Poll was on the stack, which thread ran it.
struct Delivery {
    int calls = 0;
    bool insidePoll = false;
    std::thread::id thread;
    eng::WebResult result;
};

class WebClientTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::Log::SetEcho(false); }
    void TearDown() override { eng::Log::SetEcho(true); }

    std::shared_ptr<Delivery> Start(const std::string& url, eng::WebRequestOptions opt = {}) {
        auto d = std::make_shared<Delivery>();
        web_.Get(
            url,
            [d, this](const eng::WebResult& r) {
                ++d->calls;
                d->insidePoll = polling_;
                d->thread = std::this_thread::get_id();
                d->result = r;
            },
            opt);
        EXPECT_EQ(d->calls, 0) << "answered on the caller's stack";
        return d;
    }

    void PollOnce() {
        polling_ = true;
        web_.Poll();
        polling_ = false;
    }

    // Polls like a frame loop until every request has answered, or gives up after a generous while.
    void PollUntilIdle() {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (web_.Pending() > 0 && std::chrono::steady_clock::now() < deadline) {
            PollOnce();
            std::this_thread::sleep_for(5ms);
        }
        EXPECT_EQ(web_.Pending(), 0u);
    }

    // Starts one request, waits for it and checks it came back once, on this thread, inside Poll.
    eng::WebResult Fetch(const std::string& url, eng::WebRequestOptions opt = {}) {
        const auto d = Start(url, opt);
        EXPECT_EQ(web_.Pending(), 1u);
        PollUntilIdle();
        EXPECT_EQ(d->calls, 1) << url;
        EXPECT_TRUE(d->insidePoll) << url;
        EXPECT_EQ(d->thread, std::this_thread::get_id()) << url;
        EXPECT_EQ(d->result.url, url);
        return d->result;
    }

    LoopbackServer server_{Route};  // outlives web_, which is destroyed first
    eng::WebClient web_;
    bool polling_ = false;
};

TEST_F(WebClientTest, SuccessfulAnswersArriveWholeInsidePoll) {
    // Announced length, a body that ends when the server closes, and a redirect to the first.
    for (const char* path : {"/hello", "/stream", "/moved"}) {
        const eng::WebResult r = Fetch(server_.Url(path));
        EXPECT_TRUE(r.ok) << path << ": " << r.error;
        EXPECT_EQ(r.status, 200) << path;
        EXPECT_EQ(r.body, kGreeting) << path;
        EXPECT_EQ(r.error, "") << path;
    }
}

TEST_F(WebClientTest, HttpErrorStatusesFailWithTheirCodeAndKeepTheBody) {
    const struct {
        const char* path;
        long status;
        const char* body;
    } cases[] = {{"/missing", 404, "not here"}, {"/broken", 500, "oops"}};
    for (const auto& c : cases) {
        const eng::WebResult r = Fetch(server_.Url(c.path));
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.error, "HTTP " + std::to_string(c.status)) << c.path;
        EXPECT_EQ(r.body, c.body) << c.path;
    }
}

TEST_F(WebClientTest, SilentServerTimesOut) {
    const eng::WebResult r = Fetch(server_.Url("/stall"), {.connectTimeoutMs = 300, .totalTimeoutMs = 300});
    EXPECT_EQ(server_.Requests(), 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error, "");
    EXPECT_EQ(r.body, "");
}

TEST_F(WebClientTest, ClosedPortReportsAConnectionError) {
    // A port that was free a moment ago: bind it, read it, let it go.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);

    const eng::WebResult r = Fetch("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/hello");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error, "");
    EXPECT_FALSE(r.error.starts_with("HTTP ")) << r.error;
}

TEST_F(WebClientTest, BodiesOverTheByteLimitAreCutWithAnError) {
    constexpr std::size_t kLimit = 1000;
    const struct {
        const char* route;  // with or without Content-Length: refused up front or cut while reading
        std::size_t size;
        bool ok;
    } cases[] = {
        {"/sized/", kLimit, true},  {"/sized/", kLimit + 1, false},  {"/sized/", 50000, false},
        {"/stream/", kLimit, true}, {"/stream/", kLimit + 1, false}, {"/stream/", 50000, false},
    };
    for (const auto& c : cases) {
        const std::string path = c.route + std::to_string(c.size);
        const eng::WebResult r = Fetch(server_.Url(path), {.maxBytes = kLimit});
        EXPECT_EQ(r.ok, c.ok) << path << ": " << r.error;
        EXPECT_LE(r.body.size(), kLimit) << path;
        if (c.ok) {
            EXPECT_EQ(r.body, std::string(c.size, 'x')) << path;
        } else {
            EXPECT_EQ(r.error, "response larger than 1000 bytes") << path;
        }
    }
}

TEST_F(WebClientTest, OnlyHttpAndHttpsAreFetched) {
    const std::string refused[] = {
        "file:///etc/passwd", "ftp://x", "gopher://127.0.0.1/", "", "127.0.0.1/hello", "httpx://a", "http:/a",
    };
    for (const std::string& url : refused) {
        const auto d = Start(url);
        EXPECT_EQ(web_.Pending(), 1u) << url;
        PollOnce();  // refusals need no worker: the very next Poll has them
        ASSERT_EQ(d->calls, 1) << url;
        EXPECT_TRUE(d->insidePoll) << url;
        EXPECT_FALSE(d->result.ok) << url;
        EXPECT_EQ(d->result.status, 0) << url;
        EXPECT_EQ(d->result.url, url);
        EXPECT_EQ(d->result.error, "only http and https URLs are allowed") << url;
    }
    EXPECT_EQ(web_.Pending(), 0u);
    EXPECT_EQ(server_.Requests(), 0);

    // The scheme is case-insensitive.
    EXPECT_TRUE(Fetch("HTTP" + server_.Url("/hello").substr(4)).ok);

    // A redirect cannot lead off the web either: no second connection, no body.
    for (const char* path : {"/to-file", "/to-ftp"}) {
        const int before = server_.Connections();
        const eng::WebResult r = Fetch(server_.Url(path), {.connectTimeoutMs = 1000, .totalTimeoutMs = 1000});
        EXPECT_FALSE(r.ok) << path;
        EXPECT_NE(r.error, "") << path;
        EXPECT_EQ(r.body, "") << path;
        EXPECT_EQ(server_.Connections(), before + 1) << path;
    }
}

TEST_F(WebClientTest, ACallbackMayStartTheNextRequest) {
    int answers = 0;
    std::function<void(const eng::WebResult&)> next = [&](const eng::WebResult& r) {
        EXPECT_TRUE(r.ok) << r.error;
        if (++answers < 3) web_.Get(server_.Url("/hello"), next);
    };
    web_.Get(server_.Url("/hello"), next);
    PollUntilIdle();
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(server_.Requests(), 3);
}

TEST(WebClientShutdown, DestroyingTheClientCancelsARequestThatWouldWaitForMinutes) {
    eng::Log::SetEcho(false);
    LoopbackServer server(Route);
    bool answered = false;
    {
        eng::WebClient web;
        const eng::WebRequestOptions patient{.connectTimeoutMs = 600000, .totalTimeoutMs = 600000};
        web.Get(
            server.Url("/stall"), [&](const eng::WebResult&) { answered = true; }, patient);
        web.Get(
            server.Url("/hello"), [&](const eng::WebResult&) { answered = true; }, patient);
        // Make sure the first request is really in flight before letting go.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (server.Requests() == 0 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_EQ(server.Requests(), 1);
        EXPECT_EQ(web.Pending(), 2u);
    }  // hangs here, until the test runner's time limit, if the stalled transfer is not aborted
    EXPECT_FALSE(answered);
    EXPECT_EQ(server.Requests(), 1);
    eng::Log::SetEcho(true);
}

}  // namespace
