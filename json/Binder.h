// The generic reader and writer behind json::Serializer: one set of function templates that
// binds any supported C++ type to a JSON value, driven by the Boost.Describe description of each
// record and enumeration. Internal to the json library; use Serializer. Stateless apart from one
// table per record and enumeration type, built once (thread-safe) and only read afterwards.
#pragma once

#include <algorithm>
#include <array>
#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "json/Array.h"
#include "json/Codec.h"
#include "json/Enum.h"
#include "json/Error.h"
#include "json/Names.h"
#include "json/Record.h"
#include "json/Settings.h"
#include "json/Value.h"
#include "json/Writer.h"

namespace json::detail {

// The settings of one call and the place in the document, for error messages. The place is a
// chain of scopes on the stack of the binder's recursion.
class Context {
 public:
  explicit Context(const EffectiveSettings& s) : settings(s) {}

  // One step down: a member or map key, or an element index, for as long as the scope lives.
  class Scope {
   public:
    // The new step remembers the old top as its parent and becomes the top itself. Only a view of
    // the key is kept, so the text behind it must outlive the scope.
    Scope(Context& c, std::string_view key) : c_(c), step_{c.top_, key, 0, false} {
      c.top_ = &step_;
    }
    Scope(Context& c, std::size_t index) : c_(c), step_{c.top_, {}, index, true} {
      c.top_ = &step_;
    }
    // Puts the parent back as the top, also when an exception unwinds the stack. Scopes must
    // therefore end in the reverse order of their making, as local variables do.
    ~Scope() { c_.top_ = step_.parent; }
    // The context points at the step inside this very object, so a copy would leave the chain
    // pointing at the wrong one and would pop it twice.
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    friend class Context;
    struct Step {
      const Step* parent;
      std::string_view key;
      std::size_t index;
      bool isIndex;
    };
    Context& c_;
    Step step_;
  };

  // Never returning is part of the contract: functions with a result, such as ReadInteger and
  // EnumFromText, end in this call instead of a return.
  [[noreturn]] void Fail(std::string_view what) const;

  const EffectiveSettings settings;

