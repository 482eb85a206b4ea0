#pragma once
// A tiny HTTP server on 127.0.0.1 with an ephemeral port, for tests of the web clients. Every
// connection reads one request (head and Content-Length body), records it, and gets the canned
// answer bytes as they stand; with Silent() it gets nothing and is held open until the server
// stops; HoldNext keeps the next one waiting until ReleaseHeld, so answers can arrive out of the
// order they were asked in.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tessaly::testing {

class LoopbackServer {
public:
    explicit LoopbackServer(std::string answer = {}) : m_Answer(std::move(answer)) {
        m_Listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_Listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_Listen, 16);
        socklen_t len = sizeof addr;
        ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        m_Stop = true;
        m_Thread.join();
        ::close(m_Listen);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // An answer of that status with the body.
    static std::string Answer(int status, const std::string& body,
                              const std::string& contentType = "application/json") {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: " + contentType +
               "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    void SetAnswer(std::string answer) {
        std::lock_guard lock(m_Mutex);
        m_Answer = std::move(answer);
    }
    // Connections get no answer at all.
    void Silent() { m_Silent = true; }
    // The next request gets answer only once ReleaseHeld is called; later ones go on as usual.
    void HoldNext(std::string answer) {
        std::lock_guard lock(m_Mutex);
        m_HeldAnswer = std::move(answer);
        m_HoldNext = true;
    }
    void ReleaseHeld() { m_Release = true; }

    int Port() const { return m_Port; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(m_Port); }
    std::string Url(const std::string& pathAndQuery) const {
        return "http://" + Host() + pathAndQuery;
    }
    // Every request received so far, head and body as they came.
    std::vector<std::string> Requests() const {
        std::lock_guard lock(m_Mutex);
        return m_Requests;
    }

private:
    static void Send(int fd, const std::string& answer) {
        size_t sent = 0;
        while (sent < answer.size()) {
            ssize_t n = ::send(fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }

    void Serve() {
        std::vector<int> held;
        std::vector<std::pair<int, std::string>> waiting;  // held until ReleaseHeld
        while (!m_Stop) {
            if (m_Release.exchange(false)) {
                for (auto& [fd, answer] : waiting) Send(fd, answer);
                waiting.clear();
            }
            pollfd p{m_Listen, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(m_Listen, nullptr, nullptr);
            if (fd < 0) continue;
            std::string request = ReadRequest(fd);
            std::string answer;
            bool hold = false;
            {
                std::lock_guard lock(m_Mutex);
                m_Requests.push_back(request);
                answer = m_Answer;
                if (m_HoldNext) {
                    hold = true;
                    m_HoldNext = false;
                    answer = m_HeldAnswer;
                }
            }
            if (hold) {
                waiting.emplace_back(fd, std::move(answer));
            } else if (m_Silent) {
                held.push_back(fd);
            } else {
                Send(fd, answer);
            }
        }
        for (int fd : held) ::close(fd);
        for (auto& [fd, answer] : waiting) ::close(fd);
    }

    std::string ReadRequest(int fd) {
        std::string data;
        char buffer[4096];
        size_t want = std::string::npos;
        while (!m_Stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            data.append(buffer, static_cast<size_t>(n));
            size_t end = data.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            if (want == std::string::npos) {
                want = end + 4;
                size_t at = data.find("Content-Length:");
                if (at != std::string::npos && at < end)
                    want += std::strtoul(data.c_str() + at + 15, nullptr, 10);
            }
            if (data.size() >= want) break;
        }
        return data;
    }

    int m_Listen = -1;
    int m_Port = 0;
    std::string m_Answer;
    std::atomic<bool> m_Silent{false};
    bool m_HoldNext = false;  // under m_Mutex, with m_HeldAnswer
    std::string m_HeldAnswer;
    std::atomic<bool> m_Release{false};
    std::atomic<bool> m_Stop{false};
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Requests;
    std::thread m_Thread;
};

// A loopback port that refuses connections: bound, then closed again.
inline int RefusingPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace tessaly::testing
