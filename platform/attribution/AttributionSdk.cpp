/*
 * Keeps one process-wide state that a start fills: it loads the state file, makes the identifiers
 * the file lacks, stores the result and queues the step that learns the attribution. The getters
 * copy what is known at the ask and answer through the main-thread queue, where a generation
 * counter drops answers older than the last start or reset. Changed state goes as JSON text to a
 * writer on the worker pool, and a load waits for that writer first. Tracked events bypass all
 * this and go straight to their own lines file.
 */
#include "platform/attribution/AttributionSdk.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <memory>
#include <mutex>
#include <random>

#include "async/MainThreadQueue.h"
#include "async/Task.h"
#include "async/WorkerPool.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/JsonLinesFile.h"

namespace platform::attribution {
namespace {

constexpr const char* kRecordSetting = "attribution_record";
constexpr const char* kRecordDefault = R"({"trackerToken":"abc123","trackerName":"Organic",)"
                                       R"("network":"Organic"})";
constexpr const char* kUnknownAsksSetting = "attribution_unknown_adid_asks";
constexpr const char* kStateFile = "attribution-state.json";
constexpr size_t kAppTokenLength = 12;

// The record's texts by their JSON names; "costAmount" is the one number.
struct TextMember {
  const char* name;
  std::string Attribution::*member;
};
// Both directions of the JSON conversion walk this table, so a text added here is read and written
// alike. The names are also the state file's format: renaming one leaves texts stored under the
// old name unread.
constexpr TextMember kTexts[] = {
    {"trackerToken", &Attribution::trackerToken},
    {"trackerName", &Attribution::trackerName},
    {"network", &Attribution::network},
    {"campaign", &Attribution::campaign},
    {"adgroup", &Attribution::adgroup},
    {"creative", &Attribution::creative},
    {"clickLabel", &Attribution::clickLabel},
    {"costType", &Attribution::costType},
    {"costCurrency", &Attribution::costCurrency},
    {"fbInstallReferrer", &Attribution::fbInstallReferrer},
};

JsonLinesFile& Record() {
  static JsonLinesFile file("attribution.jsonl");
  return file;
}

// Bumped by every start and reset: answers asked for before it are dropped.
int generation = 0;

// `bytes` random bytes as lower-case hexadecimal digits.
std::string RandomHex(int bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device device;
  std::string text;
  text.reserve(2 * static_cast<size_t>(bytes));
  for (int i = 0; i < bytes; ++i) {
    const unsigned byte = static_cast<unsigned>(device() & 0xff);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xf];
  }
  return text;
}

std::string RandomGuid() {
  const std::string hex = RandomHex(16);
  // Replaces the digits at positions 12 and 16 with "4" and "a", the version and variant marks of
  // a random GUID: 00112233445566778899aabbccddeeff becomes 00112233-4455-4677-a899-aabbccddeeff.
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-4" + hex.substr(13, 3) + "-a" +
         hex.substr(17, 3) + "-" + hex.substr(20, 12);
}

// A missing member leaves its field empty and an unknown name is ignored, but one member of the
// wrong type, null included, rejects the whole record: {"network":5} gives none, {} gives a record
// of empty texts.
std::optional<Attribution> FromJson(const boost::json::object& object) {
  Attribution record;
  for (const TextMember& text : kTexts) {
    const boost::json::value* value = object.if_contains(text.name);
    if (!value) continue;
    if (!value->is_string()) return std::nullopt;
    record.*text.member = std::string(value->as_string());
  }
  if (const boost::json::value* cost = object.if_contains("costAmount")) {
    if (!cost->is_number()) return std::nullopt;
    record.costAmount = cost->to_number<double>();
  }
  return record;
}

boost::json::object ToJson(const Attribution& record) {
  boost::json::object object;
  for (const TextMember& text : kTexts) object[text.name] = record.*text.member;
  // Left out rather than written as null, because FromJson refuses a costAmount that is not a
  // number and would drop the whole record.
  if (record.costAmount) object["costAmount"] = *record.costAmount;
  return object;
}

// Empty while there is no data directory; Load and Store then skip the file, and the state lives
// only in memory.
std::string StatePath() {
  const std::string& dir = engine::Application::DataPath();
  return dir.empty() ? "" : dir + "/" + kStateFile;
}

// Writes the state file on workers, so that the main thread never waits for the disk: a text
// that finds a later one already written is dropped, a read first waits for the writes under
// way, and so does the end of the engine, which makes it on first use. Main thread only.
class StateWriter {
 public:
  explicit StateWriter(engine::Engine& engine) : files_(engine.Files()) {}
  ~StateWriter() { Wait(); }
  StateWriter(const StateWriter&) = delete;
  StateWriter& operator=(const StateWriter&) = delete;

