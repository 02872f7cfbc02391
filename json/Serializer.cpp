#include "json/Serializer.h"

#include <boost/json/basic_parser_impl.hpp>
#include <boost/json/value_stack.hpp>
#include <charconv>
#include <cmath>

namespace json {
namespace {

// Deeper documents are refused rather than risking the stack of the binder's recursion.
constexpr int kMaxDepth = 64;

// Builds the document as Boost.JSON's own parser does, except that a floating-point number is
// converted from its text with std::from_chars, which rounds correctly, so every double the
// writer wrote reads back as the same double.
class DocumentHandler {
 public:
  static constexpr std::size_t max_object_size = boost::json::object::max_size();
  static constexpr std::size_t max_array_size = boost::json::array::max_size();
  static constexpr std::size_t max_key_size = boost::json::string::max_size();
  static constexpr std::size_t max_string_size = boost::json::string::max_size();

  explicit DocumentHandler(boost::json::storage_ptr storage) { stack.reset(std::move(storage)); }

  using ec_t = boost::json::error_code;
  using sv_t = boost::json::string_view;
  bool on_document_begin(ec_t&) { return true; }
  bool on_document_end(ec_t&) { return true; }
  bool on_object_begin(ec_t&) { return true; }
  bool on_object_end(std::size_t n, ec_t&) { return stack.push_object(n), true; }
  bool on_array_begin(ec_t&) { return true; }
  bool on_array_end(std::size_t n, ec_t&) { return stack.push_array(n), true; }
  bool on_key_part(sv_t s, std::size_t, ec_t&) { return stack.push_chars(s), true; }
  bool on_key(sv_t s, std::size_t, ec_t&) { return stack.push_key(s), true; }
  bool on_string_part(sv_t s, std::size_t, ec_t&) { return stack.push_chars(s), true; }
  bool on_string(sv_t s, std::size_t, ec_t&) { return stack.push_string(s), true; }
  bool on_number_part(sv_t s, ec_t&) { return number_.append(s.data(), s.size()), true; }
  bool on_int64(std::int64_t i, sv_t, ec_t&) { return number_.clear(), stack.push_int64(i), true; }
  bool on_uint64(std::uint64_t u, sv_t, ec_t&) {
    return number_.clear(), stack.push_uint64(u), true;
  }
  bool on_double(double d, sv_t s, ec_t& ec) {
    number_.append(s.data(), s.size());
    // Out of range leaves the parser's infinity (or zero, for a tiny number, which is kept).
    std::from_chars(number_.data(), number_.data() + number_.size(), d);
    number_.clear();
    // An infinity kept in a token could never be written again (a user record's game data, a
    // remote configuration): the document is refused here, where the text is at fault.
    if (!std::isfinite(d)) {
      numberOutOfRange = true;
      ec = boost::json::error::exponent_overflow;
      return false;
    }
    stack.push_double(d);
    return true;
  }
  bool on_bool(bool b, ec_t&) { return stack.push_bool(b), true; }
  bool on_null(ec_t&) { return stack.push_null(), true; }
  bool on_comment_part(sv_t, ec_t&) { return true; }
  bool on_comment(sv_t, ec_t&) { return true; }

  boost::json::value_stack stack;
  bool numberOutOfRange = false;

 private:
  std::string number_;  // the text of a number split over calls
};

}  // namespace

Value Serializer::ParseInto(std::string_view text, boost::json::storage_ptr storage) {
  boost::json::parse_options options;
  options.max_depth = kMaxDepth;
  boost::json::basic_parser<DocumentHandler> parser(options, storage);
  boost::json::error_code ec;
  const std::size_t consumed = parser.write_some(false, text.data(), text.size(), ec);
  if (!ec && consumed < text.size()) ec = boost::json::error::extra_data;
  if (parser.handler().numberOutOfRange) {
    throw ParseError("number out of range at offset " + std::to_string(consumed));
  }
  if (ec) {
    throw ParseError("malformed JSON at offset " + std::to_string(consumed) + ": " + ec.message());
  }
  return parser.handler().stack.release();
}

Value Serializer::Parse(std::string_view text) { return ParseInto(text, {}); }

}  // namespace json
