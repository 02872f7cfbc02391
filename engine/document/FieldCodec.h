// FieldCodec<T> reads a component's field of type T from its value in a scene or template
// document (see Documents for the format). Built in: bool, numbers, texts, enumerations (by
// name when described with BOOST_DESCRIBE_ENUM, else by number), records described with
// BOOST_DESCRIBE_STRUCT (an object of their members), Vec2 and Vec3 ([x, y(, z)]), Color
// ("#RRGGBB[AA]" or [r, g, b, a]), ColorGradient ([[time, colour], ...]), Sprite and AudioClip
// (resource paths), AudioMixer* ("Mixers/Main") and AudioMixerGroup* ("Mixers/Main:Music"),
// Ref<SceneObject> and Ref<T> for a component type T (the path of an object in the document,
// whose T is taken; null for none), Template<T> (a template's resource path),
// std::vector<BoundCall> (handlers: [{"target": path, "type": T, "call": operation}], with
// "argument": n for an operation that takes a whole number), and
// std::vector and EditorDictionary of any of these. Another type gets a specialisation of
// FieldCodec with a static Read(value, out, context) declared before it is registered. A value
// that does not fit raises FieldError with what is wrong. Main thread only, except the reading of
// a plain field (IsPlainField), which any thread may do.
#pragma once

#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/json/value.hpp>
#include <boost/mp11/algorithm.hpp>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/BoundCall.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/document/EditorDictionary.h"
#include "engine/document/Template.h"
#include "engine/ui/ColorGradient.h"
#include "engine/ui/Sprite.h"

namespace engine {

class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a field's value may refer to while a document is built: the objects of this copy of the
// document, the resources, the registered operations.
class BindContext {
 public:
  // The objects of a copy by their paths: each path's place in the list of the copy's objects.
  // Made once per document, with room for all its objects, and looked up for each field that
  // names an object: one table of slots, with no allocation per path.
  class Places {
   public:
    void Reserve(size_t count);
    // False (and nothing changed) when the path is there already.
    bool Add(std::string_view path, size_t place);
    // The path's place, or none.
    const size_t* Find(std::string_view path) const;

   private:
    struct Slot {
      size_t hash = 0;
      std::string_view path;  // empty for a free slot
      size_t place = 0;
    };
    size_t SlotOf(size_t hash, std::string_view path) const;
    std::vector<Slot> slots_;
  };

  explicit BindContext(std::vector<SceneObject*> roots) : roots_(std::move(roots)) {}
  // `places` names only objects the path finds, so that a look-up in it needs no walk; a path
  // it lacks is walked to.
  BindContext(std::vector<SceneObject*> roots, const Places& places,
              const std::vector<SceneObject*>& objects)
      : roots_(std::move(roots)), places_(&places), objects_(&objects) {}
  // The object at `path` (names from a top object of the document joined by "/").
  SceneObject& ObjectAt(std::string_view path) const;
  BoundCall CallOf(const boost::json::value& value) const;
  // Throws FieldError when no template exists at `path`.
  void CheckTemplate(const std::string& path) const;

  // "a number", "a text", ... for messages.
  static std::string KindOf(const boost::json::value& value);
  [[noreturn]] static void Expected(const char* what, const boost::json::value& value);
  static std::string_view Text(const boost::json::value& value);

