// Writes JSON text, compact or indented (two blanks per level, line feeds). The binder drives it;
// a codec never sees it. Texts are written as UTF-8 with '"', '\' and control characters escaped;
// a byte sequence that is not UTF-8 is written as U+FFFD, so the output always reads back.
// Numbers are written shortest-round-trip. One writer per thread; it owns its text until Take.
#pragma once

#include <boost/json/value.hpp>
#include <cstdint>
#include <string>
#include <string_view>

namespace json {

class Writer {
 public:
  explicit Writer(bool indented) : indented_(indented) {}

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view name);
  // A key given as Quote made it, so its bytes need no second look.
  void QuotedKey(std::string_view quoted);
  // The text as a quoted string or key is written: in quotes, escaped.
  static std::string Quote(std::string_view text);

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

  // The text written so far; the writer is empty afterwards.
  std::string Take();

 private:
  template <class F>
  void Floating(F value);
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);
  void NewLine();
  void Quoted(std::string_view text);
  // Makes room for `n` more bytes at p_.
  void Reserve(std::size_t n) {
    if (static_cast<std::size_t>(end_ - p_) < n) Grow(n);
  }
  void Grow(std::size_t n);
  void Put(std::string_view s);

  std::string buffer_;
  char* p_ = nullptr;
  char* end_ = nullptr;
  const bool indented_;
  int depth_ = 0;
  bool first_ = false;  // the open container holds no element yet
  bool afterKey_ = false;
};

}  // namespace json
