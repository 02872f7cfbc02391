// 2,000 sequential GETs of a small JSON document on loopback: through the user package's ApiClient
// (request building, libcurl, decoding into a record, the typed answer) and through one bare
// libcurl easy handle. Prints both times and their ratio (target: within 1.5x). Then the peak
// memory that one 64 MiB answer read as text adds to the process, against the body's size.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <boost/describe.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "backend/runtime/packages/UserPackage.h"

namespace {

constexpr int kRequests = 2000;
constexpr size_t kLargeBody = 64 * 1024 * 1024;
constexpr const char* kDocument =
    R"({"id":"0123abcd-4567-89ab-cdef-0123456789ab","username":"player","deviceId":"device-1","level":12})";

struct Document {
  std::string id;
  std::string username;
  std::string deviceId;
  int level = 0;
};
BOOST_DESCRIBE_STRUCT(Document, (), (id, username, deviceId, level))

class Server {
 public:
  Server() {
    server_.set_tcp_nodelay(true);
    server_.set_keep_alive_max_count(1000000);
    server_.Get("/doc", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kDocument, "application/json");
    });
    // Streamed from one small piece, so the server adds nothing to the peak it is measured by.
    server_.Get("/large", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(kLargeBody, "text/plain",
                               [](size_t offset, size_t length, httplib::DataSink& sink) {
                                 static const std::string piece(64 * 1024, 'a');
                                 sink.write(piece.data(), std::min(length, piece.size()));
                                 (void)offset;
                                 return true;
                               });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~Server() {
    server_.stop();
    thread_.join();
  }
  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

Server& TheServer() {
  static Server server;
  return server;
}

size_t Collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

void BM_ApiClientGet(benchmark::State& state) {
  using namespace Tarvo::BUserApi::Client;
  ApiClient client(TheServer().Origin());
  auto config = std::make_shared<Configuration>();
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) {
      RequestOptions options;
      options.HeaderParameters.Add("Accept", "application/json");
      auto response = client.Get<std::optional<Document>>("/doc", options, config);
      if (response.StatusCode() != 200 || !response.Data()) state.SkipWithError("bad answer");
      benchmark::DoNotOptimize(response.Data()->level);
    }
  }
}

void BM_BareCurlGet(benchmark::State& state) {
  CURL* easy = curl_easy_init();
  std::string url = TheServer().Origin() + "/doc";
  std::string body;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) {
      body.clear();
      if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("transfer failed");
      benchmark::DoNotOptimize(body.data());
    }
  }
  curl_easy_cleanup(easy);
}

BENCHMARK(BM_ApiClientGet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_BareCurlGet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Keeps each benchmark's median real time for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median")
        times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times_;
};

// A field of /proc/self/status in KiB ("VmHWM", "VmRSS"), or 0.
long StatusKiB(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  }
  return 0;
}

// The peak resident memory that one large text answer adds, as a multiple of its body.
void ReportPeakOfLargeAnswer() {
  using namespace Tarvo::BUserApi::Client;
  ApiClient client(TheServer().Origin());
  client.Client()->SetMaxResponseContentBufferSize(2 * kLargeBody);
  auto config = std::make_shared<Configuration>();
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from now
  long before = StatusKiB("VmRSS");
  size_t size = 0;
  {
    auto response = client.Get<std::string>("/large", RequestOptions(), config);
    size = response.Data().size();
  }
  long peak = StatusKiB("VmHWM");
  if (size != kLargeBody || peak == 0) {
    std::cout << "large answer: not measured (" << size << " bytes read)\n";
    return;
  }
  double added = static_cast<double>(peak - before) * 1024.0;
  std::cout << "one " << kLargeBody / (1024 * 1024) << " MiB answer read as text: peak "
            << added / (1024 * 1024) << " MiB above the start, " << added / kLargeBody
            << "x the body\n";
}

}  // namespace

int main(int argc, char** argv) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // Repetitions in random order, so both sides see the same load of a shared machine.
  std::vector<char*> args(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=5";
  std::string interleaving = "--benchmark_enable_random_interleaving=true";
  if (argc == 1) {
    args.push_back(repetitions.data());
    args.push_back(interleaving.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double api = 0, bare = 0;
  for (const auto& [name, time] : reporter.times_) {
    if (name == "BM_ApiClientGet") api = time;
    if (name == "BM_BareCurlGet") bare = time;
  }
  if (api > 0 && bare > 0) {
    std::cout << kRequests << " GETs (median): ApiClient " << api << " ms, bare libcurl " << bare
              << " ms, ratio " << api / bare << " (target within 1.5x)\n";
  }
  ReportPeakOfLargeAnswer();
  benchmark::Shutdown();
  return 0;
}
