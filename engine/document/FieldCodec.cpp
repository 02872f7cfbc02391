/*
 * Checks a value's JSON kind before converting it, and turns a misfit into a FieldError whose text
 * says what was wrong. Values that name something are resolved on the spot: objects through
 * ObjectAt, handlers through CallOf, which uses ObjectAt for its target, and sprites, clips and
 * mixers through their loaders. Places is the hash table ObjectAt asks first; its Reserve must
 * come before the first Add, while Find also copes with a table that was never reserved.
 */
#include "engine/document/FieldCodec.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/document/Documents.h"

namespace engine {
namespace {

// Both bounds are inclusive. The result refers into v, so v must outlive it, and since each item
// is known to be a number, At can read without checks of its own.
const boost::json::array& Numbers(const boost::json::value& v, size_t least, size_t most,
                                  const char* what) {
  const boost::json::array* a = v.if_array();
  if (!a || a->size() < least || a->size() > most) BindContext::Expected(what, v);
  for (auto& n : *a) {
    if (!n.is_number()) BindContext::Expected(what, v);
  }
  return *a;
}

// A number Numbers checked, read by its kind: to_number's error handling costs more than the
// reading, and it gives the same double.
float At(const boost::json::array& a, size_t i) {
  const boost::json::value& n = a[i];
  if (n.is_double()) return static_cast<float>(n.get_double());
  if (n.is_int64()) return static_cast<float>(static_cast<double>(n.get_int64()));
  // Unsigned is the one number kind left here, which holds only because Numbers has checked the
  // item.
  return static_cast<float>(static_cast<double>(n.get_uint64()));
}

}  // namespace

std::string BindContext::KindOf(const boost::json::value& v) {
  switch (v.kind()) {
    case boost::json::kind::null:
      return "null";
    case boost::json::kind::bool_:
      return "true or false";
    case boost::json::kind::string:
      return "a text";
    case boost::json::kind::array:
      return "a list";
    case boost::json::kind::object:
      return "an object";
    // Signed, unsigned and floating numbers are three kinds in the JSON library but one to the
    // reader of a message.
    default:
      return "a number";
  }
}

void BindContext::Expected(const char* what, const boost::json::value& v) {
  throw FieldError(std::string("expected ") + what + ", found " + KindOf(v));
}

// The view points into v's own text: copy it if it must outlast the document.
std::string_view BindContext::Text(const boost::json::value& v) {
  if (!v.is_string()) Expected("a text", v);
  return v.get_string();
}

void BindContext::Places::Reserve(size_t count) {
  // The size stays a power of two so that SlotOf can wrap with a mask: 20 paths need at least 40
  // slots and get 64. The table never grows later, so count must cover all paths to be added; a
  // free slot is what ends a probe.
  size_t size = 16;
  while (size < 2 * count) size *= 2;  // at most half full: probes stay short
  slots_.assign(size, Slot{});
}

// Linear probing: with 16 slots, hash 35 starts at slot 3 and moves on, past 15 back to 0, until
// it meets the path or a free slot. Comparing hashes first spares most text comparisons.
size_t BindContext::Places::SlotOf(size_t hash, std::string_view path) const {
  const size_t mask = slots_.size() - 1;
  size_t at = hash & mask;
  while (!slots_[at].path.empty() && (slots_[at].hash != hash || slots_[at].path != path)) {
    at = (at + 1) & mask;
  }
  return at;
}

bool BindContext::Places::Add(std::string_view path, size_t place) {
  const size_t hash = std::hash<std::string_view>{}(path);
  Slot& slot = slots_[SlotOf(hash, path)];
  if (!slot.path.empty()) return false;
  // Only the view is stored, so the text behind path must live as long as the table.
  slot = Slot{hash, path, place};
  return true;
}

const size_t* BindContext::Places::Find(std::string_view path) const {
  // An unreserved table has no slot to probe, and an empty path would match the mark of a free
  // slot.
  if (slots_.empty() || path.empty()) return nullptr;
  const Slot& slot = slots_[SlotOf(std::hash<std::string_view>{}(path), path)];
  return slot.path.empty() ? nullptr : &slot.place;
}

SceneObject& BindContext::ObjectAt(std::string_view path) const {
  if (places_) {
    if (const size_t* place = places_->Find(path)) return *(*objects_)[*place];
  }
  // Without a slash, top is the whole path and the root itself is the answer. For
  // "Menu/Panel/Button" the root "Menu" is asked for "Panel/Button"; if it has none, the next root
  // of the same name is tried.
  size_t slash = path.find('/');
  std::string_view top = path.substr(0, slash);
  for (SceneObject* root : roots_) {
    if (root->Name() != top) continue;
    if (slash == std::string_view::npos) return *root;
    if (SceneObject* found = root->Find(path.substr(slash + 1))) return *found;
  }
  throw FieldError("no object at \"" + std::string(path) + "\"");
}

// Everything is resolved now, so a wrong target, type or operation fails while the document is
// read and not when the handler fires.
BoundCall BindContext::CallOf(const boost::json::value& v) const {
  const boost::json::object* o = v.if_object();
  if (!o) Expected("an object with a target, a type and a call", v);
  auto member = [&](const char* key) -> std::string_view {
    auto* item = o->if_contains(key);
    if (!item) throw FieldError(std::string("the handler has no \"") + key + "\"");
    return Text(*item);
  };
  std::string_view path = member("target"), typeName = member("type"), call = member("call");
  SceneObject& target = ObjectAt(path);
  const ComponentRegistry::Type* type = ComponentRegistry::Global().Find(typeName);
  if (!type) throw FieldError("unknown component type \"" + std::string(typeName) + "\"");
  Component* component = type->find(target);
  if (!component) {
    throw FieldError("no " + type->name + " on the object at \"" + std::string(path) + "\"");
  }
  std::string name = type->name;  // grown once, not made of temporaries
  name.append(1, '.').append(call);
  // The mere presence of "argument" chooses the table: a name registered only without a number is
  // not found here, nor the reverse below.
  if (const boost::json::value* argument = o->if_contains("argument")) {
    auto op = type->intOperations.find(call);
    if (op == type->intOperations.end()) {
      throw FieldError(type->name + " has no operation \"" + std::string(call) +
                       "\" that takes a number");
    }
    int value = 0;
    FieldCodec<int>::Read(*argument, value, *this);
    // The operation and the number are copied into the closure, which therefore needs neither the
    // registry entry nor the JSON value afterwards.
    return BoundCall{Ref<Component>(component), std::move(name),
                     [f = op->second, value](Component& c) { f(c, value); }};
  }
  auto op = type->operations.find(call);
  if (op == type->operations.end()) {
    throw FieldError(type->name + " has no operation \"" + std::string(call) + "\"");
  }
  return BoundCall{Ref<Component>(component), std::move(name), op->second};
}

void BindContext::CheckTemplate(const std::string& path) const {
  if (!Documents::Current().TemplateExists(path)) {
    throw FieldError("no template at \"Templates/" + path + "\"");
  }
}

void FieldCodec<Vec2>::Read(const boost::json::value& v, Vec2& out, const BindContext&) {
  auto& a = Numbers(v, 2, 2, "[x, y]");
  out = {At(a, 0), At(a, 1)};
}

void FieldCodec<Vec3>::Read(const boost::json::value& v, Vec3& out, const BindContext&) {
  auto& a = Numbers(v, 2, 3, "[x, y, z]");
  // The third number may be left out: [3, 4] gives (3, 4, 0).
  out = {At(a, 0), At(a, 1), a.size() > 2 ? At(a, 2) : 0.0f};
}

void FieldCodec<Color>::Read(const boost::json::value& v, Color& out, const BindContext&) {
  if (v.is_string()) {
    auto c = Color::Parse(v.get_string());
    if (!c) throw FieldError("\"" + std::string(v.get_string()) + "\" is no #RRGGBB(AA) colour");
    out = *c;
    return;
  }
  auto& a = Numbers(v, 3, 4, "a colour (\"#RRGGBB(AA)\" or [r, g, b(, a)])");
  // Three numbers give an opaque colour, alpha 1.
  out = {At(a, 0), At(a, 1), At(a, 2), a.size() > 3 ? At(a, 3) : 1.0f};
}

void FieldCodec<ColorGradient>::Read(const boost::json::value& v, ColorGradient& out,
                                     const BindContext& ctx) {
  if (!v.is_array()) BindContext::Expected("a list of [time, colour] keys", v);
  // Keys are gathered aside, so a bad one throws before the gradient in out is touched.
  std::vector<ColorKey> keys;
  for (auto& item : v.get_array()) {
    auto* pair = item.if_array();
    if (!pair || pair->size() != 2 || !(*pair)[0].is_number()) {
      BindContext::Expected("a [time, colour] key", item);
    }
    ColorKey key{static_cast<float>((*pair)[0].to_number<double>()), {}};
    FieldCodec<Color>::Read((*pair)[1], key.color, ctx);
    keys.push_back(key);
  }
  out.SetKeys(std::move(keys));
}

void FieldCodec<Sprite>::Read(const boost::json::value& v, Sprite& out, const BindContext&) {
  out = v.is_null() ? Sprite() : Sprite::Load(BindContext::Text(v));
}

void FieldCodec<AudioClip>::Read(const boost::json::value& v, AudioClip& out, const BindContext&) {
  out = v.is_null() ? AudioClip() : AudioClip::Load(BindContext::Text(v));
}

void FieldCodec<AudioMixer*>::Read(const boost::json::value& v, AudioMixer*& out,
                                   const BindContext&) {
  if (v.is_null()) {
    out = nullptr;
    return;
  }
  std::string_view path = BindContext::Text(v);
  out = AudioSystem::Current().LoadMixer(path);
  if (!out) throw FieldError("no audio mixer at \"Audio/" + std::string(path) + "\"");
}

void FieldCodec<AudioMixerGroup*>::Read(const boost::json::value& v, AudioMixerGroup*& out,
                                        const BindContext& ctx) {
  if (v.is_null()) {
    out = nullptr;
    return;
  }
  std::string_view text = BindContext::Text(v);
  // The first colon splits: "Mixers/Main:Music" gives the mixer "Mixers/Main" and the group
  // "Music", and any later colon belongs to the group's name.
  size_t colon = text.find(':');
  if (colon == std::string_view::npos) throw FieldError("expected \"mixer:group\"");
  AudioMixer* mixer = nullptr;
  // Wrapped as a JSON text, the path is never null to the mixer's codec, so it either throws or
  // sets mixer, which makes the next line's use of it valid.
  FieldCodec<AudioMixer*>::Read(boost::json::value(text.substr(0, colon)), mixer, ctx);
  out = mixer->FindGroup(text.substr(colon + 1));
  if (!out) {
    throw FieldError("the mixer " + mixer->Name() + " has no group \"" +
                     std::string(text.substr(colon + 1)) + "\"");
  }
}

}  // namespace engine