 private:
  std::vector<SceneObject*> roots_;
  const Places* places_ = nullptr;
  const std::vector<SceneObject*>* objects_ = nullptr;
};

template <class T, class Enable = void>
struct FieldCodec;

// Whether a field of type T reads the same in every copy of a document and on any thread: it
// names no object, resource or other part of the engine.
template <class T>
struct IsPlainField
    : std::bool_constant<std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                         std::is_same_v<T, std::string> || std::is_same_v<T, Vec2> ||
                         std::is_same_v<T, Vec3> || std::is_same_v<T, Color> ||
                         std::is_same_v<T, ColorGradient>> {};
template <class T>
struct IsPlainField<std::vector<T>> : IsPlainField<T> {};
template <class T>
inline constexpr bool kPlainField = IsPlainField<T>::value;

namespace detail {

// "[i]", the place of an item in messages. Appended, not concatenated: g++ 12 warns falsely on
// "[" + std::to_string(i) once a codec is inlined (GCC bug 105329).
inline std::string ItemPlace(size_t i) {
  std::string place = "[";
  place += std::to_string(i);
  place += ']';
  return place;
}

}  // namespace detail

template <>
struct FieldCodec<bool> {
  static void Read(const boost::json::value& v, bool& out, const BindContext&) {
    if (!v.is_bool()) BindContext::Expected("true or false", v);
    out = v.get_bool();
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const boost::json::value& v, T& out, const BindContext&) {
    if constexpr (std::is_integral_v<T>) {
      long double n = 0;
      if (v.is_int64()) {
        n = static_cast<long double>(v.get_int64());
      } else if (v.is_uint64()) {
        n = static_cast<long double>(v.get_uint64());
      } else if (v.is_double() && std::floor(v.get_double()) == v.get_double()) {
        n = v.get_double();
      } else {
        BindContext::Expected("a whole number", v);
      }
      if (n < static_cast<long double>(std::numeric_limits<T>::lowest()) ||
          n > static_cast<long double>(std::numeric_limits<T>::max())) {
        throw FieldError("the number is out of range");
      }
      out = static_cast<T>(n);
    } else {
      if (!v.is_number()) BindContext::Expected("a number", v);
      out = static_cast<T>(v.to_number<double>());
    }
  }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const boost::json::value& v, std::string& out, const BindContext&) {
    out = std::string(BindContext::Text(v));
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const boost::json::value& v, E& out, const BindContext& ctx) {
    if constexpr (boost::describe::has_describe_enumerators<E>::value) {
      if (v.is_string()) {
        // Compared where it stands: no copy of the name per value read.
        const std::string_view name = v.get_string();
        bool found = false;
        boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
          if (!found && name == d.name) {
            found = true;
            out = d.value;
          }
        });
        if (!found) {
          throw FieldError("\"" + std::string(name) +
                           "\" is not one of the names of the enumeration");
        }
        return;
      }
    }
    std::underlying_type_t<E> n{};
    FieldCodec<std::underlying_type_t<E>>::Read(v, n, ctx);
    out = static_cast<E>(n);
  }
};

// A record described with BOOST_DESCRIBE_STRUCT: an object with some of its members.
template <class T>
struct FieldCodec<
    T, std::enable_if_t<boost::describe::has_describe_members<T>::value && !std::is_enum_v<T>>> {
  static void Read(const boost::json::value& v, T& out, const BindContext& ctx) {
    if (!v.is_object()) BindContext::Expected("an object", v);
    using Members = boost::describe::describe_members<T, boost::describe::mod_public>;
    for (auto& entry : v.get_object()) {
      const boost::json::string_view key = entry.key();
      const boost::json::value& item = entry.value();
      bool found = false;
      boost::mp11::mp_for_each<Members>([&](auto d) {
        if (found || key != d.name) return;
        found = true;
        try {
          FieldCodec<std::remove_cvref_t<decltype(out.*d.pointer)>>::Read(item, out.*d.pointer,
                                                                          ctx);
        } catch (const FieldError& e) {
          throw FieldError(std::string(d.name) + ": " + e.what());
        }
      });
      if (!found) throw FieldError("no member \"" + std::string(key) + "\"");
    }
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const boost::json::value& v, std::vector<T>& out, const BindContext& ctx) {
    if (!v.is_array()) BindContext::Expected("a list", v);
    std::vector<T> items;
    items.reserve(v.get_array().size());
    for (size_t i = 0; i < v.get_array().size(); ++i) {
      try {
        FieldCodec<T>::Read(v.get_array()[i], items.emplace_back(), ctx);
      } catch (const FieldError& e) {
        throw FieldError(detail::ItemPlace(i) + ": " + e.what());
      }
    }
    out = std::move(items);
  }
};

template <class D>
struct FieldCodec<D, std::enable_if_t<EditorDictionaryType<D>>> {
  using K = typename D::key_type;
  using V = typename D::mapped_type;

