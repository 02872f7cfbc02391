#include "engine/document/Documents.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <boost/json.hpp>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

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
class MappedArena;
}
}  // namespace engine

// Like the monotonic resource it serves from, it frees nothing before the end, so the values it
// holds need no destruction one by one.
template <>
struct boost::json::is_deallocate_trivial<engine::MappedArena> : std::true_type {};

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

// An anonymous mapping whose pages may be put in ahead of their first write; unmapped when its
// last holder lets go. Any thread; several may put pages in at once.
class Pages {
 public:
  // None when the mapping fails; with `present`, the pages are put in at once.
  static std::shared_ptr<Pages> Map(size_t size, bool present) {
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | (present ? MAP_POPULATE : 0), -1, 0);
    if (block == MAP_FAILED) return nullptr;
    return std::shared_ptr<Pages>(new Pages(static_cast<unsigned char*>(block), size));
  }
  ~Pages() { ::munmap(block_, size_); }
  Pages(const Pages&) = delete;
  Pages& operator=(const Pages&) = delete;

  unsigned char* Block() const { return block_; }
  size_t Size() const { return size_; }

  // Puts the pages in, a piece at a time from the front, where the parser writes first, until
  // none is left. Their contents stay as they are.
  void PutIn() {
    for (size_t at; (at = next_.fetch_add(kPiece)) < size_;) {
      if (::madvise(block_ + at, std::min(kPiece, size_ - at), MADV_POPULATE_WRITE) != 0) {
        return;  // an older kernel: the parser faults them in itself
      }
    }
  }

 private:
  static constexpr size_t kPiece = 64 * 1024;

  Pages(unsigned char* block, size_t size) : block_(block), size_(size) {}

  unsigned char* block_;
  size_t size_;
  std::atomic<size_t> next_{0};  // the start of the next piece whose pages no one puts in
};

// An arena whose first block has its pages put in ahead of the parser: faulting them in one by one
// as the parser first writes them costs a sixth of the parse or more.
class MappedArena : public json::memory_resource {
 public:
  explicit MappedArena(std::shared_ptr<Pages> pages)
      : pages_(std::move(pages)), arena_(pages_->Block(), pages_->Size()) {}
  ~MappedArena() override {
    arena_.release();  // it keeps no pointer into the block after this
  }
  MappedArena(const MappedArena&) = delete;
  MappedArena& operator=(const MappedArena&) = delete;

 private:
  void* do_allocate(size_t bytes, size_t align) override { return arena_.allocate(bytes, align); }
  void do_deallocate(void*, size_t, size_t) override {}
  bool do_is_equal(const json::memory_resource& other) const noexcept override {
    return this == &other;
  }

  std::shared_ptr<Pages> pages_;
  json::monotonic_resource arena_;
};

// From this size on, the loading workers put the pages in while the parse begins; a smaller
// block is mapped with them in, which takes less than waking a worker.
constexpr size_t kArenaShared = 256 * 1024;
constexpr int kPageHelpers = 2;

json::storage_ptr ArenaOf(size_t size) {
  const bool shared = size >= kArenaShared;
  std::shared_ptr<Pages> pages = Pages::Map(size, !shared);
  if (!pages) return json::make_shared_resource<json::monotonic_resource>(size);
  if (shared) {
    // Each helper keeps the pages mapped until it is done with them.
    for (int helper = 0; helper < kPageHelpers; ++helper) {
      async::WorkerPool::Loading().PostFirst([pages] { pages->PutIn(); });
    }
  }
  return json::make_shared_resource<MappedArena>(std::move(pages));
}

json::parse_options Options() {
  json::parse_options options;
  options.allow_comments = true;
  options.allow_trailing_commas = true;
  return options;
}

// The document lives in an arena of its own, which it keeps alive (as does any copy of a part of
// it): parsing makes no allocation per value, and the whole is freed at once. `size` is the
// text's.
json::storage_ptr DocumentArena(size_t size) { return ArenaOf(2 * size + 1024); }

json::value ParseText(const std::string& name, std::string_view text) {
  json::stream_parser parser({}, Options());
  parser.reset(DocumentArena(text.size()));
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
    const ComponentRegistry::Field* bind = nullptr;  // none for "enabled" or a fault
    const json::value* value = nullptr;
    std::string_view key;
    bool enabled = true;
    std::string fault;                  // raised when this field is reached
    std::shared_ptr<const void> plain;  // the value read once, for a field that has a `read`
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
  // The objects' paths that a walk from the tops finds them by, each with the object's place in
  // document order (parents before children), for the fields that name objects.
  BindContext::Places places;
  std::string fault;  // the document's reading fault
};

