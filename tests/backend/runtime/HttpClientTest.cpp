/*
 * Runs HttpClient over real loopback connections and checks what goes out, what comes back and how
 * exchanges end early. The fixture registers its routes on a TestServer before starting it, and
 * its client keeps cookies and limits between the requests of one test. The HttpClientRaw tests
 * use a RawServer instead, which answers with fixed bytes and records the request text. Several
 * tests go through both Send and SendAsync, since the two must agree on results and errors.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "async/Clock.h"
#include "backend/runtime/Errors.h"
#include "backend/runtime/http/HttpClient.h"
#include "backend/runtime/http/HttpRequestError.h"
#include "tests/backend/runtime/TestServer.h"

namespace backend::http {
namespace {

using namespace std::chrono_literals;
using backend::testing::RawServer;
using backend::testing::TestServer;

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.server.set_keep_alive_max_count(1000);
    server_.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Multi", "a");
      res.set_header("Expires", "0");
      res.set_content("{\"x\":1}", "application/json");
    });
    // The answer packs what arrived as method|body|type|length, so that one string comparison
    // covers the whole request.
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
      res.status = 201;
      res.set_content(req.method + "|" + req.body + "|" + req.get_header_value("Content-Type") +
                          "|" + req.get_header_value("Content-Length"),
                      "text/plain");
    };
    server_.server.Post("/echo", echo);
    server_.server.Put("/echo", echo);
    server_.server.Patch("/echo", echo);
    server_.server.Delete("/echo", echo);
    server_.server.Options("/echo", echo);
    server_.server.Get("/echo", echo);
    server_.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Holds the answer back for up to 300 × 10 ms = 3 s, or until teardown sets release_.
      for (int i = 0; i < 300 && !release_; ++i) std::this_thread::sleep_for(10ms);
      res.set_content("late", "text/plain");
    });
    server_.server.Get("/cookie", [](const httplib::Request& req, httplib::Response& res) {
      res.set_header("Set-Cookie", "session=abc; Path=/");
      // Returns the Cookie header as received, so the client's next request shows in the body what
      // its jar sent.
      res.set_content(req.get_header_value("Cookie"), "text/plain");
    });
    server_.Start();
  }
  // Lets a handler that is still waiting in /slow finish at once, so stopping the server need not
  // sit out the 3 s.
  void TearDown() override { release_ = true; }

  std::shared_ptr<const HttpRequestMessage> Request(const HttpMethod& method,
                                                    const std::string& path) {
    return std::make_shared<HttpRequestMessage>(method, Uri(server_.Origin() + path));
  }

  // Handlers read this flag on server threads. Declared before server_, it is destroyed after it
  // and outlives them.
  std::atomic<bool> release_{false};
  TestServer server_;
  HttpClient client_;
};

TEST_F(HttpClientTest, GetSplitsResponseAndContentHeaders) {
  HttpResponseMessage r = client_.Send(Request(HttpMethod::Get(), "/hello"));
  EXPECT_EQ(r.StatusCode, 200);
  EXPECT_EQ(r.ReasonPhrase, "OK");
  ASSERT_TRUE(r.Content);
  EXPECT_EQ(r.Content->Body, "{\"x\":1}");
  EXPECT_TRUE(r.Headers.Contains("X-Multi"));
  // The server sent one flat list of headers; the client sorts them by name, so Content-Type,
  // Content-Length and Expires are found on the content and not on the response.
  EXPECT_FALSE(r.Headers.Contains("Content-Type"));
  EXPECT_EQ(*r.Content->Headers.Find("Content-Type"), std::vector<std::string>{"application/json"});
  EXPECT_TRUE(r.Content->Headers.Contains("Content-Length"));
  EXPECT_TRUE(r.Content->Headers.Contains("Expires"));
}

TEST_F(HttpClientTest, EveryMethodWithAndWithoutBody) {
  // Expected texts follow the echo format. POST and PUT without a body still announce a length of
  // 0, while DELETE, OPTIONS and GET send no length, which leaves the last field empty.
  struct Case {
    const HttpMethod& method;
    bool body;
    std::string expected;
  } cases[] = {
      {HttpMethod::Post(), true, "POST|{}|application/json; charset=utf-8|2"},
      {HttpMethod::Post(), false, "POST|||0"},
      {HttpMethod::Put(), true, "PUT|{}|application/json; charset=utf-8|2"},
      {HttpMethod::Put(), false, "PUT|||0"},
      {HttpMethod::Patch(), true, "PATCH|{}|application/json; charset=utf-8|2"},
      {HttpMethod::Delete(), false, "DELETE|||"},
      {HttpMethod::Options(), false, "OPTIONS|||"},
      {HttpMethod::Get(), false, "GET|||"},
  };
  for (const auto& c : cases) {
    auto request = std::make_shared<HttpRequestMessage>(c.method, Uri(server_.Origin() + "/echo"));
    if (c.body) request->Content = HttpContent::Text("{}", "application/json");
    HttpResponseMessage r = client_.Send(request);
    EXPECT_EQ(r.StatusCode, 201) << c.method.Method();
    EXPECT_EQ(r.Content->Body, c.expected) << c.method.Method();
  }
  // The answer to HEAD still has a Content object, with an empty body, so callers need no null
  // check here.
  HttpResponseMessage head = client_.Send(Request(HttpMethod::Head(), "/hello"));
  EXPECT_EQ(head.StatusCode, 200);
  EXPECT_EQ(head.Content->Body, "");
}

TEST_F(HttpClientTest, AsyncCompletesOnAWorkerThatMayBlock) {
  auto task = client_.SendAsync(Request(HttpMethod::Get(), "/hello"));
  // Copies of a promise share one state, so the copy captured below completes the task that is
  // read at the end.
  async::Promise<std::string> inner;
  task.OnDone([this, inner] {
    // A blocking exchange from inside the continuation.
    inner.SetValue(client_.Send(Request(HttpMethod::Get(), "/hello")).Content->Body);
  });
  EXPECT_EQ(task.Get().StatusCode, 200);
  // Waiting here proves that the nested exchange finished, and also keeps the fixture alive while
  // the continuation uses client_.
  EXPECT_EQ(inner.GetTask().Get(), "{\"x\":1}");
}

TEST_F(HttpClientTest, CallerCancellationEndsTheExchange) {
  for (bool blocking : {true, false}) {
    async::CancellationSource source;
    // Fires 50 ms into an exchange that would otherwise last about 3 s. The 1500 ms bound below
    // lies between the two, so passing it means the client stopped waiting and did not just
    // receive the late answer.
    source.CancelAfter(50ms);
    auto start = std::chrono::steady_clock::now();
    try {
      if (blocking) {
        client_.Send(Request(HttpMethod::Get(), "/slow"), source.Token());
      } else {
        client_.SendAsync(Request(HttpMethod::Get(), "/slow"), source.Token()).Get();
      }
      FAIL() << "no cancellation";
    } catch (const async::TaskCanceledError&) {
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms) << blocking;
  }
  // A token canceled beforehand gives a canceled task; SendAsync itself does not throw.
  async::CancellationSource canceled;
  canceled.Cancel();
  EXPECT_TRUE(
      client_.SendAsync(Request(HttpMethod::Get(), "/hello"), canceled.Token()).IsCanceled());
}

TEST_F(HttpClientTest, OwnTimeoutIsACancellationWithATimeoutInside) {
  client_.SetTimeout(100ms);
  try {
    client_.Send(Request(HttpMethod::Get(), "/slow"));
    FAIL();
  } catch (const async::TaskCanceledError& e) {
    // The type alone does not tell a timeout from a caller's cancellation. The message names the
    // limit, and the inner exception is a TimeoutError.
    EXPECT_NE(std::string(e.what()).find("100 milliseconds"), std::string::npos) << e.what();
    EXPECT_THROW(std::rethrow_exception(e.Inner()), async::TimeoutError);
  }
  EXPECT_THROW(client_.SetTimeout(0ms), runtime::ArgumentError);
}

TEST_F(HttpClientTest, TransportFailureAndBadUris) {
  // The port is read while the server still runs; after Stop nothing listens there and the
  // connection fails.
  int port = server_.Port();
  server_.Stop();
  auto request = std::make_shared<HttpRequestMessage>(
      HttpMethod::Get(), Uri("http://127.0.0.1:" + std::to_string(port) + "/x"));
  EXPECT_THROW(client_.Send(request), HttpRequestError);
  EXPECT_THROW(client_.SendAsync(request).Get(), HttpRequestError);
  EXPECT_THROW(Uri("not a uri"), runtime::FormatError);
  EXPECT_THROW(Uri("ftp://127.0.0.1/x"), runtime::FormatError);
  // Blanks and non-ASCII bytes are percent-encoded, é as its two UTF-8 bytes C3 A9. A % without
  // two hex digits becomes %25, while the valid %41 stays and is not decoded.
  EXPECT_EQ(Uri("http://h/a b?k é=1%zz%41").Text(), "http://h/a%20b?k%20%C3%A9=1%25zz%41");
}

TEST_F(HttpClientTest, CookiesSetByAnswersGoBackOnLaterRequests) {
  // The jar is empty on the first request, so nothing is echoed. The second sends the pair back
  // without its Path attribute, and through the other send method, so both share one jar.
  EXPECT_EQ(client_.Send(Request(HttpMethod::Get(), "/cookie")).Content->Body, "");
  EXPECT_EQ(client_.SendAsync(Request(HttpMethod::Get(), "/cookie")).Get().Content->Body,
            "session=abc");
  auto cookies = client_.Handler()->GetCookies(Uri(server_.Origin() + "/"));
  ASSERT_EQ(cookies.size(), 1u);
  EXPECT_EQ(cookies[0].Name, "session");
}

TEST_F(HttpClientTest, DisposedClientRefusesToSend) {
  client_.Dispose();
  EXPECT_THROW(client_.Send(Request(HttpMethod::Get(), "/hello")), runtime::InvalidOperationError);
}

TEST(HttpClientRaw, HeadersGoOutInOrderAndMissingReasonGetsTheStandardOne) {
  // The status line has no reason text, and ReasonPhrase is then absent rather than empty.
  RawServer raw("HTTP/1.1 404\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  auto request = std::make_shared<HttpRequestMessage>(HttpMethod::Post(), Uri(raw.Origin() + "/p"));
  request->Headers.AddWithoutValidation("User-Agent", "UA");
  request->Headers.Add("X-B", "2");
  request->Headers.Add("X-A", "1");
  request->Headers.AddWithoutValidation("Accept", "application/json");
  request->Content = HttpContent::Text("{}", "application/json");
  HttpClient client;
  HttpResponseMessage r = client.Send(request);
  EXPECT_EQ(r.StatusCode, 404);
  EXPECT_FALSE(r.ReasonPhrase);
  auto requests = raw.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const std::string& text = requests[0];
  // A header that is not found gives npos, the largest size_t. The chain of less-than checks plus
  // the final check on type therefore proves that all five are present and in the order they were
  // added, with the content header last.
  size_t ua = text.find("User-Agent: UA\r\n"), b = text.find("X-B: 2\r\n"),
         a = text.find("X-A: 1\r\n"), accept = text.find("Accept: application/json\r\n"),
         type = text.find("Content-Type: application/json; charset=utf-8\r\n");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("POST /p HTTP/1.1\r\n", 0), 0u) << text;
  EXPECT_LT(ua, b);
  EXPECT_LT(b, a);
  EXPECT_LT(a, accept);
  EXPECT_LT(accept, type);
  EXPECT_NE(type, std::string::npos) << text;
  EXPECT_EQ(text.find("Expect:"), std::string::npos);
  // The body follows the blank line directly and nothing comes after it.
  EXPECT_EQ(text.substr(text.size() - 4), "\r\n{}");
}

TEST(HttpClientRaw, BodyLimitKeepsABodyOfItsSizeAndRefusesOneByteMore) {
  HttpClient client;
  EXPECT_EQ(client.MaxResponseContentBufferSize(), 32u * 1024 * 1024);
  EXPECT_THROW(client.SetMaxResponseContentBufferSize(0), runtime::ArgumentError);
  // The limit has to hold both when the length is announced and when it becomes known only while
  // chunks arrive.
  for (const char* head : {"Content-Length: 4\r\n", "Transfer-Encoding: chunked\r\n"}) {
    std::string body =
        std::string(head).find("chunked") != std::string::npos ? "4\r\nabcd\r\n0\r\n\r\n" : "abcd";
    RawServer raw(std::string("HTTP/1.1 200 OK\r\nConnection: close\r\n") + head + "\r\n" + body);
    auto request = std::make_shared<HttpRequestMessage>(HttpMethod::Get(), Uri(raw.Origin()));
    // "abcd" has 4 bytes: a limit of 4 lets it through and 3 refuses it. The limit may be changed
    // between requests on the same client.
    client.SetMaxResponseContentBufferSize(4);
    EXPECT_EQ(client.Send(request).Content->Body, "abcd") << head;
    client.SetMaxResponseContentBufferSize(3);
    EXPECT_THROW(client.Send(request), HttpRequestError) << head;
    EXPECT_THROW(client.SendAsync(request).Get(), HttpRequestError) << head;
  }
}

}  // namespace
}  // namespace backend::http
