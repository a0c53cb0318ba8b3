// Analytics delivery to a collector on loopback: down then up, error answers, a stalled collector, later
// runs.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services/Analytics.h"
#include "services_test_fixture.h"

namespace {

using game::Analytics;
using svc_test::ServicesTest;
using namespace std::chrono_literals;

/// A collector on 127.0.0.1 that can be down (nothing listens on its port), answer with a status, or
/// hold requests unanswered until released. It keeps the body of every request it answered with 2xx.
class Collector {
  public:
    // Down closes the listening socket, Answer replies at once with status_, and Stall reads a
    // whole request, then withholds its reply until the mode changes or the collector is
    // destroyed.
    enum class Mode { Down, Answer, Stall };

    // Port 0 lets the kernel pick a free port. Listen stores the number in port_ before the thread
    // starts, so Url() can be used as soon as the constructor returns.
    Collector() {
        Listen(0);
        thread_ = std::thread([this] { Run(); });
    }
    // The wait loops of Run and Serve check stop_, so the join ends soon after it is set. The
    // listening socket belongs to the server thread while that runs, so it is closed here after
    // the join.
    ~Collector() {
        stop_ = true;
        thread_.join();
        if (listenFd_ >= 0) ::close(listenFd_);
    }
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/events"; }

    // The status is stored before the mode changes. A request held by Stall reads status_ after
    // its wait, so it is answered with the new status rather than the old one.
    void Answer(int status) {
        status_ = status;
        SetMode(Mode::Answer);
    }
    void Stall() { SetMode(Mode::Stall); }
    void Down() { SetMode(Mode::Down); }

    /// Event names of every line accepted so far, in arrival order.
    std::vector<std::string> Accepted() {
        // The copy is made under the lock, so a test can look through it while the server thread
        // goes on appending.
        const std::lock_guard lock(mutex_);
        return accepted_;
    }
    // Counts requests that were read completely, whatever status they got, held ones included. A
    // refused connection does not show here.
    int Requests() const { return requests_.load(); }
    // Requests being withheld right now: 0 or 1, because a single thread serves one connection at
    // a time.
    int Held() const { return held_.load(); }