namespace {

// Subtrees of a large document prepared apart, on several threads, before its whole is put
// together in document order (see Preparer). Any thread; shared by those that take part.
class Split {
 public:
  using Prepared = Documents::Prepared;
  // A subtree: its entry, where it stands and what preparing it gave.
  struct Piece {
    const json::value* entry;
    const std::string* parentPath;
    size_t index;
    std::atomic<int> state{kFree};
    Prepared::Object out;
    size_t objects = 0;
    size_t components = 0;
    std::exception_ptr error;  // the first fault in the subtree, raised where the whole meets it
  };

  explicit Split(std::string document) : document_(std::move(document)) {}

  // Chooses the pieces of the parsed document, once, whoever comes first.
  void Begin(const json::value& doc) {
    std::call_once(begun_, [&] {
      const json::array& objects = doc.at("objects").as_array();
      std::vector<size_t> counts;
      size_t total = 0;
      for (const json::value& entry : objects) total += Count(entry, counts);
      // Enough pieces to share among the loading workers and the main thread, none so small
      // that taking it costs more than preparing it.
      const size_t most = std::max<size_t>(4, total / 24);
      std::vector<Chosen> chosen;
      const std::string& top = paths_.emplace_back();
      for (size_t i = 0, at = 0; i < objects.size(); at += counts[at], ++i) {
        Choose(objects[i], top, i, most, counts, at, chosen);
      }
      pieces_ = std::vector<Piece>(chosen.size());
      for (size_t i = 0; i < chosen.size(); ++i) {
        Piece& piece = pieces_[i];
        piece.entry = chosen[i].entry;
        piece.parentPath = chosen[i].parentPath;
        piece.index = chosen[i].index;
        byEntry_.emplace(piece.entry, &piece);
      }
    });
  }
  // Prepares the pieces no one has taken yet, from the last; after Begin.
  void Help() {
    for (auto piece = pieces_.rbegin(); piece != pieces_.rend(); ++piece) Run(*piece);
  }
  // The piece for `entry`, prepared (by the caller when no one has taken it), or none.
  Piece* Take(const json::value& entry) {
    auto it = byEntry_.find(&entry);
    if (it == byEntry_.end()) return nullptr;
    Piece& piece = *it->second;
    Run(piece);
    piece.state.wait(kTaken);
    return &piece;
  }
  // Once the whole is made or failed: no piece is chosen or started after this, and every piece
  // started is over, so none outlives the preparation.
  void End() {
    std::call_once(begun_, [] {});  // waits for a choice under way
    for (Piece& piece : pieces_) {
      int free = kFree;
      piece.state.compare_exchange_strong(free, kDone);
      piece.state.wait(kTaken);
    }
  }

 private:
  static constexpr int kFree = 0, kTaken = 1, kDone = 2;

  // The children of `entry`, as far as its shape tells.
  static const json::array* Children(const json::value& entry) {
    const json::object* o = entry.if_object();
    const json::value* children = o ? o->if_contains("children") : nullptr;
    return children ? children->if_array() : nullptr;
  }

  // The objects in the subtree of `entry`; `counts` gets the count of each object below, the
  // entry's first, in document order.
  static size_t Count(const json::value& entry, std::vector<size_t>& counts) {
    const size_t at = counts.size();
    counts.push_back(1);
    if (const json::array* children = Children(entry)) {
      for (const json::value& child : *children) counts[at] += Count(child, counts);
    }
    return counts[at];
  }

  // A piece's entry and place, before the pieces are made.
  struct Chosen {
    const json::value* entry;
    const std::string* parentPath;
    size_t index;
  };

  // `at` is the entry's place in `counts`.
  void Choose(const json::value& entry, const std::string& parentPath, size_t index, size_t most,
              const std::vector<size_t>& counts, size_t at, std::vector<Chosen>& chosen) {
    if (counts[at] <= most) {
      chosen.push_back(Chosen{&entry, &parentPath, index});
      return;
    }
    // Split below only where the object's own path is plain; elsewhere it is read as a whole.
    const json::value* name = entry.get_object().if_contains("name");
    if (!name || !name->is_string() || name->get_string().empty()) return;
    const std::string& path = paths_.emplace_back(
        parentPath.empty() ? std::string(name->get_string())
                           : parentPath + "/" + std::string(name->get_string()));
    const json::array& children = *Children(entry);
    for (size_t i = 0, child = at + 1; i < children.size(); child += counts[child], ++i) {
      Choose(children[i], path, i, most, counts, child, chosen);
    }
  }