 private:
  const Scope::Step* top_ = nullptr;
};

// "expected <what>, found <the kind of `found`>".
std::string Expected(std::string_view what, const Value& found);

// How a C++ type is bound. KindOf picks one kind for each type at compile time, and Write, Read,
// Zero, IsNone and IsDefault branch on it with if constexpr, so a new kind needs a look at all
// five.
enum class Kind {
  kCodec,
  kToken,
  kObjectToken,
  kListToken,
  kBool,
  kInteger,
  kFloat,
  kString,
  kEnum,
  kOptional,
  kPointer,
  kRecord,
  kArray,
  kList,
  kMap
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsPointer : std::false_type {};
template <class T>
struct IsPointer<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsPointer<std::unique_ptr<T>> : std::true_type {};

// Both directions must be there: a type whose Codec only writes or only reads does not count as
// having one and is classified by its other traits.
template <class T>
concept HasCodec = requires(const T& t, const Value& v) {
  { Codec<T>::ToJson(t) } -> std::convertible_to<Value>;
  { Codec<T>::FromJson(v) } -> std::convertible_to<T>;
};
template <class T>
concept DescribedRecord = std::is_class_v<T> && boost::describe::has_describe_members<T>::value;
template <class T>
concept ArrayType = std::derived_from<T, json::Array<typename T::value_type>>;
// A text also meets this test, and so does a json::Array, which is why KindOf asks about those two
// before it asks about lists.
template <class T>
concept ListType = requires(T& t, typename T::value_type v) {
  t.push_back(std::move(v));
  t.clear();
  t.begin();
  t.end();
  t.empty();
};
template <class T>
concept MapType = requires(T& t, typename T::key_type k, typename T::mapped_type m) {
  t.insert_or_assign(std::move(k), std::move(m));
  t.clear();
  t.begin();
  t.end();
  t.empty();
};

// The order of the tests decides, since a type may pass several. A codec comes first and so
// overrides the built-in handling; bool precedes the integers because it is an integral type too;
// a described record is a record even if it also looks like a container.
template <class T>
consteval Kind KindOf() {
  if constexpr (HasCodec<T>) {
    return Kind::kCodec;
  } else if constexpr (std::is_same_v<T, Value>) {
    return Kind::kToken;
  } else if constexpr (std::is_same_v<T, Object>) {
    return Kind::kObjectToken;
  } else if constexpr (std::is_same_v<T, ValueList>) {
    return Kind::kListToken;
  } else if constexpr (std::is_same_v<T, bool>) {
    return Kind::kBool;
  } else if constexpr (std::is_integral_v<T>) {
    return Kind::kInteger;
  } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
    return Kind::kFloat;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Kind::kString;
  } else if constexpr (std::is_enum_v<T>) {
    static_assert(boost::describe::has_describe_enumerators<T>::value,
                  "describe the enumeration with BOOST_DESCRIBE_ENUM");
    return Kind::kEnum;
  } else if constexpr (IsOptional<T>::value) {
    return Kind::kOptional;
  } else if constexpr (IsPointer<T>::value) {
    return Kind::kPointer;
  } else if constexpr (DescribedRecord<T>) {
    return Kind::kRecord;
  } else if constexpr (ArrayType<T>) {
    return Kind::kArray;
  } else if constexpr (MapType<T>) {
    return Kind::kMap;
  } else if constexpr (ListType<T>) {
    return Kind::kList;
  } else {
    // The condition depends on T, so it fails only when a type really ends up in this branch, not
    // whenever the template is parsed.
    static_assert(sizeof(T) == 0,
                  "not a JSON type: describe the record with BOOST_DESCRIBE_STRUCT or give it a "
                  "json::Codec");
  }
}

template <class T>
inline constexpr Kind kKind = KindOf<T>();

// A value type: null is not one of its values.
template <class T>
inline constexpr bool kValueKind =
    kKind<T> == Kind::kCodec || kKind<T> == Kind::kBool || kKind<T> == Kind::kInteger ||
    kKind<T> == Kind::kFloat || kKind<T> == Kind::kEnum;

// A value type or an optional one: a missing required member is the reader's error, not the
// model's.
template <class T>
consteval bool RequiredIsReaderError() {
  // An optional<int> counts like an int here, while an optional<std::string> does not. ReadRecord
  // uses the answer to choose which of its two errors a missing required member raises.
  if constexpr (kKind<T> == Kind::kOptional) {
    return kValueKind<typename T::value_type>;
  } else {
    return kValueKind<T>;
  }
}

// Declared ahead of the record table because its lambdas call detail::Write, detail::Read and the
// like by qualified name, which is looked up where the template is written, and because records,
// lists and maps recurse into one another.
template <class T>
void Write(Writer& w, const T& v, Context& c);
// Reads a non-null JSON value into `t`. `populate`: fill what `t` holds (records and maps in
// place, lists appended); otherwise `t` holds the zero value and is filled afresh.
template <class T>
void Read(const Value& v, T& t, Context& c, bool populate);
// Reads an element of an array or a map, or a whole document, into zeroed `t`: a null gives
// none (or the zero value), and fails for a value type.
template <class T>
void ReadElement(const Value& v, T& t, Context& c);
template <class T>
void Zero(T& t);
template <class T>
bool IsNone(const T& t);
template <class T>
bool IsDefault(const T& t);

// Takes in private and inherited data members as well. The order of this list is the order of
// RecordTable::members, and so the order in which members are written.
template <class T>
using DescribedMembers = boost::describe::describe_members<T, boost::describe::mod_any_access |
                                                                  boost::describe::mod_inherited>;

template <class T>
concept HasRules = requires {
  T::kJson.members;
};

// True when every rule of T names a described member, and a model name is given where a rule
// is required.
template <class T>
consteval bool RulesFit() {
  // Runs at compile time for the static_assert in RecordTable, so a rule with a misspelt member
  // stops the build instead of being passed over without notice.
  if constexpr (HasRules<T>) {
    for (const MemberRule& rule : T::kJson.members) {
      bool found = false;
      boost::mp11::mp_for_each<DescribedMembers<T>>([&](auto d) {
        if (std::string_view(d.name) == rule.member) found = true;
      });
      if (!found || (rule.required && T::kJson.model.empty())) return false;
    }
  }
  return true;
}

// One member of T with its type erased: the function pointers each know the member's real type, so
// WriteRecord and ReadRecord can loop over members of different types in one array.
template <class T>
struct MemberEntry {
  std::string_view declared;
  std::array<std::string, 3> names;   // by NamingPolicy
  std::array<std::string, 3> quoted;  // the names as a key is written (Writer::Quote)
  bool required = false;
  bool omitDefault = false;
  bool nullFails = false;
  bool requiredIsReaderError = false;
  void (*write)(Writer&, const T&, Context&) = nullptr;
  void (*read)(const Value&, T&, Context&, bool) = nullptr;
  void (*zero)(T&) = nullptr;
  bool (*isNone)(const T&) = nullptr;
  bool (*isDefault)(const T&) = nullptr;
};

// The policies count from 1, so they give the indexes 0 to 2 of the names arrays. The argument
// must be one of the three real policies: a 0 would wrap round to a huge index.
inline std::size_t PolicyIndex(NamingPolicy policy) { return static_cast<std::size_t>(policy) - 1; }

// All that the reader and writer need to know about record T, worked out once on first use. The
// members keep their described order, and an index into them also serves as the index into
// ReadRecord's seen array.
template <class T>
class RecordTable {
 public:
  static constexpr std::size_t kSize = boost::mp11::mp_size<DescribedMembers<T>>::value;

