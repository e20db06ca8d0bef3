// The update check against a server on the loopback interface, the
// questions answered by the test.

#include "ui/update_check.h"

#include "inputs/input_list.h"
#include "platform/local_time.h"
#include "settings/defaults.h"
#include "settings/image_format.h"
#include "settings/interface_settings.h"
#include "strings/string_table.h"
#include "support/loopback_server.h"
#include "support/scoped_environment.h"
#include "ui/main_window.h"
#include "ui_support.h"

#include <QCursor>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace zd {
namespace {

using Kind = DesktopSeam::Kind;
using test::OneShotServer;
using test::RecordingSeam;

// Seconds in a day: 24 × 60 × 60 = 86400. The automatic-check cases place the last check this many
// days back.
constexpr int64_t kDay = 24 * 60 * 60;
const char* const kNewUpdateText =
    "A new version of Marvost Frondel ZAV is available! Are you ready to download it right now?";
const char* const kNoUpdateText =
    "There is no update of Marvost Frondel ZAV yet. You're using the most recent version.";

// A loopback port nothing listens on: bound, then closed again.
std::string RefusingAddress() {
    // The address is zero-filled, so its port is 0 and bind lets the kernel pick a free loopback
    // port. getsockname reads that port back, and close leaves it with no listener, so a
    // connection to it is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    // ntohs turns the port from network byte order into a number for the URL.
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

// A server's answer: headers, a blank line and `body`.
std::function<void(int)> Answer(const std::string& body) {
    // The body is captured by value because the lambda runs after Answer returns. With HTTP/1.0
    // and no Content-Length, the body is whatever the server sends before the connection ends.
    return [body](int fd) {
        test::Send(fd, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body);
    };
}

// Each test gets a fresh fixture: a parent widget, a recording seam and interface settings.
class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureApplication();
        BuildStringTable();
        // 12345 marks the last-check date, so the tests can see that on-demand checks leave it
        // untouched.
        interface_.updateDate = 12345;
        window_ = std::make_unique<QWidget>();
    }

    // Runs one check and waits for its answer; the query must not hold the
    // window's thread while it runs.
    void checkNow(UpdateCheck& check) {
        // The spy exists before checkNow, so a `finished` emitted early is still counted.
        QSignalSpy finished(&check, &UpdateCheck::finished);
        check.checkNow();
        // While the query runs, the check reports itself running and a busy cursor is overridden.
        // Both are gone once `finished` arrives.
        EXPECT_TRUE(check.isRunning());
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        ASSERT_TRUE(test::WaitUntil([&] { return finished.count() > 0; }, 15000));
        EXPECT_FALSE(check.isRunning());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    std::unique_ptr<QWidget> window_;
    RecordingSeam seam_;
    InterfaceSettings interface_;
};

TEST_F(UpdateCheckTest, OnDemandCheckShowsWhatTheServerSaid) {
    struct Case {
        const char* name;
        std::optional<std::string> body; // nothing: the server never answers
        bool refused = false;
        bool yes = false; // the answer to a question
        Kind kind;
        QString title;
        QString text;
        QString informative = {}; // why, under the box's own text
        bool opensProductPage = false;
    };
    // Bodies with a trailing CRLF or spaces around the number read like the bare number. A body
    // that is not a number, or is empty, gives an error that names the missing version number.
    const Case cases[] = {
        {"281, Yes", "281", false, true, Kind::Question, "New Update", kNewUpdateText, {}, true},
        {"281, No", "281\r\n", false, false, Kind::Question, "New Update", kNewUpdateText},
        {"280", "280", false, false, Kind::Information, "No Update", kNoUpdateText},
        {"279", " 279 ", false, false, Kind::Information, "No Update", kNoUpdateText},
        {"2805 is 280", "2805", false, false, Kind::Information, "No Update", kNoUpdateText},
        {"not a number", "<html>", false, false, Kind::Error, "Error",
         "Internet connection problems!", "The update server did not send a version number."},
        {"empty body", "", false, false, Kind::Error, "Error", "Internet connection problems!",
         "The update server did not send a version number."},
        {"never answers", std::nullopt, false, false, Kind::Error, "Error",
         "Internet connection problems!", "The update server did not answer in time."},
        {"refused", std::nullopt, true, false, Kind::Error, "Error",
         "Internet connection problems!", "The update server refused the connection."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seam_ = RecordingSeam();
        // Only the two 281 cases ask a question. This single queued answer decides whether the
        // product page opens.
        seam_.answers = {c.yes};
        std::optional<OneShotServer> server;
        // A server that answers, one that sleeps 900 ms without answering, or no server at all, in
        // which case the closed port from RefusingAddress is used.
        if (c.body) {
            server.emplace(Answer(*c.body));
        } else if (!c.refused) {
            server.emplace(
                [](int) { std::this_thread::sleep_for(std::chrono::milliseconds(900)); });
        }
        // Explicit ports throughout: the server's own, or a closed one.
        test::ScopedEnvironment url("ZIRIDUDADU_UPDATE_URL",
                                    server ? server->url("") : RefusingAddress());
        // The 300 ms limit is shorter than the sleeping server's 900 ms, so the "never answers"
        // case ends as a timeout.
        UpdateCheck check(window_.get(), seam_, interface_, std::chrono::milliseconds(300));
        checkNow(check);

        // Messages and questions are joined so that exactly one box is checked, whichever kind it
        // was.
        std::vector<RecordingSeam::Message> shown = seam_.messages;
        shown.insert(shown.end(), seam_.questions.begin(), seam_.questions.end());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, c.kind);
        EXPECT_EQ(shown[0].title, c.title);
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].informative, c.informative);
        EXPECT_EQ(seam_.opened,
                  c.opensProductPage
                      ? std::vector<QUrl>{QUrl("http://www.marvost.example/frondel/pro/")}
                      : std::vector<QUrl>{});
        // Only the automatic check moves the date.
        EXPECT_EQ(interface_.updateDate, 12345);
        if (c.body) {
            server.reset(); // the request is complete once the server has ended
        }
    }
}