  void Run(Piece& piece);

  std::string document_;
  std::once_flag begun_;
  std::deque<std::string> paths_;  // the pieces' parents' paths
  std::vector<Piece> pieces_;      // made once, before any is taken
  std::unordered_map<const json::value*, Piece*> byEntry_;
};

// Reads a document into its prepared form, stopping at the first fault. With a split, the pieces
// are taken in place of their subtrees, so the form and the fault raised are those of reading it
// alone.
class Preparer {
 public:
  Preparer(std::string document, size_t& objectCount, size_t& componentCount,
           Split* split = nullptr)
      : document_(std::move(document)),
        objectCount_(objectCount),
        componentCount_(componentCount),
        split_(split) {}

  void Prepare(const json::array& objects, std::vector<Documents::Prepared::Object>& tops) {
    tops.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
      Entry(objects[i], tops.emplace_back(), "", i);
    }
    Finish();
  }

  // One subtree alone: the `index`th entry under the object at `parentPath`.
  void Subtree(const json::value& entry, Documents::Prepared::Object& out,
               const std::string& parentPath, size_t index) {
    Object(entry, out, parentPath, index);
    Finish();
  }

 private:
  using Prepared = Documents::Prepared;

  void Finish() {
    for (const Pending& p : pending_) Fields(*p.component, *p.entry, *p.where);
  }

  // The entry, or the piece prepared for it.
  void Entry(const json::value& entry, Prepared::Object& out, const std::string& parentPath,
             size_t index) {
    if (Split::Piece* piece = split_ ? split_->Take(entry) : nullptr) {
      if (piece->error) std::rethrow_exception(piece->error);
      out = std::move(piece->out);
      objectCount_ += piece->objects;
      componentCount_ += piece->components;
    } else {
      Object(entry, out, parentPath, index);
    }
  }

