/*
 * Plays a store with a catalogue from a resource and an account kept in a JSON file. Initialize
 * fills the one shared State; InitiatePurchase then checks a request and hands it to a
 * PurchaseFlow, whose answer goes to Complete. A purchase that goes through is not reported to the
 * caller but queued in `waiting`, as is a restored one. The game reads that queue with Deliveries,
 * grants the goods and calls ConfirmDelivery, which removes the entry; until then it is offered
 * again, even in a later run if the account was saved. Nothing here locks, so the calls belong on
 * one thread.
 */
#include "platform/store/StoreSdk.h"

#include <algorithm>
#include <boost/describe/enum_to_string.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value_from.hpp>
#include <cstdio>
#include <random>

#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/document/DocumentError.h"
#include "engine/document/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace platform::store {
namespace {

constexpr const char* kAvailableSetting = "store_available";
constexpr const char* kStartSetting = "store_start_seconds";
constexpr const char* kCatalogSetting = "store_catalog";
constexpr const char* kPricesSetting = "store_prices";
constexpr const char* kAnswerSetting = "store_purchase_answer";
constexpr const char* kAccountSetting = "store_account_file";
// The fallback where the setting is not defined; DefineSettings gives the same value as the text
// "1", so change both.
constexpr double kDefaultStartSeconds = 1;
constexpr const char* kDefaultCatalog = "Store/ProductCatalog";
constexpr const char* kDefaultAnswer = "confirm";
// How long the store takes to answer a purchase nobody is asked about.
constexpr double kAnswerSeconds = 0.5;

using Ids = std::vector<std::string>;

// A delivery the game has not confirmed. `transaction` tells two deliveries of one product apart,
// and `restored` marks one that RestorePurchases queued.
struct Waiting {
  std::string transaction;
  std::string productId;
  bool restored = false;
};

struct State {
  bool initialized = false;
  bool available = false;
  // On the clock of RealTimeSinceStart; StoreListener gives null before this time.
  double startAt = 0;
  StoreSdk::Listener listener;
  std::string accountPath;
  // Product identifiers, not entitlements: RestorePurchases looks up the entitlement of each in
  // the catalogue.
  Ids owned;
  std::vector<Waiting> waiting;
  // True from an accepted purchase until Complete, so that one purchase runs at a time.
  bool purchasing = false;
  bool askPlayer = false;
};

// A setting's value, or `fallback` where the program has not defined it (tests).
std::string SettingOr(const char* name, const char* fallback) {
  return engine::Settings::Global().Find(name).value_or(fallback);
}

State& S() {
  static State state;
  return state;
}

bool Holds(const Ids& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The catalogue, the price setting and the account file share this reader, so comments and
// trailing commas are allowed in all three. A syntax error throws, and the callers catch it.
boost::json::value ParseJson(std::string_view text) {
  boost::json::parse_options options;
  options.allow_comments = true;
  options.allow_trailing_commas = true;
  return boost::json::parse(text, {}, options);
}

// A missing member gives "". One of another type, null included, throws, so "price": 5 is reported
// instead of being read as no price.
std::string TextMember(const boost::json::object& o, const char* key) {
  const boost::json::value* v = o.if_contains(key);
  if (!v) return "";
  if (!v->is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a text");
  return std::string(v->get_string());
}

// Throws for an entry without an id or with a type other than the two known, a missing type
// included.
Product ProductFrom(const boost::json::value& entry) {
  const boost::json::object* o = entry.if_object();
  if (!o) throw std::runtime_error("a product is not an object");
  Product product{TextMember(*o, "id"),
                  ProductType::Consumable,
                  {TextMember(*o, "title"), TextMember(*o, "price")},
                  ""};
  if (product.id.empty()) throw std::runtime_error("a product has no \"id\"");
  const std::string type = TextMember(*o, "type");
  if (type == "NonConsumable") {
    product.type = ProductType::NonConsumable;
  } else if (type != "Consumable") {
    throw std::runtime_error("product " + product.id + " has the unknown type \"" + type + "\"");
  }
  // A consumable may name an entitlement too: a bundle that is used up on delivery can leave a
  // lasting part behind.
  product.entitlement = TextMember(*o, "entitlement");
  // A non-consumable is its own lasting entitlement unless the catalogue names one.
  if (product.entitlement.empty() && product.type == ProductType::NonConsumable) {
    product.entitlement = product.id;
  }
  return product;
}

std::vector<Product> ReadCatalog() {
  const std::string path = SettingOr(kCatalogSetting, kDefaultCatalog);
  std::vector<Product> products;
  try {
    const boost::json::value document =
        ParseJson(engine::Engine::Current().GetResources().LoadText(path));
    const boost::json::value* list =
        document.is_object() ? document.as_object().if_contains("products") : nullptr;
    if (!list || !list->is_array()) throw std::runtime_error("no list \"products\"");
    for (const boost::json::value& entry : list->get_array()) {
      products.push_back(ProductFrom(entry));
    }
  } catch (const std::exception& e) {
    engine::Log::Error("The store catalogue " + path + " cannot be read: " + e.what());
    // One bad entry empties the whole catalogue, and purchases then fail as ProductUnavailable.
    return {};
  }
  const std::string prices = engine::Settings::Global().Get(kPricesSetting);
  if (prices.empty()) return products;
  try {
    const boost::json::value document = ParseJson(prices);
    if (!document.is_object()) throw std::runtime_error("not an object");
    for (Product& product : products) {
      // Walks the catalogue, so prices for identifiers it lacks are passed over. A "" is taken as
      // well, and InitiatePurchase then refuses the product. A price that is not a text ends the
      // loop, and those set before it stay.
      if (const boost::json::value* price = document.as_object().if_contains(product.id)) {
        if (!price->is_string()) throw std::runtime_error(product.id + " is not a text");
        product.metadata.localizedPriceString = std::string(price->get_string());
      }
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Setting ") + kPricesSetting +
                       " is not an object of texts by product: " + e.what());
  }
  return products;
}

// A missing list gives none, and entries that are not texts are skipped, so one odd entry does not
// cost the player the rest.
Ids IdsFrom(const boost::json::object& account, const char* key) {
  Ids ids;
  if (const boost::json::value* list = account.if_contains(key); list && list->is_array()) {
    for (const boost::json::value& id : list->get_array()) {
      if (id.is_string()) ids.emplace_back(id.get_string());
    }
  }
  return ids;
}

// Unique across runs and reinstalls, so a granted id is never mistaken for a new purchase.
std::string NewTransactionId() {
  static std::mt19937_64 random{std::random_device{}()};
  // "T", 16 hex digits and the closing zero take 18 of the 24 characters.
  char text[24];
  std::snprintf(text, sizeof text, "T%016llx", static_cast<unsigned long long>(random()));
  return text;
}

// Older account files list waiting deliveries as bare product identifiers.
std::vector<Waiting> WaitingFrom(const boost::json::object& account) {
  std::vector<Waiting> waiting;
  const boost::json::value* list = account.if_contains("waiting");
  if (!list || !list->is_array()) return waiting;
  for (const boost::json::value& entry : list->get_array()) {
    if (entry.is_string()) {
      // A bare identifier carries no transaction, so it gets a new one and counts as bought, not
      // restored.
      waiting.push_back({NewTransactionId(), std::string(entry.get_string()), false});
      continue;
    }
    const boost::json::object* o = entry.if_object();
    const boost::json::value* transaction = o ? o->if_contains("transaction") : nullptr;
    const boost::json::value* product = o ? o->if_contains("product") : nullptr;
    if (!transaction || !transaction->is_string() || !product || !product->is_string()) {
      engine::Log::Error("The store account holds a delivery that is not one; it is left out");
      continue;
    }
    // Optional: a delivery without this mark, or with one that is not a boolean, counts as bought.
    const boost::json::value* restored = o->if_contains("restored");
    waiting.push_back({std::string(transaction->get_string()), std::string(product->get_string()),
                       restored && restored->is_bool() && restored->get_bool()});
  }
  return waiting;
}

void LoadAccount() {
  const std::string& path = S().accountPath;
  if (path.empty()) return;
  try {
    const std::optional<std::string> text =
        engine::Engine::Current().Files().ReadFileIfExists(path);
    // No file means a new account and is not an error.
    if (!text) return;
    const boost::json::value account = ParseJson(*text);
    // Checked before either list is set, so a bad document throws with both still empty.
    if (!account.is_object()) throw std::runtime_error("not an object");
    S().owned = IdsFrom(account.as_object(), "owned");
    S().waiting = WaitingFrom(account.as_object());
  } catch (const std::exception& e) {
    // The next purchase would replace it unread: it is kept for a look.
    const std::string aside = path + ".damaged";
    std::string kept = "; it is kept as " + aside;
    try {
      engine::FileSystem& files = engine::Engine::Current().Files();
      files.Rename(path, aside);
      files.SyncDir(engine::FileSystem::ParentOf(path));
    } catch (const engine::FileError& error) {
      // A failed move changes the log line and does not stop the store from starting.
      kept = std::string("; it cannot be kept aside: ") + error.what();
    }
    engine::Log::Error("The store account " + path + " cannot be read (" + e.what() +
                       "); it starts empty" + kept);
  }
}

// Writes the whole account, so call it after a change to `owned` or `waiting` that should outlast
// the run. With no path the account lives in memory alone. A failed write is logged, and the
// change stays in memory.
void SaveAccount() {
  const std::string& path = S().accountPath;
  if (path.empty()) return;
  boost::json::object account;
  account["owned"] = boost::json::value_from(S().owned);
  boost::json::array waiting;
  for (const Waiting& w : S().waiting) {
    waiting.push_back(
        {{"transaction", w.transaction}, {"product", w.productId}, {"restored", w.restored}});
  }
  account["waiting"] = std::move(waiting);
  try {
    engine::Engine::Current().Files().WriteFileAtomically(path, boost::json::serialize(account));
  } catch (const engine::FileError& e) {
    engine::Log::Error("The store account " + path + " cannot be written: " + e.what());
  }
}

// Purchases that do not go through end here, whether refused at once or failed later. The callback
// may be empty.
void Fail(const std::string& productId, PurchaseFailureReason reason,
          const StoreSdk::OnFailed& onFailed) {
  engine::Log::Info("Purchase of " + productId +
                    " failed: " + boost::describe::enum_to_string(reason, "?"));
  if (onFailed) onFailed(reason);
}

// The answer the store gives on its own: none for a purchase that goes through.
std::optional<PurchaseFailureReason> SettingAnswer() {
  // Read at each answer and not kept from Initialize, so a change applies to a purchase already on
  // its way. An unknown word is logged and then treated as "fail".
  const std::string answer = SettingOr(kAnswerSetting, kDefaultAnswer);
  if (answer == "confirm") return std::nullopt;
  if (answer == "cancel") return PurchaseFailureReason::UserCancelled;
  if (answer != "fail") {
    engine::Log::Error(std::string("Setting ") + kAnswerSetting +
                       " is not confirm, cancel or fail: \"" + answer + "\"");
  }
  return PurchaseFailureReason::PaymentDeclined;
}

void Complete(const std::string& productId, std::optional<PurchaseFailureReason> failure,
              const StoreSdk::OnFailed& onFailed) {
  // Cleared before the callback, so a failure handler can start the next purchase without getting
  // ExistingPurchasePending.
  S().purchasing = false;
  if (failure) return Fail(productId, *failure, onFailed);
  const Product* product = S().listener.GetProduct(productId);
  // A product with an entitlement is noted as owned once, however often it is bought, while each
  // purchase still queues its own delivery below.
  if (product && !product->entitlement.empty() && !Holds(S().owned, productId)) {
    S().owned.push_back(productId);
  }
  S().waiting.push_back({NewTransactionId(), productId, false});
  // After both changes, so ownership and the waiting delivery reach the file in one write.
  SaveAccount();
  engine::Log::Info("Purchase of " + productId + " went through");
}

// One purchase on its way: the confirmation dialog, or the store's own answer a moment later.
// A dialog that goes away unanswered cancels the purchase.
class PurchaseFlow : public engine::Behaviour {
 public:
  PurchaseFlow(std::string productId, StoreSdk::OnFailed onFailed)
      : productId_(std::move(productId)), onFailed_(std::move(onFailed)) {}

  void Finish(std::optional<PurchaseFailureReason> failure) {
    // A second answer, such as another tap on Buy, is ignored, so Complete runs once for a
    // purchase.
    if (done_) return;
    // Set before Destroy, so that OnDestroy finds the purchase answered and does not cancel it as
    // well.
    done_ = true;
    engine::Destroy(Owner());
    Complete(productId_, failure, onFailed_);
  }

 protected:
  void Start() override {
    if (!S().askPlayer) StartRoutine(AnswerLater());
  }
  void OnDestroy() override {
    if (done_) return;
    done_ = true;
    // Without this `purchasing` would stay true, and later purchases would be refused as pending.
    Complete(productId_, PurchaseFailureReason::UserCancelled, onFailed_);
  }

 private:
  engine::Routine AnswerLater() {
    co_await engine::WaitRealSeconds(kAnswerSeconds);
    Finish(SettingAnswer());
  }

  std::string productId_;
  StoreSdk::OnFailed onFailed_;
  bool done_ = false;
};

// A dialog without that object, or without a Label on it, is left as it is and nothing is logged.
void SetText(engine::SceneObject& dialog, const char* path, std::string text) {
  engine::SceneObject* object = dialog.Find(path);
  if (auto* label = object ? object->GetComponent<engine::Label>() : nullptr) {
    label->SetText(std::move(text));
  }
}

void OnClick(engine::SceneObject& dialog, const char* path, std::function<void()> action) {
  engine::SceneObject* object = dialog.Find(path);
  if (auto* button = object ? object->GetComponent<engine::Button>() : nullptr) {
    button->AddListener(std::move(action));
  }
}

// The dialog that asks the player; false when it cannot be built.
bool ShowDialog(const Product& product, StoreSdk::OnFailed& onFailed) {
  engine::SceneObject* dialog = nullptr;
  try {
    dialog = &engine::Template<engine::SceneObject>("Store/PurchaseDialog").Instantiate(nullptr);
  } catch (const engine::DocumentError& e) {
    engine::Log::Error(std::string("The purchase dialog cannot be built: ") + e.what());
    return false;
  }
  SetText(*dialog, "Panel/Item", product.metadata.localizedTitle);
  SetText(*dialog, "Panel/Price", product.metadata.localizedPriceString);
  // `onFailed` is moved after the step that can return false, so a caller that gets false still
  // holds its callback.
  auto& flow = dialog->AddComponent<PurchaseFlow>(product.id, std::move(onFailed));
  // The click handlers hold a Ref, which tests false once the flow is gone, and not a pointer that
  // could outlive it.
  engine::Ref<PurchaseFlow> answer(&flow);
  OnClick(*dialog, "Panel/Buy", [answer] {
    // The setting decides even after the player has confirmed: with "fail" the purchase ends as
    // PaymentDeclined.
    if (answer) answer->Finish(SettingAnswer());
  });
  OnClick(*dialog, "Panel/Cancel", [answer] {
    if (answer) answer->Finish(PurchaseFailureReason::UserCancelled);
  });
  return true;
}

}  // namespace

// The pointer leads into `products_`, so do not keep it across Initialize or Reset, which replace
// that list. An unknown identifier gives null, and of two products with the same identifier the
// first is found.
const Product* StoreSdk::Listener::GetProduct(std::string_view id) const {
  auto it = std::find_if(products_.begin(), products_.end(),
                         [&](const Product& product) { return product.id == id; });
  return it == products_.end() ? nullptr : &*it;
}

void StoreSdk::DefineSettings(engine::Settings& settings) {
  settings.Define(kAvailableSetting, "true", "the stand-in store starts and takes purchases");
  settings.Define(kStartSetting, "1", engine::SecondsRange(),
                  "seconds the stand-in store takes to start");
  settings.Define(kCatalogSetting, kDefaultCatalog,
                  "resource path of the stand-in store's product catalogue");
  settings.Define(kPricesSetting, "",
                  "JSON object of price texts by product identifier that replace the "
                  "catalogue's (\"\" for a product without a price)");
  settings.Define(kAnswerSetting, kDefaultAnswer,
                  "the stand-in store's answer to a purchase: confirm, cancel or fail (in the "
                  "window, after the player has confirmed)");
  settings.Define(kAccountSetting, "",
                  "the stand-in store's account file of owned products and waiting deliveries; "
                  "empty for store-account.json in the data directory");
}

// The purchasing SDK starts with the game, as its catalogue asks.
[[maybe_unused]] const bool kStartsWithTheGame =
    (engine::SceneManager::AddFirstLoadHook(&StoreSdk::Initialize), true);

void StoreSdk::Initialize() {
  State& s = S();
  // A repeated call does nothing until Reset: the catalogue, account path, availability and start
  // time are taken once, whatever the settings say later.
  if (s.initialized) return;
  s.initialized = true;
  const engine::Settings& settings = engine::Settings::Global();
  s.available = settings.GetBool(kAvailableSetting, true);
  // Called at 4.0 seconds with the setting at 1, the store answers from 5.0 on.
  s.startAt =
      engine::Time::RealTimeSinceStart() + settings.GetDouble(kStartSetting, kDefaultStartSeconds);
  s.listener.products_ = ReadCatalog();
  s.accountPath = settings.Get(kAccountSetting);
  // With neither the setting nor a data directory the path stays empty, and LoadAccount and
  // SaveAccount do nothing.
  if (s.accountPath.empty() && !engine::Application::DataPath().empty()) {
    s.accountPath = engine::Application::DataPath() + "/store-account.json";
  }
  LoadAccount();
  if (!s.available) engine::Log::Info("The store is not available: purchases fail");
}

// Null before the store has started, and for as long as it is unavailable. Purchases, restores and
// Deliveries ask this first.
const StoreSdk::Listener* StoreSdk::StoreListener() {
  const State& s = S();
  if (!s.initialized || !s.available || engine::Time::RealTimeSinceStart() < s.startAt) {
    return nullptr;
  }
  return &s.listener;
}

// The checks go from the store to the product to a pending purchase, and the first that fails
// names the reason. These refusals reach `onFailed` before the call returns. A product without a
// price text is refused just like an unknown one.
void StoreSdk::InitiatePurchase(const std::string& productId, OnFailed onFailed) {
  const Listener* store = StoreListener();
  if (!store) return Fail(productId, PurchaseFailureReason::PurchasingUnavailable, onFailed);
  const Product* product = store->GetProduct(productId);
  if (!product || product->metadata.localizedPriceString.empty()) {
    return Fail(productId, PurchaseFailureReason::ProductUnavailable, onFailed);
  }
  if (S().purchasing) {
    return Fail(productId, PurchaseFailureReason::ExistingPurchasePending, onFailed);
  }
  S().purchasing = true;
  if (S().askPlayer && ShowDialog(*product, onFailed)) return;
  engine::SceneObject::Create("StorePurchase")
      .AddComponent<PurchaseFlow>(productId, std::move(onFailed));
}

bool StoreSdk::RestorePurchases() {
  if (!StoreListener()) {
    engine::Log::Info("Restoring purchases failed: the store has not started");
    return false;
  }
  // One delivery per entitlement: a bundle and the product that gives the same lasting part
  // bring it back once.
  Ids entitlements;
  // Restores still waiting count as given back, so a second restore before they are confirmed does
  // not queue them again. Bought deliveries do not count.
  for (const Waiting& w : S().waiting) {
    const Product* product = S().listener.GetProduct(w.productId);
    if (w.restored && product) entitlements.push_back(product->entitlement);
  }
  int restored = 0;
  // With "bundle" and "noads" owned in that order, both giving the entitlement "noads", the first
  // queues a delivery of "bundle" and the second is passed over: one restored.
  for (const std::string& id : S().owned) {
    const Product* product = S().listener.GetProduct(id);
    // A product gone from the catalogue is skipped but stays in `owned`, so it can be restored
    // once the catalogue has it again.
    if (!product || product->entitlement.empty() || Holds(entitlements, product->entitlement)) {
      continue;
    }
    entitlements.push_back(product->entitlement);
    S().waiting.push_back({NewTransactionId(), id, true});
    ++restored;
  }
  SaveAccount();
  engine::Log::Info("Purchases restored: " + std::to_string(restored));
  // True says that the restore ran, even when it queued nothing.
  return true;
}

std::vector<StoreSdk::Delivery> StoreSdk::Deliveries() {
  std::vector<Delivery> deliveries;
  const Listener* store = StoreListener();
  if (!store) return deliveries;
  for (const Waiting& w : S().waiting) {
    // A delivery whose product has left the catalogue is still listed, with a bare product of that
    // identifier, so the game can see and confirm it.
    const Product* product = store->GetProduct(w.productId);
    deliveries.push_back(
        {w.transaction, product ? *product : Product{w.productId, ProductType::Consumable, {}, ""},
         w.restored});
  }
  return deliveries;
}

// Call it after the goods are granted, because the entry is then gone from the account and is not
// offered again. An unknown or already confirmed transaction is ignored.
void StoreSdk::ConfirmDelivery(std::string_view transactionId) {
  std::vector<Waiting>& waiting = S().waiting;
  auto it = std::find_if(waiting.begin(), waiting.end(),
                         [&](const Waiting& w) { return w.transaction == transactionId; });
  if (it == waiting.end()) return;
  // Logged before the erase, which invalidates `it`.
  engine::Log::Info("Delivery " + it->transaction + " of " + it->productId + " confirmed");
  waiting.erase(it);
  SaveAccount();
}

// Kept in State and not a setting, so Reset turns it off again.
void StoreSdk::AskPlayer(bool ask) { S().askPlayer = ask; }

// Forgets the account in memory and leaves its file, which the next Initialize reads again if the
// path is the same.
void StoreSdk::Reset() { S() = State{}; }

}  // namespace platform::store
