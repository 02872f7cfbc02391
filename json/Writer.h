// Writes JSON text into a string, compact or indented (two blanks per level, line feeds). The
// binder drives it; a codec never sees it. Texts are written as UTF-8 with '"', '\' and control
// characters escaped; a byte sequence that is not UTF-8 is written as U+FFFD, so the output
// always reads back. Doubles are written shortest-round-trip. One writer per thread; it borrows
// the output string.
#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace json {

class Writer {
 public:
  Writer(std::string& out, bool indented) : out_(out), indented_(indented) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view name);

  void Null();
  void Bool(bool value);
  void Int(std::int64_t value);
  void UInt(std::uint64_t value);
  // Shortest text that reads back as the same number; raise json::Error for NaN and infinities.
  void Double(double value);
  void Float(float value);
  void String(std::string_view text);
  // A JSON value (a token), written with the same rules as bound values.
  void Value(const boost::json::value& value);
  void Value(const boost::json::array& array);
  void Value(const boost::json::object& object);

 private:
  template <class F>
  void Floating(F value);
  void BeforeValue();
  void Close(char bracket);
  void NewLine();
  void Quoted(std::string_view text);

  std::string& out_;
  const bool indented_;
  // Per open container: whether it holds no element yet.
  std::vector<bool> empty_;
  bool afterKey_ = false;
};

}  // namespace json