  // The values of an entry's known keys (none where absent), found in one pass over it. The first
  // unknown key is a fault, named by `unknown` ("unknown key") at the place `at` makes.
  template <size_t N, class At>
  std::array<const json::value*, N> Members(const json::object& o,
                                            const std::array<std::string_view, N>& keys,
                                            const At& at, const char* unknown) const {
    std::array<const json::value*, N> found{};
    for (auto& [key, value] : o) {
      const std::string_view name(key.data(), key.size());
      size_t k = 0;
      while (k < N && keys[k] != name) ++k;
      if (k == N) Fail(at(), std::string(unknown) + " \"" + std::string(name) + "\"");
      found[k] = &value;
    }
    return found;
  }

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
    static constexpr std::array<std::string_view, 8> kKeys = {
        "name", "active", "rect", "position", "scale", "rotation", "components", "children"};
    const auto [name, active, rect, position, scale, rotation, components, children] =
        Members(*o, kKeys, slot, "unknown key");
    if (name && name->is_string()) {
      out.name = name->get_string();
    } else {
      Read(name, "name", out.name, slot());
    }
    if (out.name.empty()) Fail(slot(), "an object needs a name");
    ++objectCount_;
    if (parentPath.empty()) {
      out.place = out.name;
    } else {  // made at its size at once
      out.place.reserve(parentPath.size() + 1 + out.name.size());
      out.place.append(parentPath).append(1, '/').append(out.name);
    }
    const std::string& here = out.place;
    Read(active, "active", out.active, here);
    Place(rect, position, scale, rotation, out);
    if (components) {
      if (!components->is_array()) Fail(here, "\"components\" must be a list");
      out.components.reserve(components->get_array().size());
      for (auto& c : components->get_array()) Component(c, out.components.emplace_back(), here);
    }
    if (children) {
      if (!children->is_array()) Fail(here, "\"children\" must be a list");
      const json::array& list = children->get_array();
      out.children.reserve(list.size());
      for (size_t i = 0; i < list.size(); ++i) {
        Entry(list[i], out.children.emplace_back(), here, i);
      }
    }
  }

  void Place(const json::value* rect, const json::value* position, const json::value* scale,
             const json::value* rotation, Prepared::Object& out) {
    const std::string& where = out.place;
    out.hasRect = rect != nullptr;
    out.hasPosition = position != nullptr;
    if (out.hasRect && out.hasPosition) {
      Fail(where, "a UI object gives its position in its rect");
    }
    if (rect) {
      if (!rect->is_object()) Fail(where, "\"rect\" must be an object");
      static constexpr std::array<std::string_view, 6> kKeys = {"anchor", "anchorMin", "anchorMax",
                                                                "pivot",  "position",  "size"};
      const auto [anchor, anchorMin, anchorMax, pivot, rectPosition, size] = Members(
          rect->get_object(), kKeys, [&] { return where; }, "unknown rect key");
      Vec2 both{0.5f, 0.5f};
      Read(anchor, "anchor", both, where, "rect");
      out.anchorMin = out.anchorMax = both;
      Read(anchorMin, "anchorMin", out.anchorMin, where, "rect");
      Read(anchorMax, "anchorMax", out.anchorMax, where, "rect");
      Read(pivot, "pivot", out.pivot, where, "rect");
      Read(rectPosition, "position", out.rectPosition, where, "rect");
      Read(size, "size", out.size, where, "rect");
    } else if (position) {
      // Whether the object is a UI one is known only under its parent in a copy.
      try {
        Read(position, "position", out.position, where);
      } catch (const DocumentError& e) {
        out.positionFault = e.what();
      }
    }
    if (scale) {
      Vec3 value = Vec3::One();
      if (scale->is_number()) {
        float k = static_cast<float>(scale->to_number<double>());
        value = {k, k, k};
      } else {
        Read(scale, "scale", value, where);
        if (scale->is_array() && scale->get_array().size() == 2) value.z = 1;
      }
      out.scale = value;
    }
    Read(rotation, "rotation", out.degrees, where);
  }

  void Component(const json::value& entry, Prepared::Component& out, const std::string& where) {
    const json::object* o = entry.if_object();
    if (!o) Fail(where, "a component entry must be a JSON object");
    std::string typeName;
    if (const json::value* v = o->if_contains("type"); v && v->is_string()) {
      typeName = v->get_string();
    } else {
      Read(v, "type", typeName, where);
    }
    out.type = ComponentRegistry::Global().Find(typeName);
    if (!out.type) Fail(where, "unknown component type \"" + typeName + "\"");
    if (!out.type->add) Fail(where, "the component type \"" + typeName + "\" cannot be added");
    ++componentCount_;
    pending_.push_back(Pending{&out, o, &where});
  }

  // The fields' faults are raised where a copy sets them, after every object is built.
  void Fields(Prepared::Component& out, const json::object& entry, const std::string& where) {
    out.fields.reserve(entry.size());
    for (auto& item : entry) {
      const json::string_view key = item.key();
      if (key == "type") continue;
      Prepared::Field& field = out.fields.emplace_back();
      field.value = &item.value();
      field.key = std::string_view(key.data(), key.size());
      auto at = [&] { return where + ": " + out.type->name + "." + std::string(key); };
      if (key == "enabled") {
        try {
          Guarded(document_, at, [&] { ReadValue(item.value(), field.enabled); });
        } catch (const DocumentError& e) {
          field.fault = e.what();
        }
        continue;
      }
      auto binder = out.type->fields.find(field.key);
      if (binder == out.type->fields.end()) {
        field.fault = document_ + ": " + at() + ": no such field";
        continue;
      }
      if (binder->second.read) {
        try {
          Guarded(document_, at, [&] { field.plain = binder->second.read(item.value()); });
        } catch (const DocumentError& e) {
          field.fault = e.what();
          continue;
        }
      }
      field.bind = &binder->second;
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

  // The value `v` of `key`, when there is one; `in` names a part of the entry at `where` ("rect"),
  // or is empty.
  template <class T>
  void Read(const json::value* v, const char* key, T& out, const std::string& where,
            std::string_view in = {}) const {
    if (v) {
      auto at = [&] {
        std::string place = where;
        if (!in.empty()) place.append(": ").append(in);
        return place.append(": \"").append(key).append("\"");
      };
      Guarded(document_, at, [&] { ReadValue(*v, out); });
    }
  }

  std::string document_;
  size_t& objectCount_;
  size_t& componentCount_;
  Split* split_;
  // Stays put while the document is read: every list is reserved before it is filled.
  std::vector<Pending> pending_;
};

void Split::Run(Piece& piece) {
  int free = kFree;
  if (!piece.state.compare_exchange_strong(free, kTaken)) return;
  try {
    Preparer(document_, piece.objects, piece.components)
        .Subtree(*piece.entry, piece.out, *piece.parentPath, piece.index);
  } catch (...) {
    piece.error = std::current_exception();
  }
  piece.state.store(kDone);
  piece.state.notify_all();
}

// Builds one copy of a prepared document: objects first, then the fields of their components.
class Builder {
 public:
  Builder(const std::string& document, const Documents::Prepared& prepared)
      : document_(document), prepared_(prepared) {
    made_.reserve(prepared.componentCount);
    objects_.reserve(prepared.objectCount);
  }

  // A top object, under `parent` (none for a root).
  SceneObject& Build(const Documents::Prepared::Object& entry, SceneObject* parent) {
    const RectTransform* rect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    return Build(entry, parent, true, rect ? rect->LocalRect() : Rect{});
  }

  // Sets every component's fields, once all objects exist.
  void Bind(const std::vector<SceneObject*>& roots) {
    BindContext context(roots, prepared_.places, objects_);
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
        Guarded(document_, at, [&] {
          if (field.plain) {
            field.bind->set(*m.component, field.plain.get());
          } else {
            field.bind->bind(*m.component, *field.value, context);
          }
        });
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
    objects_.push_back(&object);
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
      // The object is new: it has no rectangle yet.
      object.AddComponent<RectTransform>().SetShapeIn(parentRect, entry.anchorMin, entry.anchorMax,
                                                      entry.pivot, entry.size, entry.rectPosition);
    } else {
      if (!entry.positionFault.empty()) throw DocumentError(entry.positionFault);
      t.SetLocalPosition(entry.position);
    }
    if (entry.scale) t.SetLocalScale(*entry.scale);
    t.SetLocalEulerAngles({0, 0, entry.degrees});
  }

  const std::string& document_;
  const Documents::Prepared& prepared_;
  std::vector<SceneObject*> tops_;
  std::vector<SceneObject*> objects_;  // in document order
  std::vector<Made> made_;
};

}  // namespace

