/*
 * Runs the API client against servers inside the test process and checks both ends of an exchange:
 * what the server received and what the caller got back. The fixture's server answers by path and
 * records each request, so a test calls the client first and then reads the record through Last.
 * Tests that need the exact bytes of a request, or a malformed answer, use RawServer instead. Many
 * cases go through the blocking and the Async form, since both must agree. Tests that change the
 * static retry policy or the global configuration have it reset afterwards, because later tests
 * share it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "backend/runtime/http/HttpRequestError.h"
#include "backend/runtime/packages/ActivityPackage.h"
#include "backend/runtime/packages/UserPackage.h"
#include "tests/backend/runtime/ErrorText.h"
#include "tests/backend/runtime/TestModels.h"
#include "tests/backend/runtime/TestServer.h"

namespace {

using namespace Tarvo::BUserApi::Client;
using namespace std::chrono_literals;
using backend::http::HttpMethod;
using backend::runtime::ArgumentError;
using backend::runtime::ArgumentNullError;
using backend::runtime::InvalidOperationError;
using backend::runtime::StreamPtr;
using backend::testing::ErrorOf;
using backend::testing::Pet;
using backend::testing::RawServer;
using backend::testing::TestServer;

// What the server saw of the last request.
struct Seen {
  std::string method, target, body, contentType, cookie;
  httplib::Headers headers;
  httplib::MultipartFormDataMap files;
};

class ApiClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Handlers run on the server's threads while the test reads from its own, hence the lock.
    auto record = [this](const httplib::Request& req) {
      std::lock_guard lock(mutex_);
      seen_ = {req.method,
               req.target,
               req.body,
               req.get_header_value("Content-Type"),
               req.get_header_value("Cookie"),
               req.headers,
               req.files};
    };
    // One handler serves every verb. A path without a branch of its own echoes the method as a
    // JSON string, so a GET of "/v" yields "GET" with the quotes.
    auto any = [this, record](const httplib::Request& req, httplib::Response& res) {
      record(req);
      const std::string& path = req.path;
      if (path == "/pet") {
        res.set_content(R"({"name":"Rex","age":3})", "application/json");
      } else if (path.rfind("/status/", 0) == 0) {
        // Eight characters skip "/status/", so "/status/404" answers with 404.
        res.status = std::stoi(path.substr(8));
        if (res.status == 302) res.set_header("Location", "/pet");
        res.set_content(R"({"name":"Status"})", "application/json");
      } else if (path == "/html") {
        res.set_content("<html>oops</html>", "text/html");
      } else if (path == "/headers") {
        res.set_header("X-Two", "a");
        res.set_header("X-Two", "b");
        res.set_content("x", "text/plain");
      } else if (path == "/slow") {
        // Sleeps in steps of 10 ms so that release_ can end the wait early. The default is 300
        // steps, about 3 s; "ms=300" gives 30.
        int ms = req.has_param("ms") ? std::stoi(req.get_param_value("ms")) : 3000;
        for (int i = 0; i < ms / 10 && !release_; ++i) std::this_thread::sleep_for(10ms);
        res.set_content("\"late\"", "application/json");
      } else if (path == "/cookie") {
        // Path "/" makes the cookie apply to later requests for other paths as well.
        res.set_header("Set-Cookie", "server=s; Path=/");
        res.set_content("\"ok\"", "application/json");
      } else {
        res.set_content("\"" + req.method + "\"", "application/json");
      }
    };
    // HEAD has no registration of its own: httplib serves it through the GET handlers.
    server_.server.Get(".*", any);
    server_.server.Post(".*", any);
    server_.server.Put(".*", any);
    server_.server.Delete(".*", any);
    server_.server.Options(".*", any);
    server_.server.Patch(".*", any);
    server_.Start();
    // Longer than the 3 s of "/slow", so only tests that set their own limit run into a timeout.
    config_->SetTimeout(5s);
  }
  void TearDown() override {
    // Frees handlers still sleeping in "/slow" for a client that has given up; otherwise stopping
    // the server could wait for them.
    release_ = true;
    // The policy is static and would otherwise act on the next test's calls.
    RetryConfiguration::SetAsyncRetryPolicy(nullptr);
  }

  Seen Last() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

  // The flag, the mutex and the record are declared before the server, so they are destroyed after
  // it and its handlers can use them to the end.
  std::atomic<bool> release_{false};
  std::mutex mutex_;
  Seen seen_;
  TestServer server_;
  // The initializer reads server_.Origin(), so the client must stay declared after the server.
  ApiClient client_{server_.Origin()};
  std::shared_ptr<Configuration> config_ = std::make_shared<Configuration>();
  RequestOptions options_;
};

TEST_F(ApiClientTest, VerbsSendTheirMethodsInBothForms) {
  struct Verb {
    std::string method;
    std::function<ApiResponse<std::string>()> blocking;
    std::function<async::Task<ApiResponse<std::string>>()> async;
  };
  auto o = options_;
  auto c = config_;
  Verb verbs[] = {
      {"GET", [&] { return client_.Get<std::string>("/v", o, c); },
       [&] { return client_.GetAsync<std::string>("/v", o, c); }},
      {"POST", [&] { return client_.Post<std::string>("/v", o, c); },
       [&] { return client_.PostAsync<std::string>("/v", o, c); }},
      {"PUT", [&] { return client_.Put<std::string>("/v", o, c); },
       [&] { return client_.PutAsync<std::string>("/v", o, c); }},
      {"DELETE", [&] { return client_.Delete<std::string>("/v", o, c); },
       [&] { return client_.DeleteAsync<std::string>("/v", o, c); }},
      {"OPTIONS", [&] { return client_.Options<std::string>("/v", o, c); },
       [&] { return client_.OptionsAsync<std::string>("/v", o, c); }},
      {"PATCH", [&] { return client_.Patch<std::string>("/v", o, c); },
       [&] { return client_.PatchAsync<std::string>("/v", o, c); }},
  };
  for (auto& verb : verbs) {
    // The quotes stay because a std::string result is the body as received, not a decoded JSON
    // string.
    EXPECT_EQ(verb.blocking().Data(), "\"" + verb.method + "\"");
    EXPECT_EQ(Last().method, verb.method);
    EXPECT_EQ(verb.async().Get().Data(), "\"" + verb.method + "\"");
    EXPECT_EQ(Last().method, verb.method);
  }
  // HEAD stands apart from the table because its answer has no body to compare, so the status and
  // the recorded method are checked.
  auto head = client_.Head<std::string>("/v", o, c);
  EXPECT_EQ(head.StatusCode(), 200);
  EXPECT_EQ(Last().method, "HEAD");
  EXPECT_EQ(client_.HeadAsync<std::string>("/v", o, c).Get().RawContent(), "");
}

TEST_F(ApiClientTest, PathAndQueryFormatting) {
  // Path values are escaped, so the slash in "a b/c" becomes %2F and can't start a new segment. A
  // placeholder used twice is filled twice, and one without a value stays with its braces escaped.
  // Repeated query keys keep their order, and the two UTF-8 bytes of the last key's value become
  // %C3%A9.
  struct Case {
    std::string path;
    std::vector<std::pair<std::string, std::string>> pathParameters;
    std::vector<std::pair<std::string, std::string>> query;
    std::string target;
  } cases[] = {
      {"/v1/wallets/{key}", {{"key", "a b/c"}}, {}, "/v1/wallets/a%20b%2Fc"},
      {"/{x}/and/{x}", {{"x", "1"}}, {}, "/1/and/1"},
      {"/keep/{missing}", {{"other", "1"}}, {}, "/keep/%7Bmissing%7D"},
      {"/q", {}, {{"a", "1"}, {"a", "2"}, {"b", "x y"}}, "/q?a=1&a=2&b=x%20y"},
      {"/q", {}, {{"k ey", "\xc3\xa9"}}, "/q?k%20ey=%C3%A9"},
      {"/plain", {}, {}, "/plain"},
      {"/dots/{v}", {{"v", "..."}}, {}, "/dots/..."},
  };
  for (const auto& c : cases) {
    RequestOptions o;
    for (const auto& [k, v] : c.pathParameters) o.PathParameters.Set(k, v);
    for (const auto& [k, v] : c.query) o.QueryParameters.Add(k, v);
    client_.Get<std::string>(c.path, o, config_);
    EXPECT_EQ(Last().target, c.target);
  }
  // A value of "." or ".." holds nothing to escape, yet URL rules treat it as a step within the
  // path, so it is refused. The "..." above is an ordinary name and passes. GetAsync throws from
  // the call itself, before there is a task to wait for.
  RequestOptions climb;
  climb.PathParameters.Set("v", "..");
  EXPECT_THROW(client_.GetAsync<std::string>("/dots/{v}", climb, config_), ArgumentError);
  climb.PathParameters.Set("v", ".");
  EXPECT_THROW(client_.Get<std::string>("/dots/{v}", climb, config_), ArgumentError);
}

TEST_F(ApiClientTest, BodiesByContentType) {
  // An empty optional is written as null instead of being left out, and the charset is added to
  // the given content type.
  RequestOptions json;
  json.HeaderParameters.Add("Content-Type", "application/json");
  json.Data = Pet{"Rex", 3, std::nullopt};
  client_.Post<std::string>("/b", json, config_);
  EXPECT_EQ(Last().body, R"({"name":"Rex","age":3,"nick":null})");
  EXPECT_EQ(Last().contentType, "application/json; charset=utf-8");

  // Without a content type the model still goes out as JSON, and a shared_ptr to it works like the
  // value.
  RequestOptions noType;
  noType.Data = std::make_shared<Pet>(Pet{"A", 1, "n"});
  client_.Put<std::string>("/b", noType, config_);
  EXPECT_EQ(Last().body, R"({"name":"A","age":1,"nick":"n"})");

  // With this content type the form fields make up the body and Data is ignored. A space becomes
  // "+" and "&" becomes %26, so a value can't break into a second field.
  RequestOptions form;
  form.HeaderParameters.Add("Content-Type", "application/x-www-form-urlencoded");
  form.FormParameters.Set("grant type", "pass word&x");
  form.FormParameters.Set("b", "2");
  form.Data = Pet{};
  client_.Post<std::string>("/b", form, config_);
  EXPECT_EQ(Last().body, "grant+type=pass+word%26x&b=2");
  EXPECT_EQ(Last().contentType, "application/x-www-form-urlencoded");

  RequestOptions multipart;
  multipart.HeaderParameters.Add("Content-Type", "multipart/form-data");
  multipart.FormParameters.Set("field", "value");
  multipart.FileParameters.Add(
      "upload", std::make_shared<FileParameter>("a.txt", "text/plain",
                                                std::make_shared<std::istringstream>("file")));
  client_.Post<std::string>("/b", multipart, config_);
  Seen seen = Last();
  // Nine characters skip "boundary=".
  std::string boundary = seen.contentType.substr(seen.contentType.find("boundary=") + 9);
  // The 47 characters include both quotes, which leaves 45 for the boundary. The prefix below is
  // the opening quote and nine dashes.
  ASSERT_EQ(boundary.size(), 47u) << boundary;  // quoted
  EXPECT_EQ(boundary.substr(0, 10), "\"---------");
  ASSERT_EQ(seen.files.count("field"), 1u);
  EXPECT_EQ(seen.files.find("field")->second.content, "value");
  ASSERT_EQ(seen.files.count("upload"), 1u);
  EXPECT_EQ(seen.files.find("upload")->second.filename, "a.txt");
  EXPECT_EQ(seen.files.find("upload")->second.content_type, "text/plain");
  EXPECT_EQ(seen.files.find("upload")->second.content, "file");
  // The same options sent again must get a new boundary, so the two content types differ.
  client_.Post<std::string>("/b", multipart, config_);
  EXPECT_NE(Last().contentType, seen.contentType);

  // The content type is compared with its case: this spelling doesn't select multipart, and Data
  // goes out as JSON under the JSON type.
  RequestOptions caseVariant;
  caseVariant.HeaderParameters.Add("Content-Type", "Multipart/Form-Data");
  caseVariant.Data = Pet{"J", 0, std::nullopt};
  client_.Post<std::string>("/b", caseVariant, config_);
  EXPECT_EQ(Last().contentType, "application/json; charset=utf-8");

  // A FileParameter as Data is sent as its plain bytes. Its own "image/png" isn't used for the
  // header: only a Content-Type header replaces the default application/octet-stream.
  RequestOptions raw;
  raw.Data = std::make_shared<FileParameter>("f", "image/png",
                                             std::make_shared<std::istringstream>("\x01\x02"));
  client_.Put<std::string>("/b", raw, config_);
  EXPECT_EQ(Last().contentType, "application/octet-stream");
  EXPECT_EQ(Last().body, "\x01\x02");
  raw.HeaderParameters.Add("Content-Type", "image/png");
  client_.Put<std::string>("/b", raw, config_);
  EXPECT_EQ(Last().contentType, "image/png");
  RequestOptions badType = raw;
  // The copied headers already hold a valid Content-Type, so they are emptied to leave the one
  // with a parameter on its own.
  badType.HeaderParameters = {};
  badType.HeaderParameters.Add("Content-Type", "image/png; q=1");
  EXPECT_THROW(client_.PutAsync<std::string>("/b", badType, config_),
               backend::runtime::FormatError);
}

TEST(ApiClientRaw, HeadersGoOutInOrder) {
  RawServer raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
  ApiClient client(raw.Origin());
  auto config = std::make_shared<Configuration>();
  config->DefaultHeaders()->Set("X-Default", "d");
  RequestOptions options;
  options.HeaderParameters.Add("Content-Type", "application/json");
  options.HeaderParameters.Add("Accept", "application/json");
  // These values show what is kept: the trailing space of "game " survives, a blank value leaves
  // an empty header, and a name with a space in it is dropped without an error.
  options.HeaderParameters.Add("X-GAME-ID", "game ");
  options.HeaderParameters.Add("X-Blank", "  ");
  options.HeaderParameters.Add("bad name", "skipped");
  options.HeaderParameters.Add("Authorization", "Bearer t");
  options.Data = Pet{"R", 1, std::nullopt};
  client.Post<std::string>("/p", options, config);
  // The raw text is needed because a parsed header map wouldn't keep the order of the lines.
  std::string text = raw.Requests().at(0);
  std::vector<std::string> order = {"User-Agent: OpenAPI-Generator%2F1.3.6%2Fcpp\r\n",
                                    "X-Default: d\r\n",
                                    "Accept: application/json\r\n",
                                    "X-GAME-ID: game \r\n",
                                    "X-Blank:\r\n",
                                    "Authorization: Bearer t\r\n",
                                    "Content-Type: application/json; charset=utf-8\r\n"};
  // Each search starts where the last line was found, so a line that comes too early counts as
  // missing. After a miss the position stays, and the remaining lines are still checked.
  size_t at = 0;
  for (const auto& line : order) {
    size_t found = text.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << " in " << text;
    at = found == std::string::npos ? at : found;
  }
  EXPECT_EQ(text.find("skipped"), std::string::npos);
  // The caller's own Content-Type must not go out next to the one with the charset.
  EXPECT_EQ(text.find("Content-Type: application/json\r\n"), std::string::npos);

  // CR LF inside a value would begin a header line of its own, so the call throws instead of
  // sending it.
  RequestOptions injected;
  injected.HeaderParameters.Add("X-Evil", "a\r\nX-Injected: 1");
  EXPECT_THROW(client.PostAsync<std::string>("/p", injected, config),
               backend::runtime::FormatError);
  config->DefaultHeaders()->Set("Content-Type", "text/plain");
  EXPECT_THROW(client.Get<std::string>("/p", RequestOptions(), config), InvalidOperationError);
  // Still the one request from above: both refused calls failed before anything was sent.
  EXPECT_EQ(raw.Requests().size(), 1u);
}

TEST_F(ApiClientTest, AnswersOfEveryStatusComeBackAsResponses) {
  struct Case {
    int status;
    bool decoded;
  } cases[] = {{200, true}, {201, true}, {299, true}, {300, false}, {404, false}, {500, false}};
  for (const auto& c : cases) {
    auto r =
        client_.Get<std::shared_ptr<Pet>>("/status/" + std::to_string(c.status), options_, config_);
    EXPECT_EQ(r.StatusCode(), c.status);
    EXPECT_EQ(r.RawContent(), R"({"name":"Status"})");
    EXPECT_EQ(r.Data() != nullptr, c.decoded) << c.status;
    auto a = client_
                 .GetAsync<std::shared_ptr<Pet>>("/status/" + std::to_string(c.status), options_,
                                                 config_)
                 .Get();
    EXPECT_EQ(a.Data() != nullptr, c.decoded) << c.status;
  }
  auto notFound = client_.Get<std::shared_ptr<Pet>>("/status/404", options_, config_);
  EXPECT_EQ(notFound.ErrorText(), "Not Found");
  ASSERT_TRUE(notFound.Cookies());
  EXPECT_TRUE(notFound.Cookies()->empty());
  // An error status doesn't make the client throw. The factory turns the response into an
  // exception, with the raw body in its message, and leaves throwing it to its caller.
  std::exception_ptr error = Configuration::DefaultExceptionFactory()("Create", notFound);
  try {
    std::rethrow_exception(error);
  } catch (const ApiException& e) {
    EXPECT_EQ(e.ErrorCode(), 404);
    EXPECT_EQ(std::string(e.what()), R"(Error calling Create: {"name":"Status"})");
    EXPECT_EQ(e.Headers(), notFound.Headers());
  }
  EXPECT_EQ(client_.Get<std::shared_ptr<Pet>>("/pet", options_, config_).Data()->Name, "Rex");
}

TEST_F(ApiClientTest, HeadersOfTheAnswerAndUndecodableBodies) {
  auto r = client_.Get<std::string>("/headers", options_, config_);
  auto keys = r.Headers()->Keys();
  auto position = [&keys](const std::string& k) {
    return std::find(keys.begin(), keys.end(), k) - keys.begin();
  };
  ASSERT_TRUE(r.Headers()->ContainsKey("X-Two"));
  // The two header lines arrive as a single value, joined by a comma without a space.
  EXPECT_EQ(*(*r.Headers())["X-Two"], std::vector<std::string>{"a,b"});
  // Content headers come after the other headers, whatever their place in the answer.
  EXPECT_LT(position("X-Two"), position("Content-Type"));
  // Keys are looked up with their case, unlike header names in HTTP itself.
  EXPECT_FALSE(r.Headers()->ContainsKey("content-type"));

  try {
    client_.Get<std::shared_ptr<Pet>>("/html", options_, config_);
    FAIL();
  } catch (const ApiException& e) {
    // The server answered 200; the 500 stands for a body that can't be decoded.
    EXPECT_EQ(e.ErrorCode(), 500);
  }
  // A decoding error waits in the task and appears at Get, whereas a refused argument throws from
  // the call.
  auto task = client_.GetAsync<std::shared_ptr<Pet>>("/html", options_, config_);
  EXPECT_THROW(task.Get(), ApiException);
}

TEST_F(ApiClientTest, TimeOutAndCancellation) {
  config_->SetTimeout(150ms);
  std::string expected = "[GET] " + server_.Origin() + "/slow was timeout.";
  // The blocking round uses POST and the other GET, which also checks that the message names the
  // right method.
  for (bool blocking : {true, false}) {
    try {
      if (blocking) {
        client_.Post<std::string>("/slow", options_, config_);
      } else {
        client_.GetAsync<std::string>("/slow", options_, config_).Get();
      }
      FAIL();
    } catch (const async::TaskCanceledError& e) {
      std::string message =
          blocking ? "[POST] " + server_.Origin() + "/slow was timeout." : expected;
      EXPECT_EQ(std::string(e.what()), message);
      try {
        // The reason is nested twice: the cancel error holds a TimeoutError, which in turn holds
        // the cancellation that stopped the request.
        std::rethrow_exception(e.Inner());
      } catch (const async::TimeoutError& timeout) {
        EXPECT_THROW(std::rethrow_exception(timeout.Inner()), async::OperationCanceledError);
      }
    }
  }

  // Zero means no limit: the answer takes about 300 ms, twice the limit used above, and still
  // arrives.
  config_->SetTimeout(0s);
  EXPECT_EQ(client_.Get<std::string>("/slow?ms=300", options_, config_).Data(), "\"late\"");

  auto activity = std::make_shared<Tarvo::BActivityApi::Client::Configuration>();
  // This configuration takes a bare number in milliseconds. Read as a second, 1 would outlast the
  // 300 ms answer and nothing would be thrown.
  activity->SetTimeout(1);
  Tarvo::BActivityApi::Client::ApiClient activityClient(server_.Origin());
  EXPECT_THROW(activityClient.Get<std::string>(
                   "/slow?ms=300", Tarvo::BActivityApi::Client::RequestOptions(), activity),
               async::TaskCanceledError);

  config_->SetTimeout(5s);
  async::CancellationSource caller;
  // The caller cancels long before the 5 s limit. The error then has neither the timeout text nor
  // an inner error, which is how the two cases can be told apart.
  caller.CancelAfter(50ms);
  try {
    client_.GetAsync<std::string>("/slow", options_, config_, caller.Token()).Get();
    FAIL();
  } catch (const async::TaskCanceledError& e) {
    EXPECT_NE(std::string(e.what()), expected);
    EXPECT_EQ(e.Inner(), nullptr);
  }
}

TEST_F(ApiClientTest, CookiesGoOutAndStayInTheHandler) {
  RequestOptions withCookie;
  withCookie.Cookies.push_back({"mine", "1", "", "", false, false, std::nullopt});
  auto first = client_.Get<std::string>("/cookie", withCookie, config_);
  EXPECT_EQ(Last().cookie, "mine=1");
  ASSERT_TRUE(first.Cookies());
  std::vector<std::string> names;
  for (const auto& c : *first.Cookies()) names.push_back(c.Name);
  std::sort(names.begin(), names.end());
  // The response lists the cookie that was sent as well as the one the server set. The names are
  // sorted so that their order doesn't matter.
  EXPECT_EQ(names, (std::vector<std::string>{"mine", "server"}));
  // No cookie is given here, yet both go out, because they stay with the client between calls.
  client_.GetAsync<std::string>("/v", options_, config_).Get();
  EXPECT_EQ(Last().cookie, "mine=1; server=s");
}

TEST_F(ApiClientTest, HandlerSettingsAndTheirAbsence) {
  auto borrowed = std::make_shared<backend::http::HttpClient>();
  // Without a handler plain calls work; only the settings that need one fail.
  ApiClient noHandler(borrowed, server_.Origin(), nullptr);
  EXPECT_EQ(noHandler.Get<std::string>("/v", options_, config_).StatusCode(), 200);

  auto proxied = std::make_shared<Configuration>();
  proxied->SetProxy(
      std::make_shared<backend::http::WebProxy>(backend::http::WebProxy{server_.Origin()}));
  // The call itself returns normally, and the unsupported setting is reported through the task.
  auto task = noHandler.GetAsync<std::string>("/v", options_, proxied);
  EXPECT_EQ(ErrorOf([&] { task.Get(); }),
            "Configuration `Proxy` not supported when the client is explicitly created without an "
            "HttpClientHandler, use the proper constructor.");
  auto certified = std::make_shared<Configuration>();
  certified->SetClientCertificates(std::make_shared<backend::http::X509CertificateCollection>(
      backend::http::X509CertificateCollection{{"cert.pem", "key.pem", "secret"}}));
  EXPECT_EQ(
      ErrorOf([&] { noHandler.Get<std::string>("/v", options_, certified); }),
      "Configuration `ClientCertificates` not supported when the client is explicitly created "
      "without an HttpClientHandler, use the proper constructor.");
  RequestOptions cookies;
  cookies.Cookies.push_back({"c", "1", "", "", false, false, std::nullopt});
  EXPECT_EQ(
      ErrorOf([&] { noHandler.Get<std::string>("/v", cookies, config_); }),
      "Request property `CookieContainer` not supported when the client is explicitly created "
      "without an HttpClientHandler, use the proper constructor.");

  client_.Get<std::string>("/v", options_, certified);
  client_.Get<std::string>("/v", options_, certified);
  // Certificates add up over calls: one certificate used in two calls leaves two entries.
  EXPECT_EQ(client_.Handler()->ClientCertificates().size(), 2u);
  client_.Get<std::string>("/v", options_, proxied);
  // A configuration without a proxy doesn't clear the one set by the call before.
  client_.Get<std::string>("/v", options_, config_);
  ASSERT_NE(client_.Handler()->Proxy(), nullptr);
  EXPECT_EQ(client_.Handler()->Proxy()->Address, server_.Origin());
}

TEST_F(ApiClientTest, GlobalConfigurationStandsInForAMissingOne) {
  // Instance gives a read-only view, so the const is cast away to reach the default headers, which
  // the global configuration shares.
  auto global = std::const_pointer_cast<IReadableConfiguration>(GlobalConfiguration::Instance());
  auto defaults = global->DefaultHeaders();
  defaults->Set("X-Global", "g");
  client_.Get<std::string>("/v", options_);
  Seen withGlobal = Last();
  auto globalHeader = withGlobal.headers.find("X-Global");
  ASSERT_NE(globalHeader, withGlobal.headers.end());
  EXPECT_EQ(globalHeader->second, "g");
  // A configuration passed in replaces the global one completely; the two aren't merged.
  client_.Get<std::string>("/v", options_, config_);
  EXPECT_FALSE(Last().headers.count("X-Global"));
  // Removed again because the global configuration outlives this test.
  defaults->Remove("X-Global");

  auto saved = GlobalConfiguration::Instance();
  GlobalConfiguration::SetInstance(nullptr);
  try {
    // With no configuration at all, even the asynchronous form throws from the call, so no Get is
    // needed.
    client_.GetAsync<std::string>("/v", options_);
    ADD_FAILURE();
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.ParamName(), "configuration");
  }
  EXPECT_EQ(client_.Get<std::string>("/v", options_, config_).StatusCode(), 200);
  // The default constructor takes its base path from the global configuration, so it can't work
  // until that is restored below.
  EXPECT_THROW(ApiClient(), backend::runtime::NullReferenceError);
  GlobalConfiguration::SetInstance(saved);
  EXPECT_EQ(ApiClient().BaseUrl(), *saved->BasePath());
}

TEST_F(ApiClientTest, ConstructorsAndDispose) {
  EXPECT_EQ(ErrorOf([] { ApiClient(std::string("")); }), "basePath cannot be empty");
  EXPECT_EQ(ErrorOf([] { ApiClient client(std::nullopt); }), "basePath cannot be empty");
  // Both arguments are wrong here, and the message shows that the client is checked before the
  // path.
  EXPECT_EQ(ErrorOf([] { ApiClient(nullptr, std::string(""), nullptr); }), "client cannot be null");
  auto borrowed = std::make_shared<backend::http::HttpClient>();
  ApiClient user(borrowed, server_.Origin(), borrowed->Handler());
  // Disposing an ApiClient leaves a borrowed HttpClient open, and calls through it still work. The
  // fixture's client made its own, so that one is disposed with it.
  user.Dispose();
  EXPECT_FALSE(borrowed->IsDisposed());
  EXPECT_EQ(user.Get<std::string>("/v", options_, config_).StatusCode(), 200);
  client_.Dispose();
  EXPECT_TRUE(client_.Client()->IsDisposed());
  EXPECT_EQ(client_.SerializerSettings()->naming, json::NamingPolicy::kCamelCase);
}

// One client shared by threads that call at once, blocking and asynchronously: every answer
// reaches its own call, and the cookie store takes the answers' cookies under its lock.
TEST_F(ApiClientTest, ConcurrentCallsOnOneClientGetTheirOwnAnswers) {
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([this, t, &wrong] {
      RequestOptions options;
      for (int i = 0; i < 20; ++i) {
        // Verbs alternate within a thread and between neighbouring threads, so an answer that
        // reaches the wrong call is likely to show. Every third round asks for "/cookie" instead.
        bool post = (t + i) % 2 == 0;
        std::string expected = post ? "\"POST\"" : "\"GET\"";
        std::string data =
            (i % 3 == 0) ? client_.Get<std::string>("/cookie", options, config_).Data()
            : post       ? client_.PostAsync<std::string>("/v", options, config_).Get().Data()
                         : client_.Get<std::string>("/v", options, config_).Data();
        if (data != (i % 3 == 0 ? "\"ok\"" : expected)) ++wrong;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
  // Rounds 0, 3 and so on up to 18 make seven cookie answers per thread, 56 in all. They carry the
  // same cookie, so the store must end with one entry.
  EXPECT_EQ(client_.Get<std::string>("/v", options_, config_).Cookies()->size(), 1u);
}

TEST_F(ApiClientTest, ResiliencePolicyHook) {
  // This policy never sends: it returns no response, only an error. The client turns that into a
  // 503 response with the error's text instead of throwing.
  auto failing = std::make_shared<backend::runtime::AsyncRetryPolicyFunction>(
      [](std::function<async::Task<backend::http::HttpResponseMessage>()>) {
        return async::FromValue(backend::runtime::PolicyOutcome{
            std::nullopt, std::make_exception_ptr(std::runtime_error("gave up after 3 tries"))});
      });
  RetryConfiguration::SetAsyncRetryPolicy(failing);
  // The blocking form goes through the policy too, in spite of its name.
  auto r = client_.Get<std::string>("/v", options_, config_);
  EXPECT_EQ(r.StatusCode(), 503);
  EXPECT_EQ(r.ErrorText(), "gave up after 3 tries");
  EXPECT_EQ(r.RawContent(), "");

  int sends = 0;
  // The policy may call `send` more than once: the first answer is waited for and dropped, and the
  // second becomes the result.
  auto retrying = std::make_shared<backend::runtime::AsyncRetryPolicyFunction>(
      [&sends](std::function<async::Task<backend::http::HttpResponseMessage>()> send) {
        ++sends;
        send().Wait();
        ++sends;
        return async::FromValue(backend::runtime::PolicyOutcome{send().Get(), nullptr});
      });
  RetryConfiguration::SetAsyncRetryPolicy(retrying);
  EXPECT_EQ(client_.GetAsync<std::string>("/v", options_, config_).Get().Data(), "\"GET\"");
  EXPECT_EQ(sends, 2);
}

TEST_F(ApiClientTest, SchemaAndStreamResultTypes) {
  auto schema =
      client_.Get<std::shared_ptr<backend::testing::PetSchema>>("/pet", options_, config_);
  ASSERT_NE(schema.Data(), nullptr);
  // The schema type keeps the JSON text as it was received.
  EXPECT_EQ(schema.Data()->Text(), R"({"name":"Rex","age":3})");
  auto stream = client_.GetAsync<StreamPtr>("/pet", options_, config_).Get();
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*stream.Data()), {}),
            R"({"name":"Rex","age":3})");
  // Reading the stream to its end leaves RawContent intact.
  EXPECT_EQ(stream.RawContent(), R"({"name":"Rex","age":3})");
}

}  // namespace

// Answers of a hostile server, each with the kind of error the caller sees.
TEST(ApiClientRaw, HostileAnswersEndAsTheirErrorKinds) {
  // Each line in `head` must bring its own CR LF, since only the blank line that ends the headers
  // is added here.
  auto answer = [](const std::string& head, const std::string& body) {
    return "HTTP/1.1 200 OK\r\nConnection: close\r\n" + head + "\r\n" + body;
  };
  auto length = [](const std::string& body) {
    return "Content-Length: " + std::to_string(body.size()) + "\r\n";
  };
  // The redirect case needs a second server, whose answer proves that the redirect was followed.
  RawServer target(answer(length(R"({"name":"Rex"})"), R"({"name":"Rex"})"));
  std::string manyHeaders;
  for (int i = 0; i < 1500; ++i) manyHeaders += "X-" + std::to_string(i) + ": v\r\n";
  // Twice the 1024 byte limit set on each client below, so it must fail with a declared length and
  // without one.
  std::string oversize(2048, 'a');
  // `kind` is what kindOf returns: "transport", the code of an ApiException, or the pet's name on
  // success. The invalid UTF-8 and the 900 brackets stay below 1024 bytes, so they pass the size
  // limit and fail in decoding as 500. The truncated body promises 100 bytes and sends four.
  struct Case {
    std::string name, response, kind;
  } cases[] = {
      {"oversize body", answer(length(oversize), oversize), "transport"},
      {"oversize body without a length", answer("", oversize), "transport"},
      {"truncated body", answer("Content-Length: 100\r\n", "{\"na"), "transport"},
      {"bare CR in a header", answer("X-A: a\rb\r\n" + length("{}"), "{}"), "transport"},
      {"many headers", answer(manyHeaders + length("{}"), "{}"), "transport"},
      {"redirect followed",
       "HTTP/1.1 302 Found\r\nLocation: " + target.Origin() +
           "/pet\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
       "Rex"},
      {"redirect to another scheme",
       "HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/x\r\nContent-Length: 0\r\n\r\n",
       "transport"},
      {"invalid UTF-8", answer(length("{\"name\":\"\xff\xfe\"}"), "{\"name\":\"\xff\xfe\"}"),
       "500"},
      {"deep JSON", answer(length(std::string(900, '[')), std::string(900, '[')), "500"},
  };
  auto kindOf = [](auto call) -> std::string {
    try {
      auto pet = call();
      return pet ? pet->Name.value_or("") : "none";
    } catch (const backend::http::HttpRequestError&) {
      return "transport";
    } catch (const ApiException& e) {
      return std::to_string(e.ErrorCode());
    } catch (const std::exception& e) {
      return e.what();
    }
  };
  auto config = std::make_shared<Configuration>();
  config->SetTimeout(5s);
  for (const auto& c : cases) {
    // A RawServer gives one fixed answer, so each case gets its own, and a fresh client keeps
    // cases apart.
    RawServer raw(c.response);
    ApiClient client(raw.Origin());
    client.Client()->SetMaxResponseContentBufferSize(1024);
    EXPECT_EQ(kindOf([&] {
                return client.Get<std::shared_ptr<Pet>>("/pet", RequestOptions(), config).Data();
              }),
              c.kind)
        << c.name;
    EXPECT_EQ(kindOf([&] {
                return client.GetAsync<std::shared_ptr<Pet>>("/pet", RequestOptions(), config)
                    .Get()
                    .Data();
              }),
              c.kind)
        << c.name << " (asynchronous)";
  }

  // A server that redirects to itself: the loop ends after the platform's bound.
  RawServer loop("HTTP/1.1 302 Found\r\nLocation: /again\r\nContent-Length: 0\r\n\r\n");
  ApiClient client(loop.Origin());
  EXPECT_EQ(kindOf([&] {
              return client.Get<std::shared_ptr<Pet>>("/pet", RequestOptions(), config).Data();
            }),
            "transport");
  // The first request and the 50 redirects that were followed make 51.
  EXPECT_EQ(loop.Requests().size(), 51u);
}
