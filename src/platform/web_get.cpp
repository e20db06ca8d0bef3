/*
 * Performs one HTTP GET under a single deadline shared by every stage. SplitWebAddress parses the
 * URL and Resolve looks the host up in the background. Connect then tries each returned address
 * with a non-blocking connect, SendAll writes the request that WebRequest builds, and Receive
 * reads at most 2048 bytes. WebGet maps the first stage that fails to a WebProblem and, on
 * success, returns the first three characters of the trimmed body.
 */
#include "platform/web_get.h"

#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace zd {

namespace {

using Clock = std::chrono::steady_clock;

// Caps the whole answer, headers included, and also sizes the receive buffer.
constexpr size_t kBufferSize = 2048;
// Receive polls in short slices so that it can check the deadline between them.
constexpr int kPollMilliseconds = 20;
constexpr const char* kDefaultAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; en)";

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A deadline already passed clamps to 0, which makes poll and gai_suspend return at once.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// What the resolver reads while it looks a name up in the background.
struct Lookup {
    // Held on the heap because the request points into host, port and hints, which must not move
    // while the resolver reads them.
    std::string host;
    std::string port;
    struct addrinfo hints {};
    struct gaicb request {};
};

// Name lookup with a bound: the resolver alone could otherwise take the whole
// time there is (or more) on a network that drops its queries. `timedOut`
// tells a name that did not resolve from one that took too long.
struct addrinfo* Resolve(const WebAddress& address, Clock::time_point deadline, bool& timedOut) {
    auto lookup = std::make_unique<Lookup>();
    lookup->host = address.host;
    lookup->port = std::to_string(address.port);
    lookup->hints.ai_family = AF_UNSPEC;
    lookup->hints.ai_socktype = SOCK_STREAM;
    lookup->request.ar_name = lookup->host.c_str();
    lookup->request.ar_service = lookup->port.c_str();
    lookup->request.ar_request = &lookup->hints;
    struct gaicb* requests[] = {&lookup->request};
    // GAI_NOWAIT starts the lookup and returns. A failure to start leaves timedOut false, so
    // WebGet reports HostNotFound.
    if (getaddrinfo_a(GAI_NOWAIT, requests, 1, nullptr) != 0) {
        return nullptr;
    }
    for (;;) {
        const int left = MillisecondsLeft(deadline);
        // Splits the remaining milliseconds into a timespec; 1500 left gives {1, 500000000}.
        const timespec wait{left / 1000, (left % 1000) * 1000000L};
        const struct gaicb* const waiting[] = {&lookup->request};
        // Returns when the lookup ends or the wait runs out; gai_error decides which of the two
        // happened.
        gai_suspend(waiting, 1, &wait);
        const int state = gai_error(&lookup->request);
        if (state == 0) {
            return lookup->request.ar_result;
        }
        if (state != EAI_INPROGRESS) {
            return nullptr;
        }
        // A zero wait that still finds the lookup in progress means the deadline has passed.
        if (left == 0) {
            timedOut = true;
            // When the cancel succeeds, the unique_ptr frees the lookup on return.
            if (gai_cancel(&lookup->request) != EAI_CANCELED) {
                // The resolver still works on it and reads it when it ends:
                // left to it, a few bytes for a lookup that never answered.
                (void)lookup.release();
            }
            return nullptr;
        }
    }
}

// A connected socket, or -1 with `timedOut` telling a limit reached from a
// refusal.
int Connect(const struct addrinfo* addresses, Clock::time_point deadline, bool& timedOut) {
    // Addresses are tried in the order the resolver gives them, and the first one that connects
    // wins.
    for (const struct addrinfo* a = addresses; a; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) {
            continue;
        }
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            return fd;
        }
        // A non-blocking connect usually reports EINPROGRESS. Becoming writable ends the wait, and
        // SO_ERROR then gives the outcome.
        if (errno == EINPROGRESS) {
            pollfd wait{fd, POLLOUT, 0};
            int error = 0;
            socklen_t size = sizeof error;
            const int ready = ::poll(&wait, 1, MillisecondsLeft(deadline));
            if (ready == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 &&
                error == 0) {
                return fd;
            }
            // Each address whose connect was in progress overwrites timedOut, so the last such
            // address decides what WebGet reports.
            timedOut = ready == 0;
        }
        ::close(fd);
    }
    return -1;
}

