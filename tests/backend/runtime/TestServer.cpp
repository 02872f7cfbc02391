/*
 * Answers HTTP requests on a loopback socket with one fixed text and keeps what was received. The
 * constructor binds and listens before it starts the thread, so the port is known and clients can
 * connect once it returns. The thread serves one connection at a time and shares the request list
 * with Requests() under the mutex. The destructor sets the stop flag and joins before it closes
 * the listener, so the thread does not poll a closed descriptor.
 */
#include "tests/backend/runtime/TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace backend::testing {

RawServer::RawServer(std::string response) : response_(std::move(response)) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The zeroed address leaves the port at 0, so the system picks a free one, which getsockname
  // then reads back.
  bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  listen(listener_, 8);
  thread_ = std::thread([this] { Run(); });
}

RawServer::~RawServer() {
  stop_ = true;
  thread_.join();
  close(listener_);
}

std::vector<std::string> RawServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void RawServer::Run() {
  while (!stop_) {
    pollfd p{listener_, POLLIN, 0};
    // The 20 ms limit bounds how long an idle thread takes to notice stop_.
    if (poll(&p, 1, 20) <= 0) continue;
    int fd = accept(listener_, nullptr, nullptr);
    if (fd < 0) continue;
    std::string request;
    char buf[4096];
    size_t expected = std::string::npos;
    while (expected == std::string::npos || request.size() < expected) {
      pollfd c{fd, POLLIN, 0};
      // A client silent for two seconds ends the reading; what has arrived is still recorded and
      // answered.
      if (poll(&c, 1, 2000) <= 0) break;
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, n);
      size_t head = request.find("\r\n\r\n");
      if (head != std::string::npos && expected == std::string::npos) {
        size_t length = 0;
        size_t at = request.find("Content-Length: ");
        if (at != std::string::npos && at < head) length = std::stoul(request.substr(at + 16));
        // With the blank line found at 50 and a Content-Length of 5, reading goes on to 50 + 4 + 5
        // = 59 bytes.
        expected = head + 4 + length;
      }
    }
    {
      // Recorded before the answer is written, so a client that has its answer finds its request
      // in Requests().
      std::lock_guard lock(mutex_);
      requests_.push_back(request);
    }
    ssize_t written = write(fd, response_.data(), response_.size());
    (void)written;
    close(fd);
  }
}

}  // namespace backend::testing