  static const RecordTable& Get() {
    static const RecordTable table;
    return table;
  }

  // The member a JSON name stands for: exact first, then regardless of letter case; -1 if none.
  int Find(std::string_view key, NamingPolicy policy) const {
    const std::size_t p = PolicyIndex(policy);
    for (std::size_t i = 0; i < kSize; ++i) {
      if (members[i].names[p] == key) return static_cast<int>(i);
    }
    // A separate second pass, so that an exact match further on beats a loose one earlier. With
    // members id and ID, the key ID finds the second although the first fits regardless of case;
    // the key Id finds the first.
    for (std::size_t i = 0; i < kSize; ++i) {
      if (Names::EqualIgnoreCase(members[i].names[p], key)) return static_cast<int>(i);
    }
    return -1;
  }

  std::string_view Model() const {
    return model_.empty() ? std::string_view("the record") : model_;
  }
  // Asked by ReadElement, to tell whether a null may stand for an empty record.
  bool HasRequired() const {
    return std::any_of(members.begin(), members.end(), [](const auto& e) { return e.required; });
  }

  std::array<MemberEntry<T>, kSize> members;

 private:
  // Works in three steps whose order matters: names from the naming policies, then the rules,
  // which may replace them, then the quoted forms made from the final names.
  RecordTable() {
    std::size_t i = 0;
    boost::mp11::mp_for_each<DescribedMembers<T>>([&](auto d) {
      using D = decltype(d);
      using M = std::remove_cvref_t<decltype(std::declval<T&>().*D::pointer)>;
      MemberEntry<T>& e = members[i++];
      e.declared = D::name;
      for (NamingPolicy policy :
           {NamingPolicy::kDeclared, NamingPolicy::kCamelCase, NamingPolicy::kSnakeCase}) {
        e.names[PolicyIndex(policy)] = Names::Apply(policy, D::name);
      }
      e.nullFails = kValueKind<M>;
      e.requiredIsReaderError = RequiredIsReaderError<M>();
      // D::pointer is a constant of the descriptor's type, so these lambdas capture nothing. That
      // is what lets them convert to the plain function pointers of MemberEntry.
      e.write = [](Writer& w, const T& t, Context& c) { detail::Write(w, t.*D::pointer, c); };
      e.read = [](const Value& v, T& t, Context& c, bool populate) {
        detail::Read(v, t.*D::pointer, c, populate);
      };
      e.zero = [](T& t) { detail::Zero(t.*D::pointer); };
      e.isNone = [](const T& t) { return detail::IsNone(t.*D::pointer); };
      e.isDefault = [](const T& t) { return detail::IsDefault(t.*D::pointer); };
    });
    if constexpr (HasRules<T>) {
      static_assert(RulesFit<T>(),
                    "a json rule names a member that is not described, or a required member's "
                    "record gives no model name");
      model_ = T::kJson.model;
      for (const MemberRule& rule : T::kJson.members) {
        for (MemberEntry<T>& e : members) {
          if (e.declared != rule.member) continue;
          // A name given by a rule fills all three slots, so it holds under every naming policy.
          // Without one, the names made from the declared name stay.
          if (!rule.name.empty()) e.names.fill(std::string(rule.name));
          e.required = rule.required;
          e.omitDefault = rule.omitDefault;
        }
      }
    }
    // After the rules, which may rename members.
    for (MemberEntry<T>& e : members) {
      for (std::size_t p = 0; p < e.names.size(); ++p) e.quoted[p] = Writer::Quote(e.names[p]);
    }
  }

