/*
 * Serves one HTTP exchange on a loopback port chosen by the kernel. The constructor binds, listens
 * and starts a thread. That thread accepts a single client, buffers the request up to the blank
 * line that ends its headers, hands the socket to the test's callback, then closes it. The
 * destructor wakes that thread and joins it.
 */
#pragma once

// An HTTP server on the loopback interface for one connection, answering the
// way a test needs.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>

namespace zd::test {

// Accepts one connection, reads the request, then lets `answer` talk.
class OneShotServer {
public:
    explicit OneShotServer(std::function<void(int)> answer) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // sin_port is zero from the value-initialisation, so bind takes a free port, which
        // getsockname reads back into address.
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this, answer] {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) {
                return;
            }
            char buffer[4096];
            // Stops at the end of the headers, or when the client closes or fails; body bytes that
            // arrive in the same recv stay in request_.
            while (request_.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) {
                    break;
                }
                request_.append(buffer, static_cast<size_t>(n));
            }
            answer(fd);
            ::close(fd);
        });
    }
    // The listener is shut down before join so that a thread still blocked in accept can return
    // with fd < 0 when no client ever came.
    ~OneShotServer() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string url(const std::string& path = "/files/ziridudadu.dat") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    const std::string& request() const { return request_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::string request_;
    std::thread thread_;
};

// MSG_NOSIGNAL turns a send to a client that has already closed into a failed call rather than a
// SIGPIPE.
inline void Send(int fd, const std::string& text) {
    ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

} // namespace zd::test