  void Write(std::string path, std::string text) {
    std::erase_if(writing_, [](const async::Task<void>& t) { return t.IsDone(); });
    // Tickets count up in the order of the calls, whatever order the workers run in. The tasks
    // hold only a reference to the file system, so the destructor has to wait for them.
    writing_.push_back(async::RunOn(async::WorkerPool::Default(),
                                    [&files = files_, written = written_, ticket = ++made_,
                                     path = std::move(path), text = std::move(text)] {
                                      std::lock_guard lock(written->lock);
                                      // If ticket 2 got the lock before ticket 1, the newer text
                                      // is on disk and ticket 1 leaves here. The lock is held
                                      // through the write itself, so that no other task comes
                                      // between the check and the write.
                                      if (ticket < written->ticket) return;
                                      try {
                                        files.WriteFileAtomically(path, text);
                                        // Set only after a successful write, so that a failed one
                                        // does not make an older text that is still waiting give
                                        // way to nothing.
                                        written->ticket = ticket;
                                      } catch (const engine::FileError& e) {
                                        engine::Log::Error("The attribution SDK's state " + path +
                                                           " cannot be written: " + e.what());
                                      }
                                    }));
  }
  void Wait() {
    for (const async::Task<void>& write : writing_) write.Wait();
    writing_.clear();
  }

 private:
  struct Written {
    std::mutex lock;
    uint64_t ticket = 0;
  };
  engine::FileSystem& files_;
  std::shared_ptr<Written> written_ = std::make_shared<Written>();
  uint64_t made_ = 0;
  std::vector<async::Task<void>> writing_;
};

}  // namespace

struct AttributionSdk::State {
  bool started = false;
  AttributionConfig config;
  std::string adid;
  std::string advertisingId;
  std::optional<Attribution> attribution;
  int adidAsks = 0;
  // The text the state file holds, so that an unchanged state is not written again.
  std::string storedText;
  // The outer level says whether the setting is overridden, the inner one by what: an engaged
  // outer with an empty inner forces "no attribution", which a single level could not tell from
  // "not overridden".
  std::optional<std::optional<Attribution>> attributionOverride;
  std::optional<int> unknownAsksOverride;
};

void AttributionSdk::DefineSettings(engine::Settings& settings) {
  settings.Define(kRecordSetting, kRecordDefault,
                  "the install's attribution that the stand-in attribution SDK learns, a JSON "
                  "object of texts (trackerToken, trackerName, network, campaign, adgroup, "
                  "creative, clickLabel, costType, costCurrency, fbInstallReferrer) and the number "
                  "costAmount; empty for none");
  settings.Define(kUnknownAsksSetting, "0", {0, 1e6},
                  "asks of a run that the stand-in attribution SDK answers with an empty device "
                  "identifier");
}

AttributionSdk::State& AttributionSdk::Current() {
  static State state;
  return state;
}

std::optional<Attribution> AttributionSdk::ParseRecord(std::string_view text) {
  if (text.empty()) return std::nullopt;
  boost::system::error_code error;
  boost::json::value value = boost::json::parse(text, error);
  std::optional<Attribution> record;
  if (!error && value.is_object()) record = FromJson(value.as_object());
  if (!record) {
    engine::Log::Error("Setting " + std::string(kRecordSetting) +
                       " is not an attribution record; the install has none: " + std::string(text));
  }
  return record;
}

std::optional<Attribution> AttributionSdk::ConfiguredAttribution() {
  const State& state = Current();
  if (state.attributionOverride) return *state.attributionOverride;
  return ParseRecord(engine::Settings::Global().Find(kRecordSetting).value_or(kRecordDefault));
}

// Fills only the members it finds in usable form and leaves the others as they are; Start relies
// on this and makes an identifier wherever one is still empty.
void AttributionSdk::Load(State& state) {
  const std::string path = StatePath();
  state.storedText.clear();
  if (path.empty()) return;
  std::optional<std::string> text;
  try {
    // A store made before a reset may still be on its way; reading without the wait could bring
    // back the text before it.
    engine::Engine::Current().Extension<StateWriter>().Wait();
    text = engine::Engine::Current().Files().ReadFileIfExists(path);
  } catch (const engine::FileError& e) {
    engine::Log::Error("The attribution SDK's state " + path + " cannot be read: " + e.what());
  }
  if (!text) return;
  boost::system::error_code error;
  boost::json::value value = boost::json::parse(*text, error);
  if (error || !value.is_object()) {
    engine::Log::Error("The attribution SDK's state " + path + " is damaged; it starts again.");
    return;
  }
  // The parsed value is serialised anew, so that spacing in the file does not count as a change
  // when Store compares texts.
  state.storedText = boost::json::serialize(value);
  const boost::json::object& object = value.as_object();
  if (auto* adid = object.if_contains("adid"); adid && adid->is_string()) {
    state.adid = std::string(adid->as_string());
  }
  if (auto* id = object.if_contains("advertisingId"); id && id->is_string()) {
    state.advertisingId = std::string(id->as_string());
  }
  if (auto* record = object.if_contains("attribution"); record && record->is_object()) {
    state.attribution = FromJson(record->as_object());
  }
}

