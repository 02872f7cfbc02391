// Reads a notification stream for a test: one GET with the stream's headers through libcurl on
// its own thread, the body kept as it arrives and split into lines. Any thread may wait and read;
// the destructor cancels the transfer and joins the thread.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace devserver::testing {

class StreamReader {
 public:
  // An empty token sends no "Authorization" header.
  StreamReader(const std::string& url, const std::string& token);
  ~StreamReader();
  StreamReader(const StreamReader&) = delete;
  StreamReader& operator=(const StreamReader&) = delete;

  // Whether `count` "data:" lines have arrived before `timeout`.
  bool WaitForDataLines(std::size_t count, std::chrono::milliseconds timeout);
  // Whether a line holding `text` has arrived before `timeout`.
  bool WaitForLine(const std::string& text, std::chrono::milliseconds timeout);
  // Whether the transfer has ended before `timeout`.
  bool WaitForEnd(std::chrono::milliseconds timeout);

  // The text after "data:" of each data line, in order.
  std::vector<std::string> DataLines() const;
  // After the end: libcurl's result and the answer's status.
  CURLcode Result() const;
  long Status() const;

 private:
  static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self);
  static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  void Run(std::string url, std::string token);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::string partial_;
  std::vector<std::string> lines_;
  bool ended_ = false;
  CURLcode result_ = CURLE_OK;
  long status_ = 0;
  std::atomic<bool> cancel_{false};
  std::thread thread_;
};

}  // namespace devserver::testing
