// Base64 of RFC 4648: the standard alphabet, "=" padding, no line breaks. Decoding skips ASCII
// whitespace and is otherwise strict: a length that is not a multiple of four, a character outside
// the alphabet or misplaced padding raises Base64Error. The URL forms use "-" and "_" for "+" and
// "/" and no padding (decoding takes it or not), as JSON Web Tokens do. Stateless: any thread may
// call it.
#pragma once

#include <string>
#include <string_view>

namespace Tarvo::TarvoLibs::Utils {

class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  static std::string Decode(std::string_view text);
  static std::string EncodeUrl(std::string_view bytes);
  static std::string DecodeUrl(std::string_view text);
};

}  // namespace Tarvo::TarvoLibs::Utils