  std::string_view model_;
};

template <class T>
void WriteRecord(Writer& w, const T& t, Context& c) {
  const RecordTable<T>& table = RecordTable<T>::Get();
  const std::size_t p = PolicyIndex(c.settings.naming);
  const bool ignoreNulls = c.settings.nulls == NullHandling::kIgnore;
  w.BeginObject();
  for (const MemberEntry<T>& e : table.members) {
    // Only a member that would be written as null is left out here; an empty text or list still
    // appears unless its rule says omitDefault.
    if (ignoreNulls && e.isNone(t)) continue;
    if (e.omitDefault && e.isDefault(t)) continue;
    const Context::Scope scope(c, e.names[p]);
    w.QuotedKey(e.quoted[p]);
    e.write(w, t, c);
  }
  w.EndObject();
}

// Goes through the document's members first, noting in seen what became of each described one, and
// tests the required members only afterwards. A required member must be in the document even when
// populate is set and t already holds a value for it.
template <class T>
void ReadRecord(const Object& object, T& t, Context& c, bool populate) {
  using Table = RecordTable<T>;
  const Table& table = Table::Get();
  const NamingPolicy naming = c.settings.naming;
  const bool ignoreNulls = c.settings.nulls == NullHandling::kIgnore;
  enum : std::uint8_t { kAbsent, kNull, kPresent };
  // The braces set every entry to 0, which is kAbsent, so that enumerator has to stay first. Two
  // keys that differ only in letter case can reach the same entry; the later one then decides what
  // seen says.
  std::array<std::uint8_t, Table::kSize> seen{};
  for (const auto& member : object) {
    const int i = table.Find(member.key(), naming);
    if (i < 0) {
      if (c.settings.unknownMembers == UnknownMembers::kError) {
        const Context::Scope scope(c, member.key());
        c.Fail("member is not declared by " + std::string(table.Model()));
      }
      continue;
    }
    const MemberEntry<T>& e = table.members[i];
    const Context::Scope scope(c, member.key());
    if (member.value().is_null()) {
      seen[i] = kNull;
      // Under kIgnore a null leaves the member as it was, unless it is a required value type.
      // Otherwise a null fails for a value type such as int and empties any other member, such as
      // an optional or a text.
      if (e.nullFails && (e.required || !ignoreNulls)) c.Fail("null is not a value of this member");
      if (!ignoreNulls) e.zero(t);
    } else {
      seen[i] = kPresent;
      e.read(member.value(), t, c, populate);
    }
  }
  // A model's constructor tests its text, record, map and list members first; the reader then
  // tests the value-typed ones.
  const std::size_t p = PolicyIndex(naming);
  // If a required text and a required int are both missing, the text is reported, even when the
  // int is declared first. A null counts as not present in both loops.
  for (std::size_t i = 0; i < Table::kSize; ++i) {
    const MemberEntry<T>& e = table.members[i];
    if (e.required && !e.requiredIsReaderError && seen[i] != kPresent) {
      throw RequiredMemberError(e.names[p], table.Model());
    }
  }
  for (std::size_t i = 0; i < Table::kSize; ++i) {
    const MemberEntry<T>& e = table.members[i];
    if (e.required && seen[i] != kPresent) {
      c.Fail("required member '" + e.names[p] + (seen[i] == kNull ? "' is null" : "' is missing"));
    }
  }
  // The record's own hook, if it has one, runs last, when all required members are known to be
  // there. It is left out when an existing object is being filled.
  if constexpr (requires { t.AfterJsonRead(); }) {
    if (!populate) t.AfterJsonRead();
  }
}

// The names and texts of enumeration E, in described order. Where two enumerators share a value,
// ByValue gives the one described first.
template <class E>
class EnumTable {
 public:
  struct Entry {
    E value;
    std::string_view name;
    std::string_view text;  // wire text
  };

