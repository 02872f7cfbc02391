#include "engine/document/Documents.h"

#include <boost/json.hpp>
#include <optional>
#include <set>

#include "async/WorkerPool.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/FileSystem.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/document/DocumentError.h"
#include "engine/document/FieldCodec.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

namespace json = boost::json;

// The text's line and column at byte `offset`, from 1.
std::string Where(std::string_view text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The document lives in an arena of its own, which it keeps alive (as does any copy of a part of
// it): parsing makes no allocation per value, and the whole is freed at once.
json::value ParseText(const std::string& name, std::string_view text) {
  json::parse_options options;
  options.allow_comments = true;
  options.allow_trailing_commas = true;
  json::stream_parser parser({}, options);
  parser.reset(json::make_shared_resource<json::monotonic_resource>(2 * text.size() + 1024));
  boost::system::error_code ec;
  size_t used = parser.write(text.data(), text.size(), ec);
  if (!ec) parser.finish(ec);
  if (ec) throw DocumentError(name + ": " + Where(text, used) + ": " + ec.message());
  return parser.release();
}

template <class T>
void ReadValue(const json::value& v, T& out) {
  FieldCodec<T>::Read(v, out, BindContext({}));
}

// Runs `f`; `at` makes the place for the message, only when `f` fails.
template <class At, class F>
void Guarded(const std::string& document, const At& at, F&& f) {
  try {
    f();
  } catch (const DocumentError&) {
    throw;
  } catch (const std::exception& e) {
    throw DocumentError(document + ": " + at() + ": " + e.what());
  }
}

}  // namespace

// What building a copy of a document needs, read from its JSON once: every object's name, flags
// and shape, its components' types and the binders of their fields in document order. A fault
// found while reading is kept and raised by each copy before anything is built; what only a copy
// can tell (a factory that fails, a UI object given a position, a value a binder refuses) is
// raised while the copy is built, as before.
struct Documents::Prepared {
  struct Field {
    const ComponentRegistry::FieldBinder* bind;  // none for "enabled" or a fault
    const json::value* value;
    std::string_view key;
    bool enabled;
    std::string fault;  // raised when this field is reached
  };
  struct Component {
    const ComponentRegistry::Type* type;
    std::vector<Field> fields;
  };
  struct Object {
    std::string name;
    std::string place;  // the path in the document, for messages
    bool active = true;
    bool hasRect = false;
    bool hasPosition = false;
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 size{100, 100}, rectPosition;
    Vec3 position;
    std::string positionFault;  // a position that cannot be read, raised when it is taken
    std::optional<Vec3> scale;
    float degrees = 0;
    std::vector<Component> components;
    std::vector<Object> children;
  };

  std::shared_ptr<const json::value> doc;  // the prepared fields' values point into it
  std::vector<Object> tops;
  size_t objectCount = 0;
  size_t componentCount = 0;
  std::string fault;  // the document's reading fault
};

namespace {

// Reads a document into its prepared form, stopping at the first fault.
class Preparer {
 public:
  Preparer(std::string document, Documents::Prepared& out)
      : document_(std::move(document)), out_(out) {}

  void Prepare(const json::array& objects) {
    out_.tops.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
      Object(objects[i], out_.tops.emplace_back(), "", i);
    }
    for (const Pending& p : pending_) Fields(*p.component, *p.entry, *p.where);
  }

 private:
  using Prepared = Documents::Prepared;

  // The entry is the `index`th of its list; `parentPath` is the parent's path in the document
  // ("" for a top object). Until its name is known, messages name the entry by its place.
  void Object(const json::value& entry, Prepared::Object& out, const std::string& parentPath,
              size_t index) {
    auto slot = [&] {
      std::string place = parentPath.empty() ? "objects[" : parentPath + "/children[";
      return place.append(std::to_string(index)).append("]");
    };
    const json::object* o = entry.if_object();
    if (!o) Fail(slot(), "an object entry must be a JSON object");
    static const std::set<std::string_view> kKeys = {"name",  "active",   "rect",       "position",
                                                     "scale", "rotation", "components", "children"};
    for (auto& [key, value] : *o) {
      if (!kKeys.contains(key)) Fail(slot(), "unknown key \"" + std::string(key) + "\"");
    }
    if (const json::value* v = o->if_contains("name"); v && v->is_string()) {
      out.name = v->get_string();
    } else {
      Read(o, "name", out.name, slot());
    }
    if (out.name.empty()) Fail(slot(), "an object needs a name");
    ++out_.objectCount;
    out.place = parentPath.empty() ? out.name : parentPath + "/" + out.name;
    const std::string& here = out.place;
    Read(o, "active", out.active, here);
    Place(*o, out);
    if (auto* list = o->if_contains("components")) {
      if (!list->is_array()) Fail(here, "\"components\" must be a list");
      out.components.reserve(list->get_array().size());
      for (auto& c : list->get_array()) Component(c, out.components.emplace_back(), here);
    }
    if (auto* list = o->if_contains("children")) {
      if (!list->is_array()) Fail(here, "\"children\" must be a list");
      const json::array& children = list->get_array();
      out.children.reserve(children.size());
      for (size_t i = 0; i < children.size(); ++i) {
        Object(children[i], out.children.emplace_back(), here, i);
      }
    }
  }

  void Place(const json::object& o, Prepared::Object& out) {
    const std::string& where = out.place;
    out.hasRect = o.contains("rect");
    out.hasPosition = o.contains("position");
    if (out.hasRect && out.hasPosition) {
      Fail(where, "a UI object gives its position in its rect");
    }
    if (auto* r = o.if_contains("rect")) {
      if (!r->is_object()) Fail(where, "\"rect\" must be an object");
      static const std::set<std::string_view> kKeys = {"anchor", "anchorMin", "anchorMax",
                                                       "pivot",  "position",  "size"};
      for (auto& [key, value] : r->get_object()) {
        if (!kKeys.contains(key)) Fail(where, "unknown rect key \"" + std::string(key) + "\"");
      }
      const json::object* ro = &r->get_object();
      Vec2 anchor{0.5f, 0.5f};
      Read(ro, "anchor", anchor, where, "rect");
      out.anchorMin = out.anchorMax = anchor;
      Read(ro, "anchorMin", out.anchorMin, where, "rect");
      Read(ro, "anchorMax", out.anchorMax, where, "rect");
      Read(ro, "pivot", out.pivot, where, "rect");
      Read(ro, "position", out.rectPosition, where, "rect");
      Read(ro, "size", out.size, where, "rect");
    } else if (out.hasPosition) {
      // Whether the object is a UI one is known only under its parent in a copy.
      try {
        Read(&o, "position", out.position, where);
      } catch (const DocumentError& e) {
        out.positionFault = e.what();
      }
    }
    if (auto* s = o.if_contains("scale")) {
      Vec3 scale = Vec3::One();
      if (s->is_number()) {
        float k = static_cast<float>(s->to_number<double>());
        scale = {k, k, k};
      } else {
        Read(&o, "scale", scale, where);
        if (s->is_array() && s->get_array().size() == 2) scale.z = 1;
      }
      out.scale = scale;
    }
    Read(&o, "rotation", out.degrees, where);
  }

  void Component(const json::value& entry, Prepared::Component& out, const std::string& where) {
    const json::object* o = entry.if_object();
    if (!o) Fail(where, "a component entry must be a JSON object");
    std::string typeName;
    if (const json::value* v = o->if_contains("type"); v && v->is_string()) {
      typeName = v->get_string();
    } else {
      Read(o, "type", typeName, where);
    }
    out.type = ComponentRegistry::Global().Find(typeName);
    if (!out.type) Fail(where, "unknown component type \"" + typeName + "\"");
    if (!out.type->add) Fail(where, "the component type \"" + typeName + "\" cannot be added");
    ++out_.componentCount;
    pending_.push_back(Pending{&out, o, &where});
  }

  // The fields' faults are raised where a copy sets them, after every object is built.
  void Fields(Prepared::Component& out, const json::object& entry, const std::string& where) {
    out.fields.reserve(entry.size());
    for (auto& item : entry) {
      const json::string_view key = item.key();
      if (key == "type") continue;
      Prepared::Field& field = out.fields.emplace_back(Prepared::Field{
          nullptr, &item.value(), std::string_view(key.data(), key.size()), true, {}});
      auto at = [&] { return where + ": " + out.type->name + "." + std::string(key); };
      if (key == "enabled") {
        try {
          Guarded(document_, at, [&] { ReadValue(item.value(), field.enabled); });
        } catch (const DocumentError& e) {
          field.fault = e.what();
        }
        continue;
      }
      auto binder = out.type->fields.find(key);
      if (binder == out.type->fields.end()) {
        field.fault = document_ + ": " + at() + ": no such field";
      } else {
        field.bind = &binder->second;
      }
    }
  }

  struct Pending {
    Prepared::Component* component;
    const json::object* entry;
    const std::string* where;
  };

  [[noreturn]] void Fail(const std::string& where, const std::string& why) const {
    throw DocumentError(document_ + ": " + where + ": " + why);
  }

  // `in` names a part of the entry at `where` ("rect"), or is empty.
  template <class T>
  void Read(const json::object* o, const char* key, T& out, const std::string& where,
            std::string_view in = {}) const {
    if (auto* v = o->if_contains(key)) {
      auto at = [&] {
        std::string place = where;
        if (!in.empty()) place.append(": ").append(in);
        return place.append(": \"").append(key).append("\"");
      };
      Guarded(document_, at, [&] { ReadValue(*v, out); });
    }
  }

  std::string document_;
  Prepared& out_;
  // Stays put while the document is read: every list is reserved before it is filled.
  std::vector<Pending> pending_;
};

// Builds one copy of a prepared document: objects first, then the fields of their components.
class Builder {
 public:
  Builder(const std::string& document, const Documents::Prepared& prepared) : document_(document) {
    made_.reserve(prepared.componentCount);
  }

  // A top object, under `parent` (none for a root).
  SceneObject& Build(const Documents::Prepared::Object& entry, SceneObject* parent) {
    const RectTransform* rect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    return Build(entry, parent, true, rect ? rect->LocalRect() : Rect{});
  }

  // Sets every component's fields, once all objects exist.
  void Bind(const std::vector<SceneObject*>& roots) {
    BindContext context(roots);
    for (const Made& m : made_) {
      for (const auto& field : m.prepared->fields) {
        // Messages only: made when something fails.
        auto at = [&] {
          return *m.where + ": " + m.prepared->type->name + "." + std::string(field.key);
        };
        if (field.key == "enabled") {
          Behaviour* behaviour = m.component->AsBehaviour();
          if (!behaviour) throw DocumentError(document_ + ": " + at() + ": not a behaviour");
          if (!field.fault.empty()) throw DocumentError(field.fault);
          behaviour->SetEnabled(field.enabled);
          continue;
        }
        if (!field.bind) throw DocumentError(field.fault);
        Guarded(document_, at, [&] { (*field.bind)(*m.component, *field.value, context); });
      }
    }
  }

  // Hides and destroys what was built.
  void Discard() {
    for (SceneObject* top : tops_) detail::Discard(*top);
  }

 private:
  struct Made {
    Component* component;
    const Documents::Prepared::Component* prepared;
    const std::string* where;
  };

  // `parentRect` is the parent's rectangle as ParentRect gives it, computed on the way down.
  SceneObject& Build(const Documents::Prepared::Object& entry, SceneObject* parent, bool top,
                     Rect parentRect) {
    SceneObject& object = SceneObject::Create(entry.name, parent);
    if (top) tops_.push_back(&object);
    // One more component for the rectangle that placing a UI object may add.
    object.Reserve(entry.children.size(), entry.components.size() + 1);
    object.SetActive(entry.active);
    Place(object, entry, parentRect);
    for (const auto& c : entry.components) {
      Component* component = nullptr;
      Guarded(
          document_, [&] { return entry.place + ": " + c.type->name; },
          [&] { component = &c.type->add(object); });
      made_.push_back(Made{component, &c, &entry.place});
    }
    if (!entry.children.empty()) {
      const RectTransform* rect = object.GetComponent<RectTransform>();
      const Rect own = rect ? rect->LocalRectIn(parentRect) : Rect{};
      for (const auto& child : entry.children) Build(child, &object, false, own);
    }
    return object;
  }

  void Place(SceneObject& object, const Documents::Prepared::Object& entry, Rect parentRect) const {
    Transform& t = object.GetTransform();
    bool isUi =
        entry.hasRect || (object.Parent() && object.Parent()->GetComponent<RectTransform>());
    if (isUi) {
      if (entry.hasPosition) {
        throw DocumentError(document_ + ": " + entry.place +
                            ": a UI object gives its position in its rect");
      }
      RectTransform::Of(object).SetShapeIn(parentRect, entry.anchorMin, entry.anchorMax,
                                           entry.pivot, entry.size, entry.rectPosition);
    } else {
      if (!entry.positionFault.empty()) throw DocumentError(entry.positionFault);
      t.SetLocalPosition(entry.position);
    }
    if (entry.scale) t.SetLocalScale(*entry.scale);
    t.SetLocalEulerAngles({0, 0, entry.degrees});
  }

  const std::string& document_;
  std::vector<SceneObject*> tops_;
  std::vector<Made> made_;
};

}  // namespace

