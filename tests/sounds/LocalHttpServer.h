/*
 * Serves a fixed body over HTTP from one background thread, so that a test can fetch it by address
 * while its own thread goes on. The constructor has the port listening before it returns, so
 * Address can be used at once. Clients are handled one after another, one request per connection,
 * and Requests counts accepted connections. The destructor stops and joins the thread.
 */
#pragma once
// A small web server on 127.0.0.1 for tests of web addresses: it answers every request with one
// body, until it is destroyed. Nothing leaves the machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

namespace tarnix::testing {

class LocalHttpServer {
 public:
  LocalHttpServer(std::string body, std::string contentType) : body_(std::move(body)), type_(std::move(contentType)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, so the kernel picks a free one; getsockname then reads it back for
    // Address.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 8) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    // Started last, as Serve uses the listener from its first round.
    thread_ = std::thread([this] { Serve(); });
  }
  ~LocalHttpServer() {
    stop_ = true;
    // Joined before the listener is closed, so Serve never polls a closed descriptor.
    thread_.join();
    ::close(listener_);
  }
  // The thread holds this object's address, so the object must not be copied.
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string Address(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int Requests() const { return requests_; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      // The short wait lets an idle server notice stop_ within about 20 ms.
      if (::poll(&waiting, 1, 20) <= 0) continue;
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ++requests_;
      // Reads the request head, then sends the whole body and closes.
      std::string head;
      char buffer[1024];
      while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd reading{client, POLLIN, 0};
        // A client silent for two seconds is answered from what has arrived so far, so it cannot
        // block the thread for good.
        if (::poll(&reading, 1, 2000) <= 0) break;
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        head.append(buffer, size_t(got));
      }
      const std::string reply = Reply(head);
      for (size_t sent = 0; sent < reply.size();) {
        // send may take only part of the reply, hence the loop; MSG_NOSIGNAL turns a client that
        // hung up into an error instead of a SIGPIPE ending the test.
        const ssize_t n = ::send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += size_t(n);
      }
      ::close(client);
    }
  }

  // The whole body, or the byte range the request asks for ("Range: bytes=first-" or "first-last"),
  // as players ask for the end of a file to learn its length.
  std::string Reply(const std::string& head) const {
    // Both offsets are inclusive. With a body of 10 bytes, "bytes=4-" gives 4 to 9, a length of 6;
    // "bytes=4-20" is cut to the same range, and "bytes=10-" gets the 416 reply.
    size_t first = 0, last = body_.size() - 1;
    const size_t range = head.find("Range: bytes=");
    if (range != std::string::npos) {
      const char* p = head.c_str() + range + 13;
      char* end = nullptr;
      first = std::strtoul(p, &end, 10);
      if (*end == '-' && std::isdigit(static_cast<unsigned char>(end[1]))) last = std::strtoul(end + 1, nullptr, 10);
      last = std::min(last, body_.size() - 1);
      if (first > last) return "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }
    std::string reply = range == std::string::npos ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 206 Partial Content\r\n";
    if (range != std::string::npos)
      reply += "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
               std::to_string(body_.size()) + "\r\n";
    reply += "Content-Type: " + type_ + "\r\nAccept-Ranges: bytes\r\nContent-Length: " +
             std::to_string(last - first + 1) + "\r\nConnection: close\r\n\r\n";
    return reply + body_.substr(first, last - first + 1);
  }

  std::string body_;
  std::string type_;
  int listener_ = -1;
  int port_ = 0;
  // Atomic, as the test's thread and the server's thread both use these two.
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on: bound, then closed again.
inline int ClosedLocalPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  ::bind(s, reinterpret_cast<sockaddr*>(&address), size);
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(s);
  // The address is a local copy, so the port can still be read after the close.
  return ntohs(address.sin_port);
}

}  // namespace tarnix::testing