  static const EnumTable& Get() {
    static const EnumTable table;
    return table;
  }

  const Entry* ByValue(E value) const {
    for (const Entry& e : entries_) {
      if (e.value == value) return &e;
    }
    return nullptr;
  }

  // By wire text under kWireTexts, by name otherwise: exact first, then regardless of case.
  const Entry* ByText(std::string_view text) const {
    const bool wire = style == EnumStyle::kWireTexts;
    for (const Entry& e : entries_) {
      if ((wire ? e.text : e.name) == text) return &e;
    }
    for (const Entry& e : entries_) {
      if (Names::EqualIgnoreCase(wire ? e.text : e.name, text)) return &e;
    }
    return nullptr;
  }

  EnumStyle style = EnumStyle::kNumbers;

 private:
  EnumTable() {
    EnumSpec<E> spec;
    // A JsonEnum function for E is optional; it is found through the enumeration's own namespace.
    // Without one the default spec applies.
    if constexpr (requires { JsonEnum(E{}); }) spec = JsonEnum(E{});
    style = spec.style;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
      // An enumerator with no text in the spec keeps its declared name as its wire text, so each
      // entry has something to write.
      std::string_view text = d.name;
      for (const auto& [value, wire] : spec.texts) {
        if (value == d.value) text = wire;
      }
      entries_.push_back({d.value, d.name, text});
    });
  }

  std::vector<Entry> entries_;
};

template <class E>
using Underlying = std::underlying_type_t<E>;

// Goes through the underlying type, and to_string promotes small types to int, so an enumeration
// over uint8_t gives digits such as 65 and not a character.
template <class E>
std::string EnumNumberText(E value) {
  return std::to_string(static_cast<Underlying<E>>(value));
}

// Map keys: the wire text or the member name; the number for a value without one.
template <class E>
std::string EnumKeyText(E value) {
  const EnumTable<E>& table = EnumTable<E>::Get();
  const auto* e = table.ByValue(value);
  // Unlike WriteEnum, this uses the name under kNumbers as well: the same enumerator is a number
  // as a value but its name as a map key.
  if (e == nullptr) return EnumNumberText(value);
  return std::string(table.style == EnumStyle::kWireTexts ? e->text : e->name);
}

template <class E>
void WriteEnum(Writer& w, E value) {
  const EnumTable<E>& table = EnumTable<E>::Get();
  // Under kNumbers the lookup is skipped, and a value without an enumerator finds nothing; both
  // end up written as a number.
  const auto* e = table.style == EnumStyle::kNumbers ? nullptr : table.ByValue(value);
  if (e == nullptr) {
    w.Int(static_cast<std::int64_t>(static_cast<Underlying<E>>(value)));
  } else {
    w.String(table.style == EnumStyle::kWireTexts ? e->text : e->name);
  }
}

template <class E>
E EnumFromText(std::string_view text, Context& c) {
  const EnumTable<E>& table = EnumTable<E>::Get();
  if (const auto* e = table.ByText(text)) return e->value;
  if (table.style != EnumStyle::kWireTexts) {
    // Outside kWireTexts digits are taken too, even for a value no enumerator has. The whole text
    // must be used up and fit the underlying type: for uint8_t, 7 passes while 7x and 300 fail.
    Underlying<E> number{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
      return static_cast<E>(number);
    }
  }
  c.Fail("'" + std::string(text) + "' is not a member of the enumeration");
}

