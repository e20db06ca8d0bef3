#pragma once

// One plain HTTP/1.0 GET for a small text, as the update check asks the
// maker's server for the latest version number.

#include <chrono>
#include <optional>
#include <string>

namespace zd {

struct WebAddress {
    std::string host;
    std::string path; // from the first "/" after the host, "/" when there is none
    int port = 80;
};

// "http://host[:port][/path]" (the scheme is optional); nothing when there is
// no host or the port is not a number from 1 to 65535.
std::optional<WebAddress> SplitWebAddress(const std::string& url);

// The request WebGet sends, byte for byte.
std::string WebRequest(const WebAddress& address, const std::string& agent);

// Why a GET gave no text.
enum class WebProblem {
    None,
    BadAddress,   // no host, or a port that is not a number from 1 to 65535
    HostNotFound, // the name does not resolve
    Refused,      // no server listens there, or the network is unreachable
    TimedOut,     // nothing within the limit (name lookup included)
    NoAnswer,     // connected, but the server sent no HTTP answer
};

struct WebAnswer {
    // The first three characters of the trimmed body; empty on any failure.
    std::string text;
    WebProblem problem = WebProblem::None;
};

// A GET of `url`. The answer is read until the server closes the connection
// or 2048 bytes have come.
WebAnswer WebGet(const std::string& url, const std::string& agent,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));

} // namespace zd
