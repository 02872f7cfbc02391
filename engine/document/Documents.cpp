#include "engine/document/Documents.h"

#include <boost/json.hpp>
#include <deque>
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

// Builds one copy of a document: objects first, then the fields of their components.
class Builder {
 public:
  explicit Builder(std::string document) : document_(std::move(document)) {}

  // The entry is the `index`th of its list; `parentPath` is the parent's path in the document
  // ("" for a top object). Until its name is known, messages name the entry by its place.
  SceneObject& Build(const json::value& entry, SceneObject* parent, const std::string& parentPath,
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
    std::string name;
    if (const json::value* v = o->if_contains("name"); v && v->is_string()) {
      name = v->get_string();
    } else {
      Read(o, "name", name, slot());
    }
    if (name.empty()) Fail(slot(), "an object needs a name");
    // Kept for the messages of the object's components until the document is built.
    const std::string& here =
        places_.emplace_back(parentPath.empty() ? name : parentPath + "/" + name);
    SceneObject& object = SceneObject::Create(name, parent);
    if (parentPath.empty()) tops_.push_back(&object);
    bool active = true;
    Read(o, "active", active, here);
    object.SetActive(active);
    Place(object, *o, here);
    if (auto* list = o->if_contains("components")) {
      if (!list->is_array()) Fail(here, "\"components\" must be a list");
      for (auto& c : list->get_array()) AddComponent(object, c, here);
    }
    if (auto* list = o->if_contains("children")) {
      if (!list->is_array()) Fail(here, "\"children\" must be a list");
      for (size_t i = 0; i < list->get_array().size(); ++i) {
        Build(list->get_array()[i], &object, here, i);
      }
    }
    return object;
  }

  // Sets every component's fields, once all objects exist.
  void Bind(const std::vector<SceneObject*>& roots) {
    BindContext context(roots);
    for (auto& p : pending_) {
      for (auto& entry : *p.entry) {
        const json::string_view key = entry.key();
        const json::value& value = entry.value();
        if (key == "type") continue;
        // Messages only: made when something fails.
        auto at = [&] { return *p.where + ": " + p.type->name + "." + std::string(key); };
        if (key == "enabled") {
          auto* behaviour = dynamic_cast<Behaviour*>(p.component);
          if (!behaviour) throw DocumentError(document_ + ": " + at() + ": not a behaviour");
          bool enabled = true;
          Guarded(at, [&] { ReadValue(value, enabled); });
          behaviour->SetEnabled(enabled);
          continue;
        }
        auto field = p.type->fields.find(key);
        if (field == p.type->fields.end()) {
          throw DocumentError(document_ + ": " + at() + ": no such field");
        }
        Guarded(at, [&] { field->second(*p.component, value, context); });
      }
    }
  }

  // Hides and destroys what was built.
  void Discard() {
    for (SceneObject* top : tops_) detail::Discard(*top);
  }

 private:
  struct Pending {
    Component* component;
    const ComponentRegistry::Type* type;
    const json::object* entry;
    const std::string* where;
  };

  [[noreturn]] void Fail(const std::string& where, const std::string& why) const {
    throw DocumentError(document_ + ": " + where + ": " + why);
  }

  // `at` makes the place for the message, only when `f` fails.
  template <class At, class F>
  void Guarded(const At& at, F&& f) const {
    try {
      f();
    } catch (const DocumentError&) {
      throw;
    } catch (const std::exception& e) {
      throw DocumentError(document_ + ": " + at() + ": " + e.what());
    }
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
      Guarded(at, [&] { ReadValue(*v, out); });
    }
  }

  void Place(SceneObject& object, const json::object& o, const std::string& where) {
    Transform& t = object.GetTransform();
    bool isUi =
        o.contains("rect") || (object.Parent() && object.Parent()->GetComponent<RectTransform>());
    if (isUi) {
      if (o.contains("position")) Fail(where, "a UI object gives its position in its rect");
      RectTransform& rect = RectTransform::Of(object);
      Vec2 anchor{0.5f, 0.5f}, anchorMin = anchor, anchorMax = anchor, pivot{0.5f, 0.5f};
      Vec2 position, size{100, 100};
      if (auto* r = o.if_contains("rect")) {
        if (!r->is_object()) Fail(where, "\"rect\" must be an object");
        static const std::set<std::string_view> kKeys = {"anchor", "anchorMin", "anchorMax",
                                                         "pivot",  "position",  "size"};
        for (auto& [key, value] : r->get_object()) {
          if (!kKeys.contains(key)) Fail(where, "unknown rect key \"" + std::string(key) + "\"");
        }
        const json::object* ro = &r->get_object();
        Read(ro, "anchor", anchor, where, "rect");
        anchorMin = anchorMax = anchor;
        Read(ro, "anchorMin", anchorMin, where, "rect");
        Read(ro, "anchorMax", anchorMax, where, "rect");
        Read(ro, "pivot", pivot, where, "rect");
        Read(ro, "position", position, where, "rect");
        Read(ro, "size", size, where, "rect");
      }
      rect.SetShape(anchorMin, anchorMax, pivot, size, position);
    } else {
      Vec3 position;
      Read(&o, "position", position, where);
      t.SetLocalPosition(position);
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
      t.SetLocalScale(scale);
    }
    float degrees = 0;
    Read(&o, "rotation", degrees, where);
    t.SetLocalEulerAngles({0, 0, degrees});
  }

  void AddComponent(SceneObject& object, const json::value& entry, const std::string& where) {
    const json::object* o = entry.if_object();
    if (!o) Fail(where, "a component entry must be a JSON object");
    std::string typeName;
    if (const json::value* v = o->if_contains("type"); v && v->is_string()) {
      typeName = v->get_string();
    } else {
      Read(o, "type", typeName, where);
    }
    const ComponentRegistry::Type* type = ComponentRegistry::Global().Find(typeName);
    if (!type) Fail(where, "unknown component type \"" + typeName + "\"");
    if (!type->add) Fail(where, "the component type \"" + typeName + "\" cannot be added");
    Component* component = nullptr;
    Guarded([&] { return where + ": " + typeName; }, [&] { component = &type->add(object); });
    pending_.push_back(Pending{component, type, o, &where});
  }

  std::string document_;
  std::vector<SceneObject*> tops_;
  std::deque<std::string> places_;  // stays put as it grows: the pending entries point into it
  std::vector<Pending> pending_;
};

}  // namespace

namespace detail {

SceneObject& InstantiateTemplate(const std::string& path, SceneObject* parent,
                                 bool keepWorldPosition) {
  Documents& documents = Documents::Current();
  std::string resource = "Templates/" + documents.Resolve(path);
  auto doc = documents.Load(resource);
  if (doc->at("objects").as_array().size() != 1) {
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

std::vector<SceneObject*> Documents::Instantiate(const std::string& resourcePath,
                                                 SceneObject* parent, bool keepWorldPosition) {
  auto doc = Load(resourcePath);
  const json::array& objects = doc->at("objects").as_array();
  Builder builder(resourcePath);
  std::vector<SceneObject*> tops;
  Engine::BuildScope scope;
  try {
    for (size_t i = 0; i < objects.size(); ++i) {
      SceneObject& top = builder.Build(objects[i], keepWorldPosition ? nullptr : parent, "", i);
      tops.push_back(&top);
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