// Accepts any JSON number that is exactly a T: 3.0 reads as 3, while 3.5 fails. in_range compares
// by true value, so -1 is refused for an unsigned T instead of wrapping round.
template <class T>
T ReadInteger(const Value& v, Context& c) {
  if (v.is_int64()) {
    if (std::in_range<T>(v.get_int64())) return static_cast<T>(v.get_int64());
  } else if (v.is_uint64()) {
    if (std::in_range<T>(v.get_uint64())) return static_cast<T>(v.get_uint64());
  } else if (v.is_double()) {
    const double d = v.get_double();
    if (std::trunc(d) != d) c.Fail("expected an integer, found a fraction");
    // Tested before the cast, which is undefined for a double out of range. The upper bound is max
    // + 1 and excluded because the maximum of a 64-bit type has no exact double: for int64_t both
    // max and max + 1 become 2^63, which must be refused. For int32_t, 2147483647 passes and
    // 2147483648 does not.
    if (d >= static_cast<double>(std::numeric_limits<T>::min()) &&
        d < static_cast<double>(std::numeric_limits<T>::max()) + 1.0) {
      return static_cast<T>(d);
    }
  } else {
    c.Fail(Expected("an integer", v));
  }
  c.Fail("integer out of range");
}

template <class E>
E ReadEnum(const Value& v, Context& c) {
  if (v.is_string()) return EnumFromText<E>(v.get_string(), c);
  // A number is checked against the underlying type only, not against the described enumerators.
  if (v.is_number() && EnumTable<E>::Get().style != EnumStyle::kWireTexts) {
    return static_cast<E>(ReadInteger<Underlying<E>>(v, c));
  }
  c.Fail(Expected(
      EnumTable<E>::Get().style == EnumStyle::kWireTexts ? "a wire text" : "a name or a number",
      v));
}

// The counterpart of KeyFromText: JSON keys are always texts, so enumeration and integer keys are
// turned into text here and parsed back there.
template <class K>
std::string KeyText(const K& key) {
  if constexpr (std::is_same_v<K, std::string>) {
    return key;
  } else if constexpr (std::is_enum_v<K>) {
    return EnumKeyText(key);
  } else {
    static_assert(std::is_integral_v<K> && !std::is_same_v<K, bool>,
                  "map keys are texts, enumerations or integers");
    return std::to_string(key);
  }
}

template <class K>
K KeyFromText(std::string_view text, Context& c) {
  if constexpr (std::is_same_v<K, std::string>) {
    return std::string(text);
  } else if constexpr (std::is_enum_v<K>) {
    return EnumFromText<K>(text, c);
  } else {
    K key{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
    // The parse must reach the end of the text, so 5.0, 5x and a leading space all fail.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
      c.Fail("'" + std::string(text) + "' is not an integer key");
    }
    return key;
  }
}

template <class Token>
void WriteToken(Writer& w, const Token& v, Context& c) {
  // The writer does not know the place in the document, so its error is raised again through Fail,
  // which puts the place in front.
  try {
    w.Value(v);
  } catch (const Error& e) {
    c.Fail(e.what());
  }
}