namespace detail {

namespace {
std::string TemplateResource(Documents& documents, const std::string& path) {
  return "Templates/" + documents.Resolve(path);
}
}  // namespace

SceneObject& InstantiateTemplate(const std::string& path, SceneObject* parent,
                                 bool keepWorldPosition) {
  Documents& documents = Documents::Current();
  std::string resource = TemplateResource(documents, path);
  if (documents.Prepare(resource).tops.size() != 1) {
    throw DocumentError(resource + ": a template has exactly one top object");
  }
  return *documents.Instantiate(resource, parent, keepWorldPosition).front();
}

void Discard(SceneObject& object) {
  object.SetActive(false);
  engine::Destroy(object);
}

void ReadTemplateAhead(const std::string& path) {
  Documents& documents = Documents::Current();
  documents.ReadAhead(TemplateResource(documents, path));
}

bool TemplateReady(const std::string& path) {
  Documents& documents = Documents::Current();
  return documents.IsReady(TemplateResource(documents, path));
}

}  // namespace detail

Documents& Documents::Current() { return Engine::Current().Extension<Documents>(); }

namespace {

// What a document's file is read in: small enough to stay in the cache while it is parsed.
constexpr size_t kReadPiece = 64 * 1024;

// Parses the file as it is read, so the parse reads bytes still in the cache and the whole text
// is never held. A syntax fault is placed in the whole text, read again and parsed once more.
json::value ParseFile(FileSystem& files, const std::string& file, const std::string& name) {
  // The file's faults, as the document's.
  const auto reading = [&](const auto& call) {
    try {
      return call();
    } catch (const std::exception& e) {
      throw DocumentError(name + ": " + e.what());
    }
  };
  std::unique_ptr<FilePieces> pieces =
      reading([&] { return files.ReadInPieces(file, kReadPiece); });
  json::stream_parser parser({}, Options());
  parser.reset(DocumentArena(pieces->Size()));
  boost::system::error_code ec;
  for (std::string_view piece; !ec && !(piece = reading([&] { return pieces->Next(); })).empty();) {
    parser.write(piece.data(), piece.size(), ec);
  }
  if (!ec) parser.finish(ec);
  if (!ec) return parser.release();
  pieces.reset();
  std::unique_ptr<FileBytes> text = reading([&] { return files.ReadBytes(file); });
  return ParseText(name, text->View());
}

// Reads and parses a document; any thread (the resources and the files may be read from any).
std::shared_ptr<const json::value> ReadDocument(const Resources& resources, FileSystem& files,
                                                const std::string& resourcePath) {
  std::string file = resources.Locate(resourcePath, {".json"});
  if (file.empty()) throw DocumentError(resourcePath + ": no such document");
  json::value doc = ParseFile(files, file, resourcePath);
  auto* top = doc.if_object();
  if (!top || !top->contains("objects") || !top->at("objects").is_array()) {
    throw DocumentError(resourcePath + ": a document is an object with a list \"objects\"");
  }
  return std::make_shared<const json::value>(std::move(doc));
}

// The loading pool's workers besides the one that prepares a document's whole.
constexpr int kHelpers = 3;

// Adds the paths of `object` and the objects below it, numbered from `next` in document order.
// A path goes in only where a walk by names would come to this object: under a parent that went
// in, and as the first object with that path (a later namesake is hidden behind the first, and so
// is all below it). A name with a "/" is walked as two names, so it and all below stay out.
void AddPlaces(const Documents::Prepared::Object& object, bool reachable, size_t& next,
               BindContext::Places& places) {
  const size_t at = next++;
  reachable =
      reachable && object.name.find('/') == std::string::npos && places.Add(object.place, at);
  for (const auto& child : object.children) AddPlaces(child, reachable, next, places);
}

// The prepared form of a parsed document; any thread, once the component types are registered.
// With `split`, its pieces are taken in place of their subtrees.
std::shared_ptr<Documents::Prepared> PrepareDocument(const std::string& resourcePath,
                                                     std::shared_ptr<const json::value> doc,
                                                     Split* split = nullptr) {
  auto prepared = std::make_shared<Documents::Prepared>();
  prepared->doc = std::move(doc);
  try {
    Preparer(resourcePath, prepared->objectCount, prepared->componentCount, split)
        .Prepare(prepared->doc->at("objects").as_array(), prepared->tops);
  } catch (const DocumentError& e) {
    prepared->fault = e.what();
    return prepared;
  }
  prepared->places.Reserve(prepared->objectCount);
  size_t next = 0;
  for (const auto& top : prepared->tops) AddPlaces(top, true, next, prepared->places);
  return prepared;
}

}  // namespace