namespace detail {

SceneObject& InstantiateTemplate(const std::string& path, SceneObject* parent,
                                 bool keepWorldPosition) {
  Documents& documents = Documents::Current();
  std::string resource = "Templates/" + documents.Resolve(path);
  if (documents.Prepare(resource).tops.size() != 1) {
    throw DocumentError(resource + ": a template has exactly one top object");
  }
  return *documents.Instantiate(resource, parent, keepWorldPosition).front();
}

void Discard(SceneObject& object) {
  object.SetActive(false);
  engine::Destroy(object);
}

}  // namespace detail

Documents& Documents::Current() { return Engine::Current().Extension<Documents>(); }

namespace {

// Reads and parses a document; any thread (the resources and the files may be read from any).
std::shared_ptr<const json::value> ReadDocument(const Resources& resources, FileSystem& files,
                                                const std::string& resourcePath) {
  std::string file = resources.Locate(resourcePath, {".json"});
  if (file.empty()) throw DocumentError(resourcePath + ": no such document");
  std::unique_ptr<FileBytes> text;
  try {
    text = files.ReadBytes(file);
  } catch (const std::exception& e) {
    throw DocumentError(resourcePath + ": " + e.what());
  }
  json::value doc = ParseText(resourcePath, text->View());
  auto* top = doc.if_object();
  if (!top || !top->contains("objects") || !top->at("objects").is_array()) {
    throw DocumentError(resourcePath + ": a document is an object with a list \"objects\"");
  }
  return std::make_shared<const json::value>(std::move(doc));
}

}  // namespace