template <class T>
void Write(Writer& w, const T& v, Context& c) {
  constexpr Kind kind = kKind<T>;
  if constexpr (kind == Kind::kCodec) {
    WriteToken(w, Codec<T>::ToJson(v), c);
  } else if constexpr (kind == Kind::kToken || kind == Kind::kObjectToken ||
                       kind == Kind::kListToken) {
    WriteToken(w, v, c);
  } else if constexpr (kind == Kind::kBool) {
    w.Bool(v);
  } else if constexpr (kind == Kind::kInteger) {
    if constexpr (std::is_signed_v<T>) {
      w.Int(v);
    } else {
      w.UInt(v);
    }
  } else if constexpr (kind == Kind::kFloat) {
    // Tested for both float types before anything of the number is written, so that the error
    // carries the place.
    if (!std::isfinite(v)) c.Fail("NaN and infinities have no JSON form");
    // The writer is handed the float itself: widened to double, 0.1f would be 0.10000000149011612.
    if constexpr (std::is_same_v<T, float>) {
      w.Float(v);
    } else {
      w.Double(v);
    }
  } else if constexpr (kind == Kind::kString) {
    w.String(v);
  } else if constexpr (kind == Kind::kEnum) {
    WriteEnum(w, v);
  } else if constexpr (kind == Kind::kOptional || kind == Kind::kPointer) {
    // An unset optional or pointer inside a list or map is written as null under every setting;
    // only WriteRecord leaves such values out.
    if (v) {
      Write(w, *v, c);
    } else {
      w.Null();
    }
  } else if constexpr (kind == Kind::kRecord) {
    WriteRecord(w, v, c);
  } else if constexpr (kind == Kind::kArray || kind == Kind::kList) {
    w.BeginArray();
    std::size_t i = 0;
    for (const auto& element : v) {
      const Context::Scope scope(c, i++);
      Write(w, element, c);
    }
    w.EndArray();
  } else if constexpr (kind == Kind::kMap) {
    w.BeginObject();
    for (const auto& [key, mapped] : v) {
      // The scope keeps a view of this text, so it needs a variable of its own, declared before
      // the scope and thus destroyed after it.
      const std::string name = KeyText(key);
      const Context::Scope scope(c, name);
      w.Key(name);
      Write(w, mapped, c);
    }
    w.EndObject();
  }
}

// Callers must have dealt with null already, as ReadRecord and ReadElement do. A failure part way
// leaves t with what was read up to then; nothing is rolled back.
template <class T>
void Read(const Value& v, T& t, Context& c, bool populate) {
  constexpr Kind kind = kKind<T>;
  if constexpr (kind == Kind::kCodec) {
    try {
      t = Codec<T>::FromJson(v);
    } catch (const Error& e) {
      c.Fail(e.what());
    }
  } else if constexpr (kind == Kind::kToken) {
    t = v;  // copied into t's own storage
  } else if constexpr (kind == Kind::kObjectToken) {
    if (!v.is_object()) c.Fail(Expected("an object", v));
    t = v.get_object();
  } else if constexpr (kind == Kind::kListToken) {
    if (!v.is_array()) c.Fail(Expected("an array", v));
    t = v.get_array();
  } else if constexpr (kind == Kind::kBool) {
    if (!v.is_bool()) c.Fail(Expected("true or false", v));
    t = v.get_bool();
  } else if constexpr (kind == Kind::kInteger) {
    t = ReadInteger<T>(v, c);
  } else if constexpr (kind == Kind::kFloat) {
    if (!v.is_number()) c.Fail(Expected("a number", v));
    const double d = v.to_number<double>();
    // The limit is that of T, so 1e39 is refused for a float though it fits a double. Precision
    // may still be lost in the cast.
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
      c.Fail("number out of range");
    }
    t = static_cast<T>(d);
  } else if constexpr (kind == Kind::kString) {
    if (!v.is_string()) c.Fail(Expected("a text", v));
    t.assign(v.get_string().data(), v.get_string().size());
  } else if constexpr (kind == Kind::kEnum) {
    t = ReadEnum<T>(v, c);
  } else if constexpr (kind == Kind::kOptional) {
    // An optional that already holds a value is filled in place only under populate. Otherwise a
    // new value is made and zeroed first, so nothing of the old one shows through.
    if (populate && t) {
      Read(v, *t, c, true);
    } else {
      Zero(Fresh::Emplace(t));
      Read(v, *t, c, false);
    }
  } else if constexpr (kind == Kind::kPointer) {
    // Filling in place goes through the pointer, so other owners of a shared_ptr see the change.
    // The other branch makes a new object, which leaves theirs alone, and stores it only once it
    // is fully read.
    if (populate && t) {
      Read(v, *t, c, true);
    } else {
      T fresh(Fresh::New<typename T::element_type>());
      Zero(*fresh);
      Read(v, *fresh, c, false);
      t = std::move(fresh);
    }
  } else if constexpr (kind == Kind::kRecord) {
    if (!v.is_object()) c.Fail(Expected("an object", v));
    ReadRecord(v.get_object(), t, c, populate);
  } else if constexpr (kind == Kind::kArray || kind == Kind::kList) {
    if (!v.is_array()) c.Fail(Expected("an array", v));
    const ValueList& elements = v.get_array();
    // With populate, a vector holding 1, 2 that reads [3] becomes 1, 2, 3, whereas a json::Array
    // becomes just 3.
    if (kind == Kind::kArray || !populate) t.clear();
    if constexpr (requires { t.reserve(std::size_t{}); }) t.reserve(t.size() + elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
      // The index is that of the element in the document, not in t, where appended elements sit
      // further along.
      const Context::Scope scope(c, i);
      auto element = Fresh::Make<typename T::value_type>();
      Zero(element);
      ReadElement(elements[i], element, c);
      t.push_back(std::move(element));
    }
  } else if constexpr (kind == Kind::kMap) {
    if (!v.is_object()) c.Fail(Expected("an object", v));
    // Under populate, keys the document does not mention stay. A key it does mention gets a newly
    // read value rather than having its old one filled in.
    if (!populate) t.clear();
    for (const auto& member : v.get_object()) {
      const Context::Scope scope(c, member.key());
      auto key = KeyFromText<typename T::key_type>(member.key(), c);
      auto mapped = Fresh::Make<typename T::mapped_type>();
      Zero(mapped);
      ReadElement(member.value(), mapped, c);
      // Different texts can give the same key, such as 1 and 01 for an integer; the later one
      // wins.
      t.insert_or_assign(std::move(key), std::move(mapped));
    }
  }
}

