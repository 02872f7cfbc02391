// Turns a value into its JSON text or its protected text and back: the protected text is the
// JSON text packed by GZip and then enciphered by Crypto. The JSON goes through the serializer's
// default path, so the process-wide JSON defaults at the moment of the call apply. All members
// are static and keep no state: any thread may call them, several at a time. Texts are taken
// and given as std::string; the empty text stands for none.
//
//   std::string saved = SerializationHelper<Container>::Serialize(container);  // protected
//   SerializationHelper<Container>::DeserializeInto(saved, container);         // filled in place
//   int gems = SerializationExtensions::Deserialize<int>(storedValue);
#pragma once

#include <string>
#include <string_view>

#include "json/Serializer.h"

namespace Tarvo::TarvoLibs::Utils {

namespace detail {

// `json` packed and enciphered: the empty text when `json` is empty.
std::string Protect(std::string_view json);
// The JSON text that `data` holds: deciphered and decompressed when `decrypt`.
std::string JsonText(std::string_view data, bool decrypt);
[[noreturn]] void ThrowNullOrEmpty();

}  // namespace detail

template <class T>
class SerializationHelper {
 public:
  // Reading into an existing object: the process-wide defaults, with existing objects reused
  // (which is what json::Serializer::Populate does).
  static inline const json::Settings populateObjectSettings{};

  // The JSON text, protected when `encrypt`; the empty text when the value is none.
  static std::string Serialize(const T& objectToSerialize, bool encrypt = true) {
    if (json::Serializer::IsNone(objectToSerialize)) return {};
    std::string text = SerializeAsJson(objectToSerialize);
    return encrypt ? CompressAndEncryptData(text) : text;
  }

  // A new T from the text, deciphered and decompressed first when `decrypt`. Raises
  // std::invalid_argument "dataToDeserialize cannot be null or empty!" for the empty text, a
  // ProtectedTextError for a damaged protected text and json::Error for JSON that does not fit.
  static T Deserialize(std::string_view dataToDeserialize, bool decrypt = true) {
    if (dataToDeserialize.empty()) detail::ThrowNullOrEmpty();
    return json::Serializer::Read<T>(detail::JsonText(dataToDeserialize, decrypt));
  }

  // Fills `objectToLoadInto` from the text; the empty text leaves it alone. A failure while
  // deciphering or decompressing leaves it unchanged; a failure inside the JSON leaves the
  // members read before it filled.
  static void DeserializeInto(std::string_view dataToDeserialize, T& objectToLoadInto,
                              bool decrypt = true) {
    if (dataToDeserialize.empty()) return;
    json::Serializer::Populate(detail::JsonText(dataToDeserialize, decrypt), objectToLoadInto,
                               populateObjectSettings);
  }

  static std::string CompressAndEncryptData(std::string_view serializedData) {
    return detail::Protect(serializedData);
  }

  static std::string SerializeAsJson(const T& objectToSerialize) {
    return json::Serializer::Write(objectToSerialize);
  }

  // Fills `objectToFill` from the JSON text of `objectToBeClonned`; a none source leaves the
  // target alone.
  static void CloneObject(T& objectToFill, const T& objectToBeClonned) {
    if (json::Serializer::IsNone(objectToBeClonned)) return;
    json::Serializer::Populate(SerializeAsJson(objectToBeClonned), objectToFill,
                               populateObjectSettings);
  }
};

}  // namespace Tarvo::TarvoLibs::Utils
