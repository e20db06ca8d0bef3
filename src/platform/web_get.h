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

// The first three characters of the trimmed body of the answer to a GET of
// `url`, or empty text on any failure: no address, a name that does not
// resolve, a refused connection, no answer within `limit` (name lookup
// included). The answer is read until the server closes the connection or
// 2048 bytes have come.
std::string WebGet(const std::string& url, const std::string& agent,
                   std::chrono::milliseconds limit = std::chrono::seconds(10));

} // namespace zd
