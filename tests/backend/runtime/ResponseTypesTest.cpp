/*
 * Checks the value types that carry a call's outcome: a typed response, the exception for a failed
 * call and a file argument. The tests build them through different constructors and read the
 * optional parts back, which pins what is null or empty when the caller leaves a part out. No
 * request is sent; the one outside resource is a temporary file that the naming test writes and
 * removes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "backend/runtime/packages/UserPackage.h"

namespace {

using namespace Tarvo::BUserApi::Client;

TEST(ApiResponse, ConstructorsAndContent) {
  ApiResponse<std::shared_ptr<std::string>> plain(200, std::make_shared<std::string>("d"));
  EXPECT_EQ(plain.Headers(), nullptr);
  EXPECT_FALSE(plain.RawContent());
  EXPECT_FALSE(plain.ErrorText());
  EXPECT_FALSE(plain.Cookies());
  // The cast has to name the exact type held, the shared pointer and not the string, or
  // std::any_cast throws.
  EXPECT_EQ(std::any_cast<std::shared_ptr<std::string>>(plain.Content()), plain.Data());
  EXPECT_EQ(plain.ResponseType(), typeid(std::shared_ptr<std::string>));

  // Null data gives an std::any without a value, not one that holds a null pointer; the declared
  // type is still reported.
  ApiResponse<std::shared_ptr<std::vector<int>>> none(200, nullptr);
  EXPECT_FALSE(none.Content().has_value());
  EXPECT_EQ(none.ResponseType(), typeid(std::shared_ptr<std::vector<int>>));

  ApiResponse<int> number(200, 7);
  EXPECT_EQ(std::any_cast<int>(number.Content()), 7);

  auto headers = std::make_shared<backend::runtime::TextMultimap>();
  ApiResponse<int> full(201, headers, 1, std::string("raw"));
  // Added after construction and still visible below, because the response shares the header
  // object and does not copy it.
  headers->Add("late", "v");
  EXPECT_TRUE(full.Headers()->ContainsKey("late"));
  EXPECT_EQ(full.RawContent(), "raw");
  const IApiResponse& view = full;
  EXPECT_EQ(view.StatusCode(), 201);
}

TEST(ApiException, Constructors) {
  ApiException empty;
  EXPECT_EQ(empty.ErrorCode(), 0);
  EXPECT_FALSE(empty.ErrorContent());
  EXPECT_EQ(empty.Headers(), nullptr);
  ApiException two(500, "message");
  EXPECT_STREQ(two.what(), "message");
  EXPECT_FALSE(two.ErrorContent());
  two.SetErrorCode(501);
  EXPECT_EQ(two.ErrorCode(), 501);
}

TEST(FileParameter, Naming) {
  auto memory = std::make_shared<std::istringstream>("x");
  FileParameter fromMemory = memory;
  EXPECT_EQ(fromMemory.Name(), "no_name_provided");
  EXPECT_EQ(fromMemory.ContentType(), "application/octet-stream");
  EXPECT_EQ(fromMemory.Content(), memory);

  std::string path = (std::filesystem::temp_directory_path() / "file-parameter-test.bin").string();
  { std::ofstream(path) << "data"; }
  auto file = std::make_shared<backend::runtime::FileStream>(path, std::ios::in);
  // A file stream lends its path as the name; the memory stream above has none and gets the
  // placeholder.
  EXPECT_EQ(FileParameter(file).Name(), path);
  std::filesystem::remove(path);

  FileParameter none(nullptr);
  EXPECT_EQ(none.Name(), "no_name_provided");
  EXPECT_EQ(none.Content(), nullptr);
  // A name passed explicitly as nullopt stays nullopt; the placeholder is for the constructor that
  // takes no name.
  EXPECT_EQ(FileParameter(std::nullopt, memory).Name(), std::nullopt);
  EXPECT_EQ(FileParameter("a.txt", "text/plain", memory).ContentType(), "text/plain");
}

}  // namespace