bool SendAll(int fd, const std::string& bytes, Clock::time_point deadline) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // With MSG_NOSIGNAL, a peer that has closed yields an EPIPE error instead of raising
        // SIGPIPE.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        pollfd wait{fd, POLLOUT, 0};
        // EAGAIN means the socket buffer is full, so the code waits for room until the deadline. A
        // poll timeout, any other error or a send of 0 ends with false.
        if (n < 0 && errno == EAGAIN && ::poll(&wait, 1, MillisecondsLeft(deadline)) == 1) {
            continue;
        }
        return false;
    }
    return true;
}

// Everything the server sends until it closes the connection, the buffer is
// full or time is up.
std::string Receive(int fd, Clock::time_point deadline) {
    std::string answer;
    char buffer[kBufferSize];
    // recv asks only for the room left, so the answer never grows past kBufferSize.
    while (answer.size() < kBufferSize) {
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, kPollMilliseconds);
        if (ready == 1) {
            const ssize_t n = ::recv(fd, buffer, kBufferSize - answer.size(), 0);
            // 0 means the server closed the connection, which is the normal end for an HTTP/1.0
            // answer with Connection: close.
            if (n <= 0) {
                break;
            }
            answer.append(buffer, static_cast<size_t>(n));
        } else if (ready < 0 || MillisecondsLeft(deadline) == 0) {
            break;
        }
    }
    return answer;
}

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

} // namespace

// For "a:8080/b", with or without a scheme, the host is "a", the port 8080 and the path "/b".
// Without a colon the port stays 80.
std::optional<WebAddress> SplitWebAddress(const std::string& url) {
    std::string rest = url;
    if (const size_t scheme = rest.find("://"); scheme != std::string::npos) {
        rest.erase(0, scheme + 3);
    }
    WebAddress address;
    const size_t slash = rest.find('/');
    std::string site = rest.substr(0, slash);
    address.path = slash == std::string::npos ? "/" : rest.substr(slash);
    // The last colon splits off the port, which must be all digits. "a:" leaves an empty port, so
    // from_chars fails and nothing is returned.
    if (const size_t colon = site.rfind(':'); colon != std::string::npos) {
        const std::string port = site.substr(colon + 1);
        int value = 0;
        auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
        if (error != std::errc() || end != port.data() + port.size() || value < 1 ||
            value > 65535) {
            return std::nullopt;
        }
        address.port = value;
        site.resize(colon);
    }
    if (site.empty()) {
        return std::nullopt;
    }
    address.host = site;
    return address;
}

// Connection: close asks the server to end the connection after answering, which is the end
// Receive waits for. An empty agent selects the built-in default.
std::string WebRequest(const WebAddress& address, const std::string& agent) {
    return "GET " + address.path + " HTTP/1.0\r\n" + "Host: " + address.host + "\r\n" +
           "Accept: */*\r\n" + "User-Agent: " + (agent.empty() ? kDefaultAgent : agent) + "\r\n" +
           "Connection: close\r\n\r\n";
}

WebAnswer WebGet(const std::string& url, const std::string& agent,
                 std::chrono::milliseconds limit) {
    // An empty URL is rejected before parsing.
    const std::optional<WebAddress> address = url.empty() ? std::nullopt : SplitWebAddress(url);
    if (!address) {
        return {{}, WebProblem::BadAddress};
    }
    const Clock::time_point deadline = Clock::now() + limit;
    bool timedOut = false;
    // The deleter calls freeaddrinfo on every return path.
    std::unique_ptr<struct addrinfo, void (*)(struct addrinfo*)> addresses(
        Resolve(*address, deadline, timedOut), freeaddrinfo);
    if (!addresses) {
        return {{}, timedOut ? WebProblem::TimedOut : WebProblem::HostNotFound};
    }
    const int fd = Connect(addresses.get(), deadline, timedOut);
    if (fd < 0) {
        return {{}, timedOut ? WebProblem::TimedOut : WebProblem::Refused};
    }
    std::string answer;
    if (SendAll(fd, WebRequest(*address, agent), deadline)) {
        answer = Receive(fd, deadline);
    }
    ::close(fd);
    // The headers end at the first blank line. Without one the answer is incomplete: TimedOut if
    // the deadline has passed, otherwise NoAnswer.
    const size_t start = answer.find("\r\n\r\n");
    if (start == std::string::npos) {
        return {{}, MillisecondsLeft(deadline) == 0 ? WebProblem::TimedOut : WebProblem::NoAnswer};
    }
    std::string body = answer.substr(start + 4);
    // The body is cut at a second blank line, if there is one.
    body = body.substr(0, body.find("\r\n\r\n"));
    // Only spaces are trimmed. A body " 281\r\n" trims to "281\r\n" and yields "281".
    return {Trimmed(body).substr(0, 3), WebProblem::None};
}

} // namespace zd
