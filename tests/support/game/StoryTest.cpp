/*
 * Runs the story tests on an engine whose files live in memory, and decodes the save files it
 * leaves there with OpenSSL and zlib instead of the game's serializer. The constructor clears the
 * process state and copies the story content in before an engine exists; the engine starts at the
 * first call that needs it and gets a pointer to those files. Waiting is done by running frames
 * until a condition holds, while the data manager's workers use the same files, so the read gate
 * and the rename counts share a mutex. Ending an engine first waits for pending work, and the
 * files outlive it for the next one.
 */
#include "tests/support/game/StoryTest.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/SceneObject.h"
#include "foundation/Crypto.h"
#include "foundation/SerializationHelper.h"
#include "json/Defaults.h"
#include "story/data/CurrentGameDatas.h"

namespace storytest {
namespace {

std::string DecodeBase64(const std::string& text) {
  std::string out(text.size() / 4 * 3, '\0');
  const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0 || text.size() % 4 != 0) throw std::runtime_error("not Base64");
  // EVP_DecodeBlock counts each padding character as a zero byte, so those are cut off here:
  // "QQ==" gives n = 3 and padding 2, leaving the single byte "A".
  std::size_t padding = 0;
  for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it) ++padding;
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

std::string Decipher(const std::string& bytes, const std::string& passPhrase) {
  unsigned char digest[16];
  unsigned int digestLength = 0;
  EVP_Digest(passPhrase.data(), passPhrase.size(), digest, &digestLength, EVP_md5(), nullptr);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  // Decryption may need up to one 8-byte block more than the input, hence the spare room; the real
  // size is set at the end from both lengths.
  std::string out(bytes.size() + 8, '\0');
  int length = 0;
  int last = 0;
  const bool ok = EVP_DecryptInit_ex(context, EVP_des_ede_ecb(), nullptr, digest, nullptr) == 1 &&
                  EVP_DecryptUpdate(context, reinterpret_cast<unsigned char*>(out.data()), &length,
                                    reinterpret_cast<const unsigned char*>(bytes.data()),
                                    static_cast<int>(bytes.size())) == 1 &&
                  EVP_DecryptFinal_ex(
                      context, reinterpret_cast<unsigned char*>(out.data()) + length, &last) == 1;
  // Freed before the check so that a failure does not leak the context. A wrong pass phrase
  // normally shows up as bad padding in the final step.
  EVP_CIPHER_CTX_free(context);
  if (!ok) throw std::runtime_error("cannot decipher");
  out.resize(static_cast<std::size_t>(length + last));
  return out;
}

std::string Gunzip(const std::string& bytes) {
  z_stream stream{};
  // 31 is the largest window, 15 bits, plus 16 to accept only a gzip header and trailer.
  if (inflateInit2(&stream, 31) != Z_OK) throw std::runtime_error("zlib");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  char buffer[16384];
  int status = Z_OK;
  // Truncated input ends the loop too: with nothing left to read, inflate returns Z_BUF_ERROR, and
  // the check below then throws.
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("not a whole gzip stream");
  return out;
}

engine::EngineOptions Options(engine::FileSystem& files) {
  engine::EngineOptions options;
  options.virtualTime = true;
  options.files = &files;
  options.dataDir = "data";
  options.resourceRoot = "assets";
  return options;
}

}  // namespace

// Empty text throws, because the cipher's final step needs at least one block; reading a missing
// save file therefore fails loudly.
std::string ReadProtectedText(const std::string& text, const std::string& passPhrase) {
  return Gunzip(DecodeBase64(Decipher(DecodeBase64(text), passPhrase)));
}

std::string ReadSourceFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("missing " + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string TestFiles::ReadFile(const std::string& path) {
  if (path.ends_with(".dat") || path.ends_with(".bkp")) {
    // The lock ends with this block, so the read itself runs without the mutex. A held read on the
    // test thread would never return, since that thread has to release it.
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return !held_; });
  }
  return FaultInjectingFileSystem::ReadFile(path);
}

void TestFiles::Rename(const std::string& from, const std::string& to) {
  FaultInjectingFileSystem::Rename(from, to);
  // Counted only after the base rename returns, so one that throws leaves the count alone.
  std::lock_guard lock(mutex_);
  ++renames_[to];
}

int TestFiles::RenamesOnto(const std::string& to) {
  std::lock_guard lock(mutex_);
  return renames_[to];
}

void TestFiles::HoldSaveReads() {
  std::lock_guard lock(mutex_);
  held_ = true;
}

void TestFiles::ReleaseSaveReads() {
  {
    std::lock_guard lock(mutex_);
    held_ = false;
  }
  released_.notify_all();
}

StoryTest::StoryTest() {
  game::DataManagerNEW::ResetProcessState();
  game::CurrentGameDatas::currentHouseIndex = -1;
  json::Defaults::Clear();
  files_.CreateDirs("data");
  files_.CreateDirs("assets/StreamingAssets");
  for (const char* name : {"stories_en", "choices_en"}) {
    SetContent(name,
               ReadSourceFile(std::string(STORY_FIXTURE_DIR "/StreamingAssets/") + name + ".json"));
  }
}

StoryTest::~StoryTest() {
  // Must come first: workers still running could otherwise touch the state being reset below.
  EndEngine();
  game::DataManagerNEW::ResetProcessState();
  json::Defaults::Clear();
}

engine::Engine& StoryTest::Engine() {
  if (!engine_) engine_ = std::make_unique<engine::Engine>(Options(files_));
  return *engine_;
}

void StoryTest::EndEngine() {
  if (!engine_) return;
  // Settling runs frames, so the engine must still exist here. A timeout only records a test
  // failure, and the engine is ended anyway.
  Settle();
  engine_.reset();
}

void StoryTest::SetContent(const std::string& name, const std::string& text) {
  files_.WriteFileAtomically("assets/StreamingAssets/" + name + ".json", text);
}

std::string StoryTest::DataFile(const std::string& name) const {
  // A missing file and an empty one both give ""; HasDataFile tells them apart.
  const auto files = files_.Files();
  auto found = files.find("data/" + name);
  return found == files.end() ? "" : found->second;
}

bool StoryTest::HasDataFile(const std::string& name) const {
  return files_.Files().contains("data/" + name);
}

void StoryTest::WriteSaveFile(const std::string& name, const std::string& json) {
  files_.WriteFileAtomically(
      "data/" + name,
      Tarvo::TarvoLibs::Utils::SerializationHelper<std::string>::CompressAndEncryptData(json));
}

std::string StoryTest::SaveFileJson(const std::string& name) const {
  return ReadProtectedText(DataFile(name),
                           std::string(Tarvo::TarvoLibs::Utils::Crypto::kDefaultPassPhrase));
}

game::DataManagerNEW& StoryTest::AddDataManager() {
  Engine();
  return engine::SceneObject::Create("DataManagerNEW").AddComponent<game::DataManagerNEW>();
}

bool StoryTest::RunUntil(const std::function<bool()>& done) {
  // Real time, because virtual time advances only with frames and says nothing about the workers'
  // progress. A condition that already holds runs no frame.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Frame();
    // The workers write while the frames wait.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

bool StoryTest::RunUntilReady() { return RunUntil(game::DataManagerNEW::InitializedDatas); }

void StoryTest::Settle() {
  EXPECT_TRUE(RunUntil([] { return !game::DataManagerNEW::WorkPending(); }));
}

void StoryTest::Frame(int count) {
  // Each frame advances a sixtieth of a second, so Frame(60) plays one second.
  for (int i = 0; i < count; ++i) Engine().Frame(1.0 / 60);
}

}  // namespace storytest