// The request line asks for /files/ziridudadu.dat, Host carries no port, and User-Agent carries
// the title text.
TEST_F(UpdateCheckTest, SendsTheVersionRequestWithTheWindowTitleAsAgent) {
    OneShotServer server(Answer("280"));
    test::ScopedEnvironment url("ZIRIDUDADU_UPDATE_URL", server.url(""));
    UpdateCheck check(window_.get(), seam_, interface_);
    checkNow(check);
    EXPECT_EQ(server.request(), "GET /files/ziridudadu.dat HTTP/1.0\r\n"
                                "Host: 127.0.0.1\r\n"
                                "Accept: */*\r\n"
                                "User-Agent: Marvost Frondel ZAV 2.8\r\n"
                                "Connection: close\r\n\r\n");
}

TEST_F(UpdateCheckTest, TheMakersSiteUnlessTheEnvironmentNamesAnother) {
    // Unset, the fixed site is used. Set, only the scheme, host and port are kept: /elsewhere is
    // dropped, and a bare "localhost" gains http and port 80.
    test::ScopedEnvironment url("ZIRIDUDADU_UPDATE_URL");
    unsetenv("ZIRIDUDADU_UPDATE_URL");
    EXPECT_EQ(VersionFileUrl(), "http://www.marvost.example/files/ziridudadu.dat");
    setenv("ZIRIDUDADU_UPDATE_URL", "http://127.0.0.1:8080/elsewhere", 1);
    EXPECT_EQ(VersionFileUrl(), "http://127.0.0.1:8080/files/ziridudadu.dat");
    setenv("ZIRIDUDADU_UPDATE_URL", "localhost", 1);
    EXPECT_EQ(VersionFileUrl(), "http://localhost:80/files/ziridudadu.dat");
}

// The server sleeps 200 ms before answering, so the second checkNow arrives while the first query
// is still running.
TEST_F(UpdateCheckTest, ASecondCheckWhileOneRunsIsIgnored) {
    OneShotServer server([](int fd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        test::Send(fd, "HTTP/1.0 200 OK\r\n\r\n281");
    });
    test::ScopedEnvironment url("ZIRIDUDADU_UPDATE_URL", server.url(""));
    UpdateCheck check(window_.get(), seam_, interface_);
    QSignalSpy finished(&check, &UpdateCheck::finished);
    check.checkNow();
    check.checkNow();
    ASSERT_TRUE(test::WaitUntil([&] { return finished.count() > 0; }, 15000));
    // The one-connection server would have refused a second query.
    EXPECT_TRUE(seam_.messages.empty());
    // Exactly one "New Update" question shows that only one query reached the server.
    ASSERT_EQ(seam_.questions.size(), 1u);
    EXPECT_EQ(seam_.questions[0].title, "New Update");
}

// The window is deleted while the query runs. The busy cursor must be gone at once, and the late
// answer must show nothing.
TEST_F(UpdateCheckTest, AnAnswerAfterTheWindowHasGoneIsDropped) {
    std::optional<OneShotServer> server;
    server.emplace([](int fd) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        test::Send(fd, "HTTP/1.0 200 OK\r\n\r\n281");
    });
    test::ScopedEnvironment url("ZIRIDUDADU_UPDATE_URL", server->url(""));
    auto* window = new QWidget;
    auto* check = new UpdateCheck(window, seam_, interface_);
    check->checkNow();
    delete window;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The server has answered once it has ended; the answer then has time to
    // arrive where the window was.
    server.reset();
    // 200 ms gives an answer that is already queued time to be delivered. Neither list may then
    // hold anything.
    QTest::qWait(200);
    EXPECT_TRUE(seam_.questions.empty());
    EXPECT_TRUE(seam_.messages.empty());
}

