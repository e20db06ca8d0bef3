// The version query against a server on the loopback interface that answers
// the way a test needs.

#include "platform/web_get.h"
#include "support/loopback_server.h"

#include <gtest/gtest.h>

#include <thread>

namespace zd {
namespace {

using test::OneShotServer;
using test::Send;

// glibc resolves names with getaddrinfo_a on threads it starts itself,
// which ThreadSanitizer cannot follow (it crashes in them); every other build
// runs these.
#if !defined(__SANITIZE_THREAD__)
TEST(WebGet, SendsTheRequestAndReadsTheBodyUntilTheServerCloses) {
    struct Case {
        std::vector<std::string> pieces; // sent one after another
        std::string expected;
    };
    const Case cases[] = {
        {{"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n281\r\n"}, "281"},
        {{"HTTP/1.0 200 OK\r\n\r\n  2805  "}, "280"},
        // Headers and body in separate reads are all taken in.
        {{"HTTP/1.0 200 OK\r\n", "Server: test\r\n\r\n", "27", "9"}, "279"},
        {{"HTTP/1.0 200 OK\r\n\r\n"}, ""},
        {{"no blank line at all"}, ""},
    };
    for (const Case& c : cases) {
        OneShotServer server([&](int fd) {
            for (const std::string& piece : c.pieces) {
                Send(fd, piece);
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        });
        EXPECT_EQ(WebGet(server.url(), "Marvost Frondel ZAV 2.8").text, c.expected) << c.pieces[0];
        EXPECT_EQ(server.request(), "GET /files/ziridudadu.dat HTTP/1.0\r\n"
                                    "Host: 127.0.0.1\r\n"
                                    "Accept: */*\r\n"
                                    "User-Agent: Marvost Frondel ZAV 2.8\r\n"
                                    "Connection: close\r\n\r\n");
    }
}

TEST(WebGet, EveryFailureIsEmptyTextWithItsReason) {
    // A server that never answers: the query gives up at its limit.
    OneShotServer silent([](int) { std::this_thread::sleep_for(std::chrono::milliseconds(600)); });
    const WebAnswer late = WebGet(silent.url(), "", std::chrono::milliseconds(200));
    EXPECT_EQ(late.text, "");
    EXPECT_EQ(late.problem, WebProblem::TimedOut);
    EXPECT_EQ(silent.request().substr(silent.request().find("User-Agent")),
              "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; en)\r\n"
              "Connection: close\r\n\r\n");
    const std::pair<const char*, WebProblem> failures[] = {
        {"", WebProblem::BadAddress},
        {"http://", WebProblem::BadAddress},
        {"http://127.0.0.1:0/x", WebProblem::BadAddress},
        {"http://127.0.0.1:99999/x", WebProblem::BadAddress},
        {"http://127.0.0.1:1/refused", WebProblem::Refused},
        {"http://no-such-host.invalid/x", WebProblem::HostNotFound},
    };
    for (const auto& [url, problem] : failures) {
        const WebAnswer answer = WebGet(url, "", std::chrono::milliseconds(2000));
        EXPECT_EQ(answer.text, "") << url;
        EXPECT_EQ(answer.problem, problem) << url;
    }
    OneShotServer mute([](int) {});
    EXPECT_EQ(WebGet(mute.url(), "").problem, WebProblem::NoAnswer);
}

#endif

TEST(WebGet, AddressesSplitIntoHostPathAndPort) {
    const auto plain = SplitWebAddress("http://www.marvost.example/files/ziridudadu.dat");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->host, "www.marvost.example");
    EXPECT_EQ(plain->path, "/files/ziridudadu.dat");
    EXPECT_EQ(plain->port, 80);
    const auto ported = SplitWebAddress("www.marvost.example:8080");
    ASSERT_TRUE(ported);
    EXPECT_EQ(ported->port, 8080);
    EXPECT_EQ(ported->path, "/");
}

} // namespace
} // namespace zd