Documents::~Documents() {
  // The workers read through the engine's files, which outlive this.
  for (auto& [path, ahead] : ahead_) {
    ahead.parsed.Wait();
    if (ahead.prepared.Valid()) ahead.prepared.Wait();
  }
}

namespace {

// A document read before any engine existed, under a resource root. Main thread only.
struct ReadAtStart {
  std::string root;
  std::string resourcePath;
  async::Task<std::shared_ptr<const json::value>> parsed;
};

std::vector<ReadAtStart>& ReadsAtStart() {
  static std::vector<ReadAtStart> reads;
  return reads;
}

}  // namespace

void Documents::ReadAheadAtStart(const std::string& root, const std::string& resourcePath) {
  // Made before the pool, so that they end after it, which runs what it holds to its end.
  FileSystem& files = FileSystem::Real();
  std::vector<ReadAtStart>& reads = ReadsAtStart();
  reads.push_back(ReadAtStart{
      root, resourcePath, async::RunOn(async::WorkerPool::Loading(), [&files, root, resourcePath] {
        return ReadDocument(Resources(files, root), files, resourcePath);
      })});
  // The threads that put the parse's pages in are made here, where there is time to spare, and
  // not by the parse, which would wait for their making.
  async::WorkerPool::Loading().Start(1 + kPageHelpers);
}

void Documents::ReadAhead(const std::string& resourcePath) {
  if (cache_.contains(resourcePath) || ahead_.contains(resourcePath)) return;
  Ahead& ahead = ahead_[resourcePath];
  std::vector<ReadAtStart>& early = ReadsAtStart();
  auto read = std::find_if(early.begin(), early.end(), [&](const ReadAtStart& r) {
    return r.resourcePath == resourcePath && r.root == engine_.GetResources().Root() &&
           &engine_.Files() == &FileSystem::Real();
  });
  if (read != early.end()) {
    ahead.parsed = read->parsed;
    early.erase(read);
  } else {
    ahead.parsed =
        async::RunOn(async::WorkerPool::Loading(),
                     [&resources = engine_.GetResources(), &files = engine_.Files(), resourcePath] {
                       return ReadDocument(resources, files, resourcePath);
                     });
  }
  if (typesRegistered_) PrepareAhead(resourcePath, ahead);
}

