// GdprTexts are the consent screens' texts in the eleven languages the game knows (any other
// language gets the English ones): the heading, the accept caption, the do-not-sell switch's
// caption, the description around its links to the terms and privacy pages, and the privacy
// button's caption. The pages' addresses are settings. Plain values; any thread.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Settings;
}

namespace VadavAzavov::TarvoLibs::GDPR {

struct GdprTexts {
  std::string_view heading, accept, consent;
  // The description: the text before the terms link, the link's words, the connecting words,
  // the privacy link's words and the closing text.
  std::string_view beforeTerms, terms, between, privacy, after;

  // By the system language's English name ("German").
  static const GdprTexts& For(std::string_view systemLanguage);
  static std::string_view PrivacyButtonCaption(std::string_view systemLanguage);

  // The rich-text description: each link's identifier is its page's address, its words in
  // `linkColor` ("#E54C5D").
  std::string Description(std::string_view linkColor) const;

  static void DefineSettings(engine::Settings& settings);
};

}  // namespace VadavAzavov::TarvoLibs::GDPR
