// The content files on any text, read as the story file and as the choice pool: each is read or
// refused with json::Error, what is read writes out and reads back to the same text, and every
// condition and change value converts (or is none) without failing.
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "json/Serializer.h"
#include "story/content/ChoiceData.h"
#include "story/content/ContentValue.h"
#include "story/content/StoryData.h"

namespace {

using Stories = std::vector<std::optional<game::StoryData>>;
using ChoicePool = std::vector<std::shared_ptr<game::ChoiceData>>;

void Convert(const json::Value& value) {
  game::ContentValue::Text(value);
  game::ContentValue::Integer(value);
}

void ConvertResults(const std::vector<game::ChoiceResult>& results) {
  for (const game::ChoiceResult& result : results) {
    for (const auto& condition : result.conditions) Convert(condition.value);
    for (const auto& change : result.changes) Convert(change.value);
  }
}

void ConvertChoice(const game::ChoiceData& choice) {
  for (const auto& condition : choice.conditions) Convert(condition.value);
  ConvertResults(choice.results);
}

void Convert(const Stories& stories) {
  for (const auto& story : stories) {
    if (!story) continue;
    for (const auto& item : story->items) Convert(item.value);
    for (const auto& choice : story->choices) {
      if (choice) ConvertChoice(*choice);
    }
    ConvertResults(story->customChanges);
  }
}

void Convert(const ChoicePool& pool) {
  for (const auto& choice : pool) {
    if (choice) ConvertChoice(*choice);
  }
}

template <class T>
void ReadAndRoundTrip(std::string_view text) {
  T content;
  try {
    content = json::Serializer::Read<T>(text);
  } catch (const json::Error&) {
    return;
  }
  Convert(content);
  const std::string written = json::Serializer::Write(content);
  if (json::Serializer::Write(json::Serializer::Read<T>(written)) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadAndRoundTrip<Stories>(text);
  ReadAndRoundTrip<ChoicePool>(text);
  return 0;
}
