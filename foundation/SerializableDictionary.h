// SerializableDictionary<K, V> is the base of the named dictionaries whose entries are set in
// scene and template documents (sound presets, named sounds, icon tables): the engine's editor
// dictionary, read from a document field like it, looked up at run time like a dictionary.
// Plain data: one thread at a time.
#pragma once

#include "engine/document/EditorDictionary.h"
#include "engine/document/FieldCodec.h"

namespace Tarvo::TarvoLibs::Utils {

template <class K, class V>
class SerializableDictionary : public engine::EditorDictionary<K, V> {};

}  // namespace Tarvo::TarvoLibs::Utils

template <class K, class V>
struct engine::FieldCodec<Tarvo::TarvoLibs::Utils::SerializableDictionary<K, V>> {
  static void Read(const boost::json::value& v,
                   Tarvo::TarvoLibs::Utils::SerializableDictionary<K, V>& out,
                   const BindContext& context) {
    FieldCodec<EditorDictionary<K, V>>::Read(v, out, context);
  }
};