void AttributionSdk::Store(State& state) {
  const std::string path = StatePath();
  if (path.empty()) return;
  boost::json::object object;
  object["adid"] = state.adid;
  object["advertisingId"] = state.advertisingId;
  if (state.attribution) object["attribution"] = ToJson(*state.attribution);
  std::string text = boost::json::serialize(object);
  if (text == state.storedText) return;
  state.storedText = text;
  engine::Engine::Current().Extension<StateWriter>().Write(path, std::move(text));
}

// Ties the answer to the generation at the ask: one asked for in generation 1 and reached after a
// reset has made it 2 is dropped, and its callback is never called.
void AttributionSdk::Deliver(std::function<void()> answer) {
  async::MainThreadQueue::Instance().Post([asked = generation, answer = std::move(answer)] {
    if (asked == generation) answer();
  });
}

void AttributionSdk::Start(AttributionConfig config) {
  State& state = Current();
  if (state.started) return;
  if (config.appToken.size() != kAppTokenLength) {
    engine::Log::Error("The attribution SDK is not started: its app token \"" + config.appToken +
                       "\" is not " + std::to_string(kAppTokenLength) + " characters long.");
    return;
  }
  ++generation;
  state.started = true;
  state.config = std::move(config);
  // Load goes before the identifiers are made, so that stored ones win, and Store after, so that a
  // new installation can find the same ones at its next start.
  Load(state);
  if (state.adid.empty()) state.adid = RandomHex(16);
  if (state.advertisingId.empty()) state.advertisingId = RandomGuid();
  Store(state);
  const AttributionConfig& c = state.config;
  if (c.logLevel <= AttributionLogLevel::Info) {
    engine::Log::Info(
        std::string("The attribution SDK started in the ") +
        (c.environment == AttributionEnvironment::Production ? "production" : "sandbox") +
        " environment; sending in the background " + (c.sendInBackground ? "on" : "off") +
        ", preinstall tracking " + (c.preinstallTracking ? "on" : "off") + ".");
  }
  // The first session's answer brings the attribution.
  Deliver([] {
    State& s = Current();
    std::optional<Attribution> learnt = ConfiguredAttribution();
    // Without a learnt record, an attribution loaded from the file stays. With the same record as
    // before nothing is stored or reported, so a later run calls the callback only if the record
    // has changed since.
    if (!learnt || learnt == s.attribution) return;
    s.attribution = learnt;
    Store(s);
    if (s.config.attributionChanged) s.config.attributionChanged(*learnt);
  });
}

bool AttributionSdk::IsStarted() { return Current().started; }

void AttributionSdk::GetAttribution(AttributionCallback callback) {
  const State& state = Current();
  // Taken now, not at delivery: asked straight after the first start of an installation, it
  // answers none, even though the attribution may be learnt by the time the callback runs.
  std::optional<Attribution> known = state.started ? state.attribution : std::nullopt;
  Deliver([callback = std::move(callback), known = std::move(known)] { callback(known); });
}

void AttributionSdk::GetAdid(TextCallback callback) {
  State& state = Current();
  std::string adid;
  if (state.started) {
    const int unknownAsks = state.unknownAsksOverride.value_or(
        static_cast<int>(engine::Settings::Global().GetInt(kUnknownAsksSetting, 0)));
    // Counts the ask before comparing: with 2 unknown asks, asks 1 and 2 get an empty text and ask
    // 3 gets the identifier. Asks before the start are answered empty and not counted.
    if (++state.adidAsks > unknownAsks) adid = state.adid;
  }
  Deliver([callback = std::move(callback), adid = std::move(adid)] { callback(adid); });
}

void AttributionSdk::GetGoogleAdId(TextCallback callback) {
  std::string id = Current().advertisingId;
  Deliver([callback = std::move(callback), id = std::move(id)] { callback(id); });
}

void AttributionSdk::TrackEvent(std::string_view token, std::string_view transactionId) {
  boost::json::object line;
  line["token"] = token;
  line["transactionId"] = transactionId;
  Record().Append(std::move(line));
}

std::vector<boost::json::object> AttributionSdk::Events() { return Record().Lines(); }

void AttributionSdk::SetAttribution(std::optional<Attribution> attribution) {
  Current().attributionOverride = std::move(attribution);
}

void AttributionSdk::SetUnknownAdidAsks(int asks) { Current().unknownAsksOverride = asks; }

int AttributionSdk::AdidAsks() { return Current().adidAsks; }

void AttributionSdk::Reset() {
  // Kept outside the state because it must not go back: replacing the state would otherwise reset
  // it, and an old answer could match again. The state file stays, so the next start can load the
  // same identifiers.
  ++generation;
  Current() = State();
}

}  // namespace platform::attribution