// Each range sets a wait, tested 60 s either side of its edge: 0 is one day, 1 is 7 days, 2 is 30,
// 3 is 90, 4 is 180. Range 5 never asks, even after 9000 days. Ranges 6 and -1 behave like 30
// days, so range -1 asks after 30 days plus 60 s but not after 29 days.
TEST_F(UpdateCheckTest, AutomaticCheckOffersACheckOnceTheRangeHasPassed) {
    struct Case {
        int range;
        int64_t secondsAgo;
        bool asked;
    };
    const Case cases[] = {
        {0, kDay + 60, true},        {0, kDay - 60, false},      {1, 8 * kDay, true},
        {1, 7 * kDay - 60, false},   {2, 30 * kDay + 60, true},  {2, 30 * kDay - 60, false},
        {3, 90 * kDay + 60, true},   {3, 90 * kDay - 60, false}, {4, 180 * kDay + 60, true},
        {4, 180 * kDay - 60, false}, {5, 9000 * kDay, false},    {6, 30 * kDay + 60, true},
        {6, 30 * kDay - 60, false},  {-1, 30 * kDay + 60, true}, {-1, 29 * kDay, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.range << ", " << c.secondsAgo << " s ago");
        // With no queued answers, every question gets No, so no query ever starts.
        seam_ = RecordingSeam(); // answers No
        interface_.updateRange = c.range;
        const int64_t before = LocalNowSeconds();
        // Example: range 1 with 8 × 86400 = 691200 s back is past the 7-day edge, so a question is
        // expected.
        interface_.updateDate = static_cast<int32_t>(before - c.secondsAgo);
        const int32_t lastCheck = interface_.updateDate;
        UpdateCheck check(window_.get(), seam_, interface_);
        check.checkAutomatically();
        EXPECT_FALSE(check.isRunning());
        EXPECT_TRUE(seam_.messages.empty());
        if (!c.asked) {
            EXPECT_TRUE(seam_.questions.empty());
            EXPECT_EQ(interface_.updateDate, lastCheck);
            continue;
        }
        ASSERT_EQ(seam_.questions.size(), 1u);
        EXPECT_EQ(seam_.questions[0].kind, Kind::Question);
        EXPECT_EQ(seam_.questions[0].title, "Check for Updates");
        EXPECT_EQ(seam_.questions[0].text, "Do you want to check for updates?");
        // No moves the date as well.
        EXPECT_GE(interface_.updateDate, before);
        EXPECT_LE(interface_.updateDate, LocalNowSeconds());
    }
}

// The window asks once it is shown: range 1, the last check 8 days ago.
TEST(UpdateCheckWindowTest, TheWindowAsksOnceAfterItIsShown) {
    // The main window needs the format tables as well as the string table.
    test::EnsureApplication();
    BuildFormatTables();
    BuildStringTable();
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        OneShotServer server(Answer("281"));
        test::ScopedEnvironment url("ZIRIDUDADU_UPDATE_URL", server.url(""));
        Settings records;
        SetDefaults(records, false);
        records.interface.updateRange = 1;
        const int64_t before = LocalNowSeconds();
        records.interface.updateDate = static_cast<int32_t>(before - 8 * kDay);
        RecordingSeam seam;
        // The first answer replies to "Check for Updates". The second, No, replies to the "New
        // Update" question that a Yes leads to, so no page opens.
        seam.answers = {yes, false};
        InputList list;
        MainWindow window(records, list, seam);
        window.start();
        const size_t expected = yes ? 2 : 1;
        ASSERT_TRUE(test::WaitUntil([&] { return seam.questions.size() == expected; }, 15000));
        // Another 50 ms lets any extra question appear before the count is checked again.
        QTest::qWait(50);
        ASSERT_EQ(seam.questions.size(), expected);
        EXPECT_EQ(seam.questions[0].title, "Check for Updates");
        if (yes) {
            EXPECT_EQ(seam.questions[1].title, "New Update");
        }
        EXPECT_TRUE(seam.messages.empty());
        EXPECT_TRUE(seam.opened.empty());
        // The automatic offer moved the date whether the answer was Yes or No.
        EXPECT_GE(records.interface.updateDate, before);
    }
}

} // namespace
} // namespace zd