void Documents::TypesRegistered() {
  typesRegistered_ = true;
  for (auto& [path, ahead] : ahead_) {
    if (!ahead.prepared.Valid()) PrepareAhead(path, ahead);
  }
}

void Documents::PrepareAhead(const std::string& resourcePath, Ahead& ahead) {
  async::Promise<std::shared_ptr<const Prepared>> promise;
  ahead.prepared = promise.GetTask();
  auto split = std::make_shared<Split>(resourcePath);
  // The whole is put together by whoever comes to it first, the parse's worker or the main thread
  // once it wants the document; everyone else prepares pieces for it. So the main thread, which
  // would only wait, takes the part no one can share, and finds the result at once.
  auto claimed = std::make_shared<std::atomic<bool>>(false);
  auto whole = [promise, split, claimed, resourcePath](std::shared_ptr<const json::value> doc) {
    if (claimed->exchange(true)) {
      split->Help();
      return;
    }
    try {
      auto prepared = PrepareDocument(resourcePath, std::move(doc), split.get());
      split->End();
      promise.SetValue(std::move(prepared));
    } catch (...) {
      split->End();
      promise.SetError(std::current_exception());
    }
  };
  ahead.help = [whole, split, parsed = ahead.parsed] {
    parsed.Wait();
    if (parsed.IsFaulted()) return;
    split->Begin(*parsed.Get());
    whole(parsed.Get());
  };
  auto prepare = [promise, split, whole, parsed = ahead.parsed] {
    std::shared_ptr<const json::value> doc;
    try {
      doc = parsed.Get();
    } catch (...) {
      // The main thread claims nothing of a document that failed.
      split->End();
      promise.SetError(std::current_exception());
      return;
    }
    // The helpers wake while the pieces are chosen.
    for (int helper = 0; helper < kHelpers; ++helper) {
      async::WorkerPool::Loading().PostFirst([split, doc] {
        split->Begin(*doc);
        split->Help();
      });
    }
    split->Begin(*doc);
    whole(std::move(doc));
  };
  // Right after the parse on its worker; a parse already over gets a worker of its own.
  ahead.parsed.OnDone([prepare, caller = std::this_thread::get_id()] {
    if (std::this_thread::get_id() == caller) {
      async::WorkerPool::Loading().Post(prepare);
    } else {
      prepare();
    }
  });
}

std::shared_ptr<const json::value> Documents::Load(const std::string& resourcePath) {
  if (auto it = cache_.find(resourcePath); it != cache_.end()) return it->second;
  Parsed parsed;
  if (auto it = ahead_.find(resourcePath); it != ahead_.end()) {
    const Ahead ahead = it->second;
    ahead_.erase(it);
    if (ahead.prepared.Valid()) {
      if (!ahead.prepared.IsDone()) ahead.help();
      std::shared_ptr<const Prepared> prepared = ahead.prepared.Get();
      prepared_.emplace(resourcePath, prepared);
      parsed = prepared->doc;
    } else {
      parsed = ahead.parsed.Get();
    }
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
  // The resources stay as they are while the game runs: a template found once is there for good.
  if (foundTemplates_.contains(templatePath)) return true;
  if (engine_.GetResources().Locate("Templates/" + Resolve(templatePath), {".json"}).empty()) {
    return false;
  }
  foundTemplates_.emplace(templatePath);
  return true;
}

const Documents::Prepared& Documents::Prepare(const std::string& resourcePath) {
  if (auto it = prepared_.find(resourcePath); it != prepared_.end()) return *it->second;
  Parsed doc = Load(resourcePath);  // takes the prepared form of a read-ahead too
  if (auto it = prepared_.find(resourcePath); it != prepared_.end()) return *it->second;
  return *prepared_.emplace(resourcePath, PrepareDocument(resourcePath, std::move(doc)))
              .first->second;
}

bool Documents::IsReady(const std::string& resourcePath) const {
  if (prepared_.contains(resourcePath)) return true;
  auto it = ahead_.find(resourcePath);
  if (it == ahead_.end()) return false;
  const Ahead& ahead = it->second;
  return ahead.prepared.Valid() ? ahead.prepared.IsDone() : ahead.parsed.IsDone();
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
