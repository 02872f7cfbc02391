/*
 * Drives CustomJsonCodec in both directions, from a hand-built HTTP answer to a typed value and
 * from a value to JSON text, without any server. The requested type picks the path: plain text and
 * bytes come straight from the body, models go through JSON, and files and streams also look at
 * the headers. The fixture gives each test a codec tied to a configuration whose temporary folder
 * is named after the process. Two kinds of state outlive a codec, files in that folder and the
 * installed JSON defaults, so teardown removes both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "backend/runtime/packages/UserPackage.h"
#include "json/Defaults.h"
#include "tests/backend/runtime/TestModels.h"

namespace {

using namespace Tarvo::BUserApi::Client;
using backend::http::HttpResponseMessage;
using backend::runtime::ByteArray;
using backend::runtime::StreamPtr;
using backend::testing::Pet;

// A member whose camelCase and snake_case spellings differ.
struct Owner {
  std::optional<std::string> FullName;
};
BOOST_DESCRIBE_STRUCT(Owner, (), (FullName))

HttpResponseMessage Answer(std::string body,
                           std::vector<std::pair<std::string, std::string>> headers = {},
                           std::vector<std::pair<std::string, std::string>> contentHeaders = {}) {
  // Content starts out absent and must be created before its body or headers can be filled.
  HttpResponseMessage r;
  r.Content.emplace();
  r.Content->Body = std::move(body);
  for (auto& [n, v] : headers) r.Headers.AddWithoutValidation(n, v);
  for (auto& [n, v] : contentHeaders) r.Content->Headers.AddWithoutValidation(n, v);
  return r;
}

class CodecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder_ = std::filesystem::temp_directory_path() / ("codec-test-" + std::to_string(getpid()));
    config_->SetTempFolderPath(folder_.string());
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    // Defaults are process-wide; without this the ones installed by SerializeAndSettings would
    // change the output in later tests.
    json::Defaults::Clear();
  }
  std::filesystem::path folder_;
  std::shared_ptr<Configuration> config_ = std::make_shared<Configuration>();
  // Must stay below config_, because members are initialized in declaration order and the codec
  // takes that pointer.
  CustomJsonCodec codec_{config_};
};

TEST_F(CodecTest, TextAndJsonBranches) {
  // A plain string target gets the body untouched, quotes included, while the optional string
  // below is parsed as JSON and loses them.
  EXPECT_EQ(codec_.Decode<std::string>(Answer("{\"a\": 1}")), "{\"a\": 1}");
  EXPECT_EQ(codec_.Decode<std::string>(Answer("\"quoted\"")), "\"quoted\"");
  EXPECT_EQ(codec_.Decode<std::optional<std::string>>(Answer("\"quoted\"")), "quoted");
  // Property names match whatever their letter case, so "NAME" fills Name.
  auto pet = codec_.Decode<std::shared_ptr<Pet>>(Answer(R"({"NAME": "Rex", "age": 3})"));
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(pet->Name, "Rex");
  EXPECT_EQ(pet->Age, 3);
  EXPECT_EQ(codec_.Decode<std::shared_ptr<Pet>>(Answer("null")), nullptr);
  EXPECT_EQ(codec_.Decode<ByteArray>(Answer("<b>", {}, {{"Content-Type", "text/html"}})),
            (ByteArray{'<', 'b', '>'}));
  // A body that is not JSON surfaces as an ApiException with code 500, carrying neither content
  // nor headers.
  try {
    codec_.Decode<std::shared_ptr<Pet>>(Answer("<html>error</html>"));
    FAIL();
  } catch (const ApiException& e) {
    EXPECT_EQ(e.ErrorCode(), 500);
    EXPECT_NE(std::string(e.what()), "");
    EXPECT_FALSE(e.ErrorContent());
    EXPECT_EQ(e.Headers(), nullptr);
  }
  // Deserialize reports the failure through its task, so nothing is thrown until Get.
  auto failed = codec_.Deserialize<Pet>(Answer("{"));
  EXPECT_TRUE(failed.IsFaulted());
  EXPECT_THROW(failed.Get(), ApiException);
}

TEST_F(CodecTest, FileParameterTakesTheDispositionName) {
  // X-Other carries a filename but no disposition, so it is passed over. Letter case is ignored in
  // both the header name and the parameter, and a/b/ is cut from the result.
  auto named = codec_.Decode<std::shared_ptr<FileParameter>>(
      Answer("data", {{"X-Other", "filename=wrong.txt"}},
             {{"content-disposition", "attachment; FILENAME=a/b/notes.txt"}}));
  EXPECT_EQ(named->Name(), "notes.txt");
  EXPECT_EQ(named->ContentType(), "application/octet-stream");
  std::string content(std::istreambuf_iterator<char>(*named->Content()), {});
  EXPECT_EQ(content, "data");
  // A name with a blank in it is not taken, even in single quotes, and the placeholder is used.
  auto blank = codec_.Decode<std::shared_ptr<FileParameter>>(
      Answer("x", {}, {{"Content-Disposition", "attachment; filename='my report.pdf'"}}));
  EXPECT_EQ(blank->Name(), "no_name_provided");
  // Response headers come before content headers: the first match wins.
  auto first = codec_.Decode<std::shared_ptr<FileParameter>>(
      Answer("x", {{"X-Note", "Content-Disposition=attachment; filename=first.txt"}},
             {{"Content-Disposition", "attachment; filename=second.txt"}}));
  // X-Note counts because its value mentions Content-Disposition, whatever the header itself is
  // called.
  EXPECT_EQ(first->Name(), "first.txt");
}

TEST_F(CodecTest, StreamIsSavedInTheTemporaryFolder) {
  // The old file has 26 bytes; the size of 3 checked below shows that saving truncates rather than
  // overwrites the start.
  std::ofstream(folder_ / "report.pdf") << "old content that is longer";
  StreamPtr saved = codec_.Decode<StreamPtr>(
      Answer("pdf", {}, {{"Content-Disposition", "attachment; filename=\"report.pdf\""}}));
  std::string read(std::istreambuf_iterator<char>(*saved), {});
  EXPECT_EQ(read, "pdf");
  // The file has to outlive the stream that was returned for it.
  saved.reset();
  EXPECT_TRUE(std::filesystem::exists(folder_ / "report.pdf"));
  EXPECT_EQ(std::filesystem::file_size(folder_ / "report.pdf"), 3u);

  // Just the last path component is used, so the climb out of the folder has no effect.
  codec_.Decode<StreamPtr>(
      Answer("x", {}, {{"Content-Disposition", "attachment; filename=../../x.bin"}}));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "x.bin"));

  StreamPtr memory = codec_.Decode<StreamPtr>(Answer("mem"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*memory), {}), "mem");
  // The two entries are report.pdf and x.bin: an answer without a disposition stays in memory and
  // leaves no file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 2);

  // After the last separator these leave "..", nothing and ".", none of which can name a file.
  for (const char* bad :
       {"attachment; filename=..", "attachment; filename=dir/", "attachment; filename=a\\b/."}) {
    EXPECT_THROW(codec_.Decode<StreamPtr>(Answer("x", {}, {{"Content-Disposition", bad}})),
                 backend::runtime::InvalidDataError)
        << bad;
  }
}

TEST_F(CodecTest, SerializeAndSettings) {
  Pet pet{"Rex", 3, std::nullopt};
  EXPECT_EQ(codec_.Serialize(pet), R"({"name":"Rex","age":3,"nick":null})");
  EXPECT_EQ(codec_.Serialize(std::shared_ptr<Pet>()), "null");
  // codec_ already exists here, yet its next output follows the new defaults and drops the null
  // nick.
  json::Defaults::Install(
      {.naming = json::NamingPolicy::kCamelCase, .nulls = json::NullHandling::kIgnore});
  EXPECT_EQ(codec_.Serialize(pet), R"({"name":"Rex","age":3})");
  backend::testing::PetSchema schema("1");
  EXPECT_EQ(codec_.Serialize(schema), "{\"schema\":1}");
  EXPECT_EQ(codec_.Serialize(std::make_shared<backend::testing::PetSchema>("2")), "{\"schema\":2}");

  // The codec reads the settings it shares when it writes, not when it was made.
  auto settings = std::make_shared<json::Settings>(CustomJsonCodec::DefaultSettings());
  CustomJsonCodec shared(settings, config_);
  EXPECT_EQ(shared.Serialize(Owner{"A"}), R"({"fullName":"A"})");
  settings->naming = json::NamingPolicy::kSnakeCase;
  EXPECT_EQ(shared.Serialize(Owner{"A"}), R"({"full_name":"A"})");
  EXPECT_EQ(shared.ContentType(), "application/json");
  try {
    shared.SetContentType("text/plain");
    FAIL();
  } catch (const backend::runtime::InvalidOperationError& e) {
    EXPECT_STREQ(e.what(), "Not allowed to set content type.");
  }
  EXPECT_EQ(shared.ContentType(), "application/json");
}

}  // namespace