// The null setting is not consulted here: kIgnore spares a null member of a record, but a null
// element of a value type always fails.
template <class T>
void ReadElement(const Value& v, T& t, Context& c) {
  if (!v.is_null()) {
    Read(v, t, c, false);
  } else if constexpr (kValueKind<T>) {
    c.Fail("null is not a value of this element");
  } else {
    Zero(t);
    // A model that requires members has no empty form to stand for null (it would be written
    // as an object that never reads back): null fails as an empty object does.
    if constexpr (kKind<T> == Kind::kRecord) {
      if (RecordTable<T>::Get().HasRequired()) ReadRecord(Object(), t, c, false);
    }
  }
}

template <class T>
void Zero(T& t) {
  constexpr Kind kind = kKind<T>;
  if constexpr (kind == Kind::kToken) {
    t.emplace_null();
  } else if constexpr (kind == Kind::kOptional || kind == Kind::kPointer) {
    t.reset();
  } else if constexpr (kind == Kind::kRecord) {
    // Member initialisers in the model do not survive this: a nested record with int count = 5
    // reads as 0 when the document leaves count out. Pointers are only reset, so a record that
    // points to its own type does not recurse without end.
    for (const MemberEntry<T>& e : RecordTable<T>::Get().members) e.zero(t);
  } else if constexpr (kValueKind<T>) {
    t = T{};
  } else {
    t.clear();
  }
}

// True only for kinds that hold nothing. A codec's value never counts as none, even if its codec
// would write null.
template <class T>
bool IsNone(const T& t) {
  constexpr Kind kind = kKind<T>;
  if constexpr (kind == Kind::kToken) {
    return t.is_null();
  } else if constexpr (kind == Kind::kOptional || kind == Kind::kPointer) {
    return !t;
  } else {
    return false;
  }
}

// Decides what omitDefault leaves out: an int of 0 or an empty text goes, but an optional holding
// 0 stays, since it is set. A record, or a codec type that cannot be compared, is written every
// time.
template <class T>
bool IsDefault(const T& t) {
  constexpr Kind kind = kKind<T>;
  if constexpr (kind == Kind::kToken || kind == Kind::kOptional || kind == Kind::kPointer) {
    return IsNone(t);
  } else if constexpr (kValueKind<T>) {
    if constexpr (std::equality_comparable<T>) {
      return t == T{};
    } else {
      return false;
    }
  } else if constexpr (kind == Kind::kRecord) {
    return false;
  } else {
    return t.empty();
  }
}

}  // namespace json::detail
