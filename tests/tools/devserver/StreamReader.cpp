/*
 * Runs one blocking libcurl GET on its own thread and turns the body into lines that other threads
 * can wait for. OnData cuts incoming bytes at newlines, the waits sleep on changed_ until their
 * condition holds or time runs out, and the getters copy under the same mutex_. Run stores the
 * outcome last; until then Result and Status give CURLE_OK and 0.
 */
#include "tests/tools/devserver/StreamReader.h"

#include <algorithm>

namespace devserver::testing {

StreamReader::StreamReader(const std::string& url, const std::string& token) {
  // A function-local static runs the global setup once, before the first reader starts its thread.
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)initialised;
  // The lambda copies both strings, because the caller's may be gone before the thread reads them.
  thread_ = std::thread([this, url, token] { Run(url, token); });
}

StreamReader::~StreamReader() {
  // Must precede the join: OnProgress turns the flag into an abort, without which the join lasts
  // as long as the server holds the stream open.
  cancel_ = true;
  thread_.join();
}

void StreamReader::Run(std::string url, std::string token) {
  CURL* curl = curl_easy_init();
  curl_slist* headers = curl_slist_append(nullptr, "Accept: text/event-stream");
  headers = curl_slist_append(headers, "Connection: keep-alive");
  if (!token.empty())
    headers = curl_slist_append(headers, ("Authorization: Bearer " + token).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &StreamReader::OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  // libcurl calls the progress callback only with this switched off, and cancelling depends on
  // that callback.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &StreamReader::OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
  const CURLcode result = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  {
    // One lock covers all three fields, so whoever sees ended_ also sees the final result and
    // status.
    std::lock_guard lock(mutex_);
    result_ = result;
    status_ = status;
    ended_ = true;
  }
  changed_.notify_all();
}

std::size_t StreamReader::OnData(char* data, std::size_t size, std::size_t count, void* self) {
  auto* reader = static_cast<StreamReader*>(self);
  {
    std::lock_guard lock(reader->mutex_);
    // A chunk may end inside a line: "data: a\nda" followed by "ta: b\n" gives "data: a" and
    // "data: b". A last line without its newline stays in partial_.
    reader->partial_.append(data, size * count);
    std::size_t end;
    while ((end = reader->partial_.find('\n')) != std::string::npos) {
      reader->lines_.push_back(reader->partial_.substr(0, end));
      reader->partial_.erase(0, end + 1);
    }
  }
  reader->changed_.notify_all();
  return size * count;
}

int StreamReader::OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<StreamReader*>(self)->cancel_ ? 1 : 0;
}

bool StreamReader::WaitForDataLines(std::size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Counts from the start of the stream, so lines that came before the call count too.
  return changed_.wait_for(lock, timeout, [&] {
    return static_cast<std::size_t>(std::count_if(lines_.begin(), lines_.end(), [](const auto& l) {
             return l.starts_with("data:");
           })) >= count;
  });
}

bool StreamReader::WaitForLine(const std::string& text, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const auto& l) { return l.find(text) != std::string::npos; });
  });
}

bool StreamReader::WaitForEnd(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return ended_; });
}

std::vector<std::string> StreamReader::DataLines() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> data;
  for (const std::string& line : lines_) {
    // Cuts five characters only: "data: x" gives " x", with its space.
    if (line.starts_with("data:")) data.push_back(line.substr(5));
  }
  return data;
}

CURLcode StreamReader::Result() const {
  std::lock_guard lock(mutex_);
  return result_;
}

long StreamReader::Status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

}  // namespace devserver::testing
