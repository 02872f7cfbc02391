/*
 * Converts between ISO 8601 texts and an instant stored in UTC beside its offset. Parse moves one
 * index through the text with small helpers, gathers the date, time, fraction and zone, and
 * subtracts the offset at the end; ToString adds it back before formatting. The JSON reader goes
 * through Parse and translates its error.
 */
#include "backend/runtime/DateTimeOffset.h"

#include <cctype>

#include "backend/runtime/Errors.h"

namespace backend::runtime {

using namespace std::chrono;

// The offset is always handed on, even when zero, so K writes "+00:00" here and not "Z".
std::string DateTimeOffset::ToString(std::string_view pattern) const {
  return DateTimeFormat::Format(utc + offset, offset, pattern);
}

DateTimeOffset DateTimeOffset::Parse(std::string_view text) {
  auto fail = [&]() -> DateTimeOffset {
    throw FormatError("'" + std::string(text) + "' is not an ISO 8601 date-time.");
  };
  size_t i = 0;
  // The index moves only when all the digits are there, so a failed read consumes nothing.
  auto number = [&](size_t width, long long& out) {
    if (i + width > text.size()) return false;
    out = 0;
    for (size_t k = 0; k < width; ++k) {
      char c = text[i + k];
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
      out = out * 10 + (c - '0');
    }
    i += width;
    return true;
  };
  auto expect = [&](char c) {
    if (i < text.size() && text[i] == c) {
      ++i;
      return true;
    }
    return false;
  };
  long long y, mo, d, h = 0, mi = 0, s = 0;
  if (!number(4, y) || !expect('-') || !number(2, mo) || !expect('-') || !number(2, d))
    return fail();
  year_month_day ymd{year(static_cast<int>(y)), month(static_cast<unsigned>(mo)),
                     day(static_cast<unsigned>(d))};
  // Rejects days the calendar lacks, such as 30 February, which the digit checks let through.
  if (!ymd.ok()) return fail();
  Ticks fraction{0};
  DateTimeOffset result;
  if (i < text.size() && (text[i] == 'T' || text[i] == ' ')) {
    ++i;
    if (!number(2, h) || !expect(':') || !number(2, mi)) return fail();
    // Seconds may be left out, but a second colon must be followed by two digits.
    if (expect(':') && !number(2, s)) return fail();
    if (h > 23 || mi > 59 || s > 59) return fail();
    if (expect('.') || expect(',')) {
      // Digits beyond the seventh are below one tick and dropped.
      long long scale = 1000000;
      size_t start = i;
      while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        // The first digit is worth 1000000 ticks, so ".5" adds 5000000 and ".25" adds 2000000 +
        // 500000. After seven digits the scale is 0 and further ones add nothing.
        fraction += Ticks((text[i] - '0') * scale);
        scale /= 10;
        ++i;
      }
      if (i == start) return fail();
    }
    if (expect('Z') || expect('z')) {
      // UTC
    } else if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      int sign = text[i] == '-' ? -1 : 1;
      ++i;
      long long oh, om = 0;
      if (!number(2, oh)) return fail();
      if (expect(':')) {
        if (!number(2, om)) return fail();
      } else if (i < text.size()) {
        // Without a colon, anything left must start with two minute digits: "+02", "+0200" and
        // "+02:00" all give 120 minutes.
        if (!number(2, om)) return fail();
      }
      if (oh > 14 || om > 59) return fail();
      result.offset = minutes(sign * (oh * 60 + om));
    }
  }
  // Leftover characters make the whole text invalid. A date alone also arrives here, with its time
  // still zero.
  if (i != text.size()) return fail();
  SysTicks local = sys_days(ymd) + hours(h) + minutes(mi) + seconds(s) + fraction;
  // For 10:20:30 at +02:00 the stored instant is 08:20:30.
  result.utc = local - result.offset;
  return result;
}

}  // namespace backend::runtime

backend::runtime::DateTimeOffset json::Codec<backend::runtime::DateTimeOffset>::FromJson(
    const json::Value& v) {
  if (!v.is_string()) throw json::Error("expected a date-time text");
  try {
    return backend::runtime::DateTimeOffset::Parse(v.get_string());
  } catch (const backend::runtime::FormatError& e) {
    throw json::Error(e.what());
  }
}