  static void Read(const boost::json::value& v, D& out, const BindContext& ctx) {
    EditorDictionary<K, V> dict;
    // The entry's place is put into words only for an error.
    auto add = [&](const boost::json::value& key, const boost::json::value& value, auto where) {
      K k{};
      V item{};
      try {
        FieldCodec<K>::Read(key, k, ctx);
        FieldCodec<V>::Read(value, item, ctx);
      } catch (const FieldError& e) {
        throw FieldError(where() + ": " + e.what());
      }
      dict.Set(std::move(k), std::move(item));
    };
    if (v.is_object()) {
      for (const auto& entry : v.get_object()) {
        const std::string_view key = entry.key();
        add(Key(key), entry.value(), [key] { return std::string(key); });
      }
    } else if (v.is_array()) {
      for (size_t i = 0; i < v.get_array().size(); ++i) {
        auto* pair = v.get_array()[i].if_array();
        if (!pair || pair->size() != 2) {
          throw FieldError(detail::ItemPlace(i) + ": expected a [key, value] pair");
        }
        add((*pair)[0], (*pair)[1], [i] { return detail::ItemPlace(i); });
      }
    } else {
      BindContext::Expected("an object or a list of [key, value] pairs", v);
    }
    static_cast<EditorDictionary<K, V>&>(out) = std::move(dict);
  }

 private:
  // An object's key as the value K reads: a text, or a number for numeric keys.
  static boost::json::value Key(std::string_view key) {
    if constexpr (std::is_arithmetic_v<K> && !std::is_same_v<K, bool>) {
      try {
        return boost::json::value(std::stod(std::string(key)));
      } catch (const std::exception&) {
        throw FieldError("the key \"" + std::string(key) + "\" is not a number");
      }
    } else {
      return boost::json::value(boost::json::string(key));
    }
  }
};

template <>
struct FieldCodec<Vec2> {
  static void Read(const boost::json::value& v, Vec2& out, const BindContext& ctx);
};
template <>
struct FieldCodec<Vec3> {
  static void Read(const boost::json::value& v, Vec3& out, const BindContext& ctx);
};
template <>
struct FieldCodec<Color> {
  static void Read(const boost::json::value& v, Color& out, const BindContext& ctx);
};
template <>
struct FieldCodec<ColorGradient> {
  static void Read(const boost::json::value& v, ColorGradient& out, const BindContext& ctx);
};
template <>
struct FieldCodec<Sprite> {
  static void Read(const boost::json::value& v, Sprite& out, const BindContext& ctx);
};
template <>
struct FieldCodec<AudioClip> {
  static void Read(const boost::json::value& v, AudioClip& out, const BindContext& ctx);
};
template <>
struct FieldCodec<AudioMixer*> {
  static void Read(const boost::json::value& v, AudioMixer*& out, const BindContext& ctx);
};
template <>
struct FieldCodec<AudioMixerGroup*> {
  static void Read(const boost::json::value& v, AudioMixerGroup*& out, const BindContext& ctx);
};
template <>
struct FieldCodec<BoundCall> {
  static void Read(const boost::json::value& v, BoundCall& out, const BindContext& ctx) {
    out = ctx.CallOf(v);
  }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
  static void Read(const boost::json::value& v, Ref<SceneObject>& out, const BindContext& ctx) {
    out = v.is_null() ? Ref<SceneObject>() : Ref<SceneObject>(ctx.ObjectAt(BindContext::Text(v)));
  }
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(const boost::json::value& v, Ref<T>& out, const BindContext& ctx) {
    if (v.is_null()) {
      out.Reset();
      return;
    }
    std::string_view path = BindContext::Text(v);
    T* component = ctx.ObjectAt(path).template GetComponent<T>();
    if (!component) {
      throw FieldError("the object at \"" + std::string(path) + "\" has no component of the type");
    }
    out = Ref<T>(component);
  }
};

template <class T>
struct FieldCodec<Template<T>> {
  static void Read(const boost::json::value& v, Template<T>& out, const BindContext& ctx) {
    if (v.is_null()) {
      out = Template<T>();
      return;
    }
    std::string path(BindContext::Text(v));
    ctx.CheckTemplate(path);
    out = Template<T>(std::move(path));
  }
};

}  // namespace engine
