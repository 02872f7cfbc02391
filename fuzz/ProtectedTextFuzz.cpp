// The save decode chain on any text: Base64, cipher, Base64, gunzip (bounded), then the JSON
// reader the saves use.
#include <boost/json.hpp>
#include <exception>
#include <string_view>

#include "foundation/SerializationHelper.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool decrypt : {true, false}) {
    try {
      const std::string json = Tarvo::TarvoLibs::Utils::detail::JsonText(text, decrypt);
      boost::system::error_code ec;
      boost::json::parse(json, ec);
    } catch (const std::exception&) {
      // Refused with a typed error: what a damaged save gets.
    }
  }
  return 0;
}