Documents::~Documents() {
  // The workers read through the engine's files, which outlive this.
  for (auto& [path, task] : ahead_) task.Wait();
}

void Documents::ReadAhead(const std::string& resourcePath) {
  if (cache_.contains(resourcePath) || ahead_.contains(resourcePath)) return;
  ahead_.emplace(resourcePath, async::RunOn(async::WorkerPool::Loading(),
                                            [&resources = engine_.GetResources(),
                                             &files = engine_.Files(), resourcePath] {
                                              return ReadDocument(resources, files, resourcePath);
                                            }));
}

std::shared_ptr<const json::value> Documents::Load(const std::string& resourcePath) {
  if (auto it = cache_.find(resourcePath); it != cache_.end()) return it->second;
  Parsed parsed;
  if (auto it = ahead_.find(resourcePath); it != ahead_.end()) {
    const async::Task<Parsed> task = it->second;
    ahead_.erase(it);
    parsed = task.Get();
  } else {
    parsed = ReadDocument(engine_.GetResources(), engine_.Files(), resourcePath);
  }
  cache_.emplace(resourcePath, parsed);
  return parsed;
}

std::string Documents::Resolve(std::string_view templatePath) {
  if (!aliases_) {
    aliases_.emplace();
    std::string text = engine_.GetResources().LoadText("Templates/Aliases");
    if (!text.empty()) {
      try {
        json::value table = ParseText("Templates/Aliases", text);
        if (!table.is_object()) throw DocumentError("Templates/Aliases: not an object of paths");
        for (auto& [from, to] : table.get_object()) {
          if (!to.is_string())
            throw DocumentError("Templates/Aliases: " + std::string(from) + ": not a path");
          aliases_->emplace(std::string(from), std::string(to.get_string()));
        }
      } catch (const DocumentError& e) {
        Log::Error(e.what());
      }
    }
  }
  auto it = aliases_->find(templatePath);
  return it == aliases_->end() ? std::string(templatePath) : it->second;
}