  private:
    // Returns once the server acts on the new mode (a Down port refuses from then on).
    void SetMode(Mode m) {
        {
            // The mode and the cleared flag change under one lock, so Run cannot confirm the old
            // mode in between and end the wait below too early.
            const std::lock_guard lock(mutex_);
            mode_ = m;
            applied_ = false;
        }
        // The wait gives up after 5 s so a busy server thread cannot hang the test. A request that
        // is still being read delays the confirmation, as Serve runs inside Run's loop.
        const auto limit = std::chrono::steady_clock::now() + 5s;
        while (!applied_ && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(1ms);
    }
    Mode CurrentMode() {
        const std::lock_guard lock(mutex_);
        return mode_;
    }
    void Listen(int port) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The server closes its connections first, which can leave the port in TIME_WAIT.
        // SO_REUSEADDR allows binding the same port again when the collector comes back from Down.
        const int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        EXPECT_EQ(::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        EXPECT_EQ(::listen(listenFd_, 8), 0);
        // After a bind to port 0 the number is known to the kernel alone, so it is read back from
        // the socket. On a later call this gives the same port again.
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    // Waits at most 10 ms, so callers soon get back to checking stop_ and the mode. A hang-up also
    // counts as readable; recv then reports it.
    static bool Readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 10) > 0;
    }
    // Each pass takes a copy of the mode, opens or closes the listener to match, confirms the mode
    // to SetMode, and then serves at most one connection.
    void Run() {
        while (!stop_) {
            // Down means connections are refused: the port has no listener at all.
            const Mode m = CurrentMode();
            if (m == Mode::Down && listenFd_ >= 0) {
                ::close(listenFd_);
                listenFd_ = -1;
            } else if (m != Mode::Down && listenFd_ < 0) {
                // Listening again on the remembered port keeps the URL already given to an
                // Analytics component valid.
                Listen(port_);
            }
            {
                const std::lock_guard lock(mutex_);
                // The mode may have changed since the copy was taken. Confirming it then would let
                // SetMode return before the listener matches the new mode.
                if (mode_ == m) applied_ = true;
            }
            if (listenFd_ < 0) {
                // Without a listener there is nothing to poll, so a short sleep keeps the loop
                // from spinning.
                std::this_thread::sleep_for(5ms);
                continue;
            }
            if (!Readable(listenFd_)) continue;
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) continue;
            Serve(fd);
            ::close(fd);
        }
    }
    // Reads one request, notes its events if the status is 2xx, and replies. The caller closes the
    // connection, so a client has to connect again for its next post.
    void Serve(int fd) {
        std::string request;
        char buf[4096];
        std::size_t bodyStart = std::string::npos, length = 0;
        while (!stop_) {
            // The header end is searched until found, then the body length decides when to stop.
            // If the blank line starts at 120 and the length is 30, the body starts at 124 and the
            // request is complete at 154 bytes.
            if (bodyStart == std::string::npos) {
                const std::size_t end = request.find("\r\n\r\n");
                if (end != std::string::npos) {
                    bodyStart = end + 4;
                    const std::size_t h = request.find("Content-Length: ");
                    // The searched text is 16 characters long, so the digits start at h + 16, and
                    // stoul stops at the line end. Requiring h < end ignores the same words inside
                    // a body; without the header the length stays 0.
                    if (h != std::string::npos && h < end) length = std::stoul(request.substr(h + 16));
                }
            }
            if (bodyStart != std::string::npos && request.size() >= bodyStart + length) break;
            if (!Readable(fd)) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            // The client closed or the read failed before the request was complete, so it is
            // dropped without being counted.
            if (n <= 0) return;
            request.append(buf, static_cast<std::size_t>(n));
        }
        if (stop_) return;
        // Counted before the stall, so a held request already shows in Requests().
        ++requests_;
        if (CurrentMode() == Mode::Stall) {
            ++held_;
            while (!stop_ && CurrentMode() == Mode::Stall) std::this_thread::sleep_for(5ms);
            --held_;
            if (stop_) return;
        }
        // Read after any hold, so the status in force at release decides the answer.
        const int status = status_.load();
        // Events are recorded before the reply goes out, so a test can see them in Accepted()
        // while the client is still waiting for its answer.
        if (status >= 200 && status < 300) {
            const std::string body = request.substr(bodyStart, length);
            const std::lock_guard lock(mutex_);
            std::size_t start = 0;
            while (start < body.size()) {
                const std::size_t end = body.find('\n', start);
                // For a last line without a newline, end is npos and the count is huge; substr
                // cuts it at the end of the body. After a final newline start equals the body
                // size, so no empty line is parsed.
                const auto line = eng::Json::parse(body.substr(start, end - start));
                accepted_.push_back(line.value("name", ""));
                start = end == std::string::npos ? body.size() : end + 1;
            }
        }
        // MSG_NOSIGNAL keeps a client that has already gone, as after a restart during a post,
        // from ending the test process with SIGPIPE.
        const std::string reply =
            "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    // Guards mode_ and accepted_; the counters and flags shared between the threads are atomics
    // instead.
    std::mutex mutex_;
    Mode mode_ = Mode::Answer;
    std::vector<std::string> accepted_;
    std::atomic<int> status_{200};
    std::atomic<int> requests_{0};
    std::atomic<int> held_{0};
    std::atomic<bool> applied_{true};
    std::atomic<bool> stop_{false};
    // -1 means that no listener is open. The constructor sets it, then the server thread alone
    // changes it until the join.
    int listenFd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// The collector is a fixture member, so it outlives the worlds that Restart() replaces. Its port
// and its accepted list carry over from one run to the next within a test.
class CollectorTest : public ServicesTest {
  protected:
    // Adds the component to the current world. Call it again after Restart(), which destroys that
    // world and leaves the earlier pointer dangling.
    Analytics* Start() {
        auto* a = w->CreateObject("Analytics")->AddComponent<Analytics>();
        a->collectorUrl = collector.Url();
        a->postIntervalSeconds = 0;  // post on the next frame, retry at once
        a->retryMaxSeconds = 0;
        return a;
    }
    /// Steps frames until `done` holds or a generous real-time limit passes; false on the limit.
    template <class F>
    bool FramesUntil(F done) {
        // The limit is in real time because the answer comes from another thread over a socket;
        // the 1 ms sleep per frame gives that thread time to work.
        const auto limit = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            Frame();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Matches a part of a line, where the fixture's Logged() needs the whole line to be equal.
    bool LoggedPart(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    /// Event names kept in the data folder's analytics file.
    std::vector<std::string> Kept() const {
        std::vector<std::string> out;
        std::ifstream in(dir / "analytics.jsonl");
        std::string line;
        while (std::getline(in, line)) out.push_back(eng::Json::parse(line).value("name", ""));
        return out;
    }

    Collector collector;
};

TEST_F(CollectorTest, EventsKeptWhileTheCollectorFailsAreSentOnceWhenItAnswers) {
    struct Case {
        const char* name;
        void (*fail)(Collector&);
        bool refused;  // no request ever arrives
    };
    const Case cases[] = {
        {"down", [](Collector& c) { c.Down(); }, true},
        {"answering 500", [](Collector& c) { c.Answer(500); }, false},
        {"answering 404", [](Collector& c) { c.Answer(404); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        std::filesystem::remove(dir / "analytics.jsonl");
        std::filesystem::remove(dir / "analytics.sent");
        const std::size_t before = collector.Accepted().size();
        c.fail(collector);
        Analytics* a = Start();
        Analytics::LogEvent("first");
        Analytics::LogEvent("second");
        const int requestsBefore = collector.Requests();
        // Several failed tries: nothing accepted, nothing marked sent, both events still kept.
        ASSERT_TRUE(FramesUntil([&] {
            return c.refused ? LoggedPart("analytics: could not post 2 event(s)")
                             : collector.Requests() >= requestsBefore + 3;
        }));
        for (int i = 0; i < 30; ++i) Frame();
        EXPECT_EQ(collector.Accepted().size(), before);
        EXPECT_EQ(a->SentBytes(), 0u);
        EXPECT_EQ(Kept(), (std::vector<std::string>{"first", "second"}));

        collector.Answer(200);
        ASSERT_TRUE(FramesUntil([&] { return collector.Accepted().size() == before + 2; }));
        Analytics::LogEvent("third");
        ASSERT_TRUE(FramesUntil([&] { return collector.Accepted().size() == before + 3; }));
        for (int i = 0; i < 30; ++i) Frame();
        const auto accepted = collector.Accepted();
        EXPECT_EQ(std::vector<std::string>(accepted.begin() + static_cast<long>(before), accepted.end()),
                  (std::vector<std::string>{"first", "second", "third"}))
            << "each event once, in order";
        // The answer to the last post may still be on its way back under load: wait for it.
        EXPECT_TRUE(FramesUntil([&] { return Kept().empty(); }))
            << "what the collector has taken is dropped from the file";
    }
}

TEST_F(CollectorTest, ALaterRunSendsWhatAnEarlierRunCouldNotAndNothingTwice) {
    collector.Answer(200);
    Analytics* a = Start();
    Analytics::LogEvent("sent in run 1");
    ASSERT_TRUE(FramesUntil([&] { return collector.Accepted().size() == 1; }));
    collector.Down();
    Analytics::LogEvent("kept by run 1");
    // The count of 1 shows that the event accepted earlier is not part of the failed batch.
    ASSERT_TRUE(FramesUntil([&] { return LoggedPart("could not post 1 event(s)"); }));
    // No further try before this run ends, so nothing is in flight when it does.
    a->postIntervalSeconds = a->retryMaxSeconds = 3600;
    ASSERT_TRUE(FramesUntil([&] { return !a->Posting(); }));

    // A torn line, as a crash in the middle of a write leaves one.
    { std::ofstream(dir / "analytics.jsonl", std::ios::app) << "{\"name\":\"tor"; }
    { std::ofstream(dir / "analytics.jsonl", std::ios::app) << "\n"; }

    Restart();
    // Answering starts after the restart, so the kept event can reach the collector through the
    // new run alone.
    collector.Answer(200);
    Start();
    Analytics::LogEvent("sent in run 2");
    ASSERT_TRUE(FramesUntil([&] { return collector.Accepted().size() == 3; }));
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(collector.Accepted(),
              (std::vector<std::string>{"sent in run 1", "kept by run 1", "sent in run 2"}));
    EXPECT_GE(Logged("analytics: skipped 1 unreadable event line(s)"), 1);
}

TEST_F(CollectorTest, TheEventFileStaysBoundedDeliveredOrNot) {
    // No collector: nothing is ever delivered, so the file is capped, the oldest events going first.
    Restart();
    std::filesystem::remove(dir / "analytics.jsonl");
    auto* a = w->CreateObject("Analytics")->AddComponent<Analytics>();
    a->maxFileBytes = 4000;
    Frame();
    for (int i = 0; i < 200; ++i) Analytics::LogEvent("e" + std::to_string(i));
    EXPECT_LE(std::filesystem::file_size(dir / "analytics.jsonl"), 4000u);
    const std::vector<std::string> kept = Kept();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back(), "e199") << "the newest events stay";
    EXPECT_NE(kept.front(), "e0");
    EXPECT_TRUE(LoggedPart("never delivered were dropped, the oldest first")) << "said in the log";

    // A file a collector has partly taken (as an older run left it) loses that part at the next start.
    Restart();
    const std::string taken = R"({"name":"taken"})"
                              "\n";
    {
        std::ofstream(dir / "analytics.jsonl", std::ios::trunc) << taken << R"({"name":"waiting"})"
                                                                << "\n";
    }
    { std::ofstream(dir / "analytics.sent", std::ios::trunc) << taken.size() << "\n"; }
    collector.Down();
    a = Start();
    Frame();
    EXPECT_EQ(Kept(), (std::vector<std::string>{"waiting"}));
    EXPECT_EQ(a->SentBytes(), 0u) << "the mark now counts from the new start of the file";
    collector.Answer(200);
    ASSERT_TRUE(FramesUntil([&] { return collector.Accepted().size() == 1; }));
    EXPECT_EQ(collector.Accepted(), (std::vector<std::string>{"waiting"})) << "nothing sent twice";
}

TEST_F(CollectorTest, AStalledCollectorHoldsUpNoFrame) {
    collector.Stall();
    Analytics* a = Start();
    Analytics::LogEvent("held");
    // Held() reaching 1 proves that the request was read in full and that its reply is now being
    // withheld.
    ASSERT_TRUE(FramesUntil([&] { return collector.Held() == 1; }));
    // The collector sits on the request; frames keep running and events keep being kept meanwhile.
    for (int i = 0; i < 240; ++i) {
        Frame();
        if (i % 60 == 0) Analytics::LogEvent("meanwhile");
    }
    EXPECT_TRUE(a->Posting());
    EXPECT_EQ(collector.Held(), 1) << "still unanswered: no frame waited for it";
    // The loop logs at i = 0, 60, 120 and 180, which makes four events besides "held".
    EXPECT_EQ(Kept().size(), 5u);

    collector.Answer(200);
    ASSERT_TRUE(FramesUntil([&] { return collector.Accepted().size() == 5; }));
    EXPECT_EQ(collector.Accepted().front(), "held");

    // A run that ends while its post is out does not send that batch again: it may have arrived.
    collector.Stall();
    Analytics::LogEvent("cut off");
    ASSERT_TRUE(FramesUntil([&] { return collector.Held() == 1; }));
    Restart();
    collector.Answer(200);
    Start();
    Analytics::LogEvent("next run");
    ASSERT_TRUE(FramesUntil([&] {
        const auto acc = collector.Accepted();
        return std::find(acc.begin(), acc.end(), "next run") != acc.end();
    }));
    for (int i = 0; i < 30; ++i) Frame();
    const auto acc = collector.Accepted();
    // The held body was read before the restart, so its release may still record it once. A second
    // copy would mean that the new run sent it again.
    EXPECT_LE(std::count(acc.begin(), acc.end(), "cut off"), 1);
    EXPECT_EQ(std::count(acc.begin(), acc.end(), "next run"), 1);
    // Restart() clears the captured log, so this line comes from the new run.
    EXPECT_TRUE(LoggedPart("the last run ended during a post"));
}

}  // namespace
