/*
 * Checks the parts that make up HTTP messages without opening a connection: header collections,
 * form and multipart bodies, and the cookie jar. Header and multipart tests compare exact text,
 * because separators and escapes decide how a receiver splits it. The cookie tests feed the jar
 * through SetCookies, as from an answer, or through Add, as from a caller, and read it back for
 * different addresses. The two entrances treat bad input differently: SetCookies skips it and Add
 * throws.
 */
#include <gtest/gtest.h>

#include "backend/runtime/Errors.h"
#include "backend/runtime/http/CookieContainer.h"
#include "backend/runtime/http/HttpContent.h"
#include "backend/runtime/http/MultipartFormDataContent.h"

namespace backend::http {
namespace {

TEST(HttpHeaders, ValidationAndTheTwoCollections) {
  HttpHeaders request(HttpHeaders::Kind::Request);
  EXPECT_THROW(request.Add("bad name", "v"), runtime::FormatError);
  EXPECT_THROW(request.Add("Content-Type", "text/plain"), runtime::InvalidOperationError);
  EXPECT_THROW(request.Add("X-A", "a\x01"), runtime::FormatError);
  // Without validation, a name that is malformed or belongs to the other collection is turned down
  // with false. A line break in the value still throws, since it would start a new header line.
  EXPECT_FALSE(request.AddWithoutValidation("Expires", "0"));
  EXPECT_FALSE(request.AddWithoutValidation("bad name", "v"));
  EXPECT_THROW(request.AddWithoutValidation("X-A", "a\nb"), runtime::FormatError);
  request.Add("X-A", "1");
  // Names match whatever their letter case, and a second value joins the first instead of
  // replacing it.
  request.AddWithoutValidation("x-a", "2");
  ASSERT_NE(request.Find("X-A"), nullptr);
  EXPECT_EQ(*request.Find("X-A"), (std::vector<std::string>{"1", "2"}));
  HttpHeaders content(HttpHeaders::Kind::Content);
  EXPECT_THROW(content.Add("Accept", "x"), runtime::InvalidOperationError);
  content.Add("Allow", "GET");
  EXPECT_TRUE(content.Contains("allow"));
}

TEST(HttpContent, FormMultipartAndMediaTypes) {
  // A blank turns into +, the & inside a value into %26, and an empty value keeps its equals sign.
  HttpContent form = HttpContent::FormUrlEncoded({{"a b", "c&d"}, {"e", ""}});
  EXPECT_EQ(form.Body, "a+b=c%26d&e=");
  // The media type must be bare: parameters are refused just like text that is no type at all.
  EXPECT_THROW(HttpContent::Bytes("x", "text/plain; charset=utf-8"), runtime::FormatError);
  EXPECT_THROW(HttpContent::Bytes("x", "nonsense"), runtime::FormatError);

  MultipartFormDataContent multipart("B");
  // The quote in the name must come out as \" or it would end the name early.
  multipart.AddText("fi\"eld", "v");
  multipart.AddFile("f", "a.txt", "text/plain", "data");
  HttpContent built = multipart.Build();
  EXPECT_EQ(
      built.Body,
      "--B\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Disposition: form-data; "
      "name=\"fi\\\"eld\"\r\n\r\nv\r\n--B\r\nContent-Type: text/plain\r\nContent-Disposition: "
      "form-data; name=\"f\"; filename=\"a.txt\"\r\n\r\ndata\r\n--B--\r\n");
  EXPECT_EQ(*built.Headers.Find("Content-Type"),
            std::vector<std::string>{"multipart/form-data; boundary=\"B\""});
  EXPECT_THROW(multipart.AddText(" ", "v"), runtime::ArgumentError);
  EXPECT_THROW(multipart.AddText("a\r\nb", "v"), runtime::FormatError);
  EXPECT_THROW(multipart.AddFile("f", "", "text/plain", "x"), runtime::ArgumentError);
  EXPECT_THROW(multipart.AddFile("f", "a", "text/plain; x=1", "x"), runtime::FormatError);
}

TEST(CookieContainer, MatchesByDomainPathSchemeAndExpiry) {
  CookieContainer jar;
  Uri page("http://www.example.com/shop/cart");
  // With no Path the cookie gets the directory of the page, /shop, so it goes to /shop/x but not
  // to /shopping, which merely starts with the same letters.
  jar.SetCookies(page, "dir=1");
  jar.SetCookies(page, "root=2; Path=/");
  // Naming the parent domain widens the cookie to api.example.com; the others stay with the host
  // that set them.
  jar.SetCookies(page, "wide=3; Domain=.example.com; Path=/");
  jar.SetCookies(page, "foreign=4; Domain=other.org");
  jar.SetCookies(page, "safe=5; Secure; Path=/");
  jar.SetCookies(page, "gone=6; Max-Age=0");
  jar.SetCookies(page, "old=7; Expires=Wed, 21 Oct 2015 07:28:00 GMT");
  jar.SetCookies(page, "malformed");
  auto names = [&jar](const std::string& uri) {
    std::vector<std::string> out;
    for (const auto& c : jar.GetCookies(Uri(uri))) out.push_back(c.Name);
    return out;
  };
  EXPECT_EQ(names("http://www.example.com/shop/x"),
            (std::vector<std::string>{"dir", "root", "wide"}));
  EXPECT_EQ(names("http://api.example.com/"), std::vector<std::string>{"wide"});
  EXPECT_EQ(names("https://www.example.com/"), (std::vector<std::string>{"root", "wide", "safe"}));
  EXPECT_EQ(names("http://www.example.com/shopping"), (std::vector<std::string>{"root", "wide"}));
  // Same name, domain and path: the value is replaced and the cookie keeps its place before wide.
  jar.SetCookies(page, "root=changed; Path=/");
  EXPECT_EQ(jar.GetCookieHeader(Uri("http://www.example.com/")), "root=changed; wide=3");

  CookieContainer given;
  // An added cookie with an empty path goes to the whole host, unlike one from SetCookies, but not
  // to subdomains.
  given.Add(page, {"mine", "1", "", "", false, false, std::nullopt});
  EXPECT_EQ(given.GetCookieHeader(Uri("http://www.example.com/any")), "mine=1");
  EXPECT_EQ(given.GetCookieHeader(Uri("http://sub.www.example.com/")), "");
  EXPECT_THROW(given.Add(page, {"x", "a\r\nb", "", "", false, false, std::nullopt}),
               runtime::FormatError);
}

TEST(CookieContainer, RefusesSmuggledPairsWideningOnAddressesAndOverflow) {
  CookieContainer jar;
  Uri page("http://www.example.com/");
  // Each of these is dropped without an error, so the jar stays empty.
  for (const char* value : {"a=1,b=2", "a=\x01", "a,b=1"}) jar.SetCookies(page, value);
  EXPECT_TRUE(jar.GetCookies(page).empty());
  for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"a", "1; b=2"}, {"a", "1,b=2"}, {"a;b", "1"}, {"a", "\x7f"}}) {
    EXPECT_THROW(jar.Add(page, Cookie{name, value, "", "", false, false, std::nullopt}),
                 runtime::ArgumentError)
        << name << "=" << value;
  }
  EXPECT_EQ(jar.GetCookieHeader(page), "");

  Uri address("http://127.0.0.1/");
  jar.SetCookies(address, "ip=1; Domain=0.0.1");
  jar.Add(address, Cookie{"added", "2", "", "0.0.1", false, false, std::nullopt});
  EXPECT_EQ(jar.GetCookieHeader(address), "ip=1; added=2");
  EXPECT_EQ(jar.GetCookieHeader(Uri("http://10.0.0.1/")), "");

  // Appended, not concatenated: g++ 12 warns falsely on "n" + std::to_string(i) + ...
  const auto numbered = [](const char* lead, int i, const char* rest) {
    std::string text = lead;
    text += std::to_string(i);
    text += rest;
    return text;
  };
  for (int i = 0; i < 25; ++i) jar.SetCookies(page, numbered("n", i, "=v; Path=/"));
  auto cookies = jar.GetCookies(page);
  ASSERT_EQ(cookies.size(), CookieContainer::kPerDomainCapacity);
  // Of n0 to n24 the oldest five made room, which leaves the 20 from n5 to n24.
  EXPECT_EQ(cookies.front().Name, "n5");
  for (int i = 0; i < 400; ++i)
    jar.SetCookies(Uri(numbered("http://h", i, ".example.org/")), "c=1");
  // The jar also has a total limit that evicts the oldest first: the page's cookies and h0 to h99
  // are gone, and the 300 from h100 to h399 remain.
  EXPECT_TRUE(jar.GetCookies(page).empty());
  EXPECT_EQ(jar.GetCookieHeader(Uri("http://h399.example.org/")), "c=1");
  EXPECT_EQ(jar.GetCookieHeader(Uri("http://h99.example.org/")), "");
  EXPECT_EQ(jar.GetCookieHeader(Uri("http://h100.example.org/")), "c=1");
}

}  // namespace
}  // namespace backend::http