bool Documents::TemplateExists(std::string_view templatePath) {
  return !engine_.GetResources().Locate("Templates/" + Resolve(templatePath), {".json"}).empty();
}

const Documents::Prepared& Documents::Prepare(const std::string& resourcePath) {
  if (auto it = prepared_.find(resourcePath); it != prepared_.end()) return *it->second;
  auto prepared = std::make_shared<Prepared>();
  prepared->doc = Load(resourcePath);
  try {
    Preparer(resourcePath, *prepared).Prepare(prepared->doc->at("objects").as_array());
  } catch (const DocumentError& e) {
    prepared->fault = e.what();
  }
  return *prepared_.emplace(resourcePath, std::move(prepared)).first->second;
}

std::vector<SceneObject*> Documents::Instantiate(const std::string& resourcePath,
                                                 SceneObject* parent, bool keepWorldPosition) {
  const Prepared& prepared = Prepare(resourcePath);
  if (!prepared.fault.empty()) throw DocumentError(prepared.fault);
  // Every object, its components and the rectangle that placing it may add.
  detail::LifeBatch lives(2 * prepared.objectCount + prepared.componentCount);
  Builder builder(resourcePath, prepared);
  std::vector<SceneObject*> tops;
  tops.reserve(prepared.tops.size());
  Engine::BuildScope scope;
  try {
    for (const Prepared::Object& entry : prepared.tops) {
      tops.push_back(&builder.Build(entry, keepWorldPosition ? nullptr : parent));
    }
    builder.Bind(tops);
    if (keepWorldPosition && parent) {
      for (SceneObject* top : tops) top->SetParent(parent, true);
    }
  } catch (...) {
    builder.Discard();
    throw;
  }
  return tops;
}

void Documents::RegisterScene(SceneManager& scenes, std::string name) {
  scenes.Register(name,
                  [name] { Documents::Current().Instantiate("Scenes/" + name, nullptr, false); });
}

}  // namespace engine
