/*
 * Finds the consent texts for a language and builds the rich-text description from them. One
 * constant table holds the screens' texts and another the privacy button's captions; both are
 * searched by the same function and so share one fallback rule. The description joins five pieces
 * of text, two of them turned into links whose addresses come from the global settings. The tables
 * hold views of string literals and live as long as the program, so callers may keep what a lookup
 * returns.
 */
#include "services/consent/GdprTexts.h"

#include <array>
#include <utility>

#include "engine/Settings.h"

namespace VadavAzavov::TarvoLibs::GDPR {
namespace {

// The last entry, with no language, is the English one for every other language.
const std::array<std::pair<std::string_view, GdprTexts>, 11> kTexts = {{
    {"Czech",
     {"Zdravíme!", "PŘIJMOUT A POKRAČOVAT", "Neprodávat/sdílet/cílit na mé osobní údaje",
      "Kliknutím na tlačítko „Přijmout a pokračovat“ souhlasíte s tím, že jste si přečetli naše ",
      "Podmínky používání", " a ", "Osobní údaje", " a souhlasíte s nimi."}},
    {"French",
     {"Bienvenue !", "ACCEPTER ET CONTINUER",
      "Ne pas vendre/partager/cibler mes informations personnelles",
      "En touchant Accepter et continuer, vous confirmez que vous avez lu et que vous acceptez "
      "nos ",
      "conditions d’utilisation", " et notre ", "politique de confidentialité.", ""}},
    {"German",
     {"Herzlich willkommen!", "AKZEPTIEREN UND FORTFAHREN",
      "Meine persönlichen Informationen nicht verkaufen/teilen/zielen",
      "Indem du auf „Akzeptieren und fortfahren“ tippst, bestätigst du, dass du unsere ",
      "Nutzungsbedingungen", " und ", "Datenschutzerklärung", " akzeptierst."}},
    {"Indonesian",
     {"Selamat datang!", "TERIMA DAN LANJUTKAN",
      "Jangan menjual/membagikan/menarget informasi pribadi saya",
      "Dengan menekan tombol Terima dan Lanjutkan, Anda mengonfirmasi bahwa Anda telah meninjau "
      "dan menerima ",
      "Syarat Penggunaan", " dan ", "Kebijakan Privasi.", ""}},
    {"Italian",
     {"Ti diamo il benvenuto!", "ACCETTA E CONTINUA",
      "Non vendere/condividere/mirare le mie informazioni personali",
      "Toccando Accetta e Continua, confermi di aver letto e accettato le nostre ",
      "Condizioni di Utilizzo", " e ", "Normativa sulla Privacy.", ""}},
    {"Polish",
     {"Witaj!", "ZAAKCEPTUJ I KONTYNUUJ",
      "Nie sprzedawać/dzielić się/docierać do moich danych osobowych",
      "Naciskając przycisk Zaakceptuj i kontynuuj, potwierdzasz, że znasz i wyrażasz zgodę na "
      "nasze ",
      "Warunki użytkowania", " oraz ", "Politykę prywatności.", ""}},
    {"Portuguese",
     {"Bem-vindo!", "ACEITAR E CONTINUAR",
      "Não vender/compartilhar/direcionar minhas informações pessoais",
      "Ao clicar em Aceitar e Continuar, você confirma que leu e aceitou nossos ", "Termos de Uso",
      " e ", "Política de Privacidade.", ""}},
    {"Russian",
     {"Добро пожаловать!", "ПРИНЯТЬ И ПРОДОЛЖИТЬ",
      "Не продавать/разглашать/нацеливать мои личные данные",
      "Нажав принять и продолжить, вы подтверждаете что ознакомились и согласились с нашими ",
      "Условиями использования", " и ", "Политикой конфиденциальности.", ""}},
    {"Spanish",
     {"¡Te damos la bienvenida!", "ACEPTAR Y CONTINUAR",
      "No vender/compartir/dirigir mi información personal",
      "Al tocar Aceptar y continuar, confirmas que leíste y aceptaste nuestros ", "Términos de uso",
      " y nuestra ", "Política de privacidad.", ""}},
    {"Vietnamese",
     {"Xin chào!", "CHẤP NHẬN VÀ TIẾP TỤC",
      "Không bán/chia sẻ/nhắm mục tiêu thông tin cá nhân của tôi",
      "Bằng cách nhấn vào Chấp nhận và Tiếp tục, bạn xác nhận rằng mình đã xem và chấp nhận ",
      "Điều khoản Sử dụng", " và ", "Chính sách Bảo mật", " của chúng tôi."}},
    {"",
     {"Welcome!", "ACCEPT AND CONTINUE", "Do not sell/share/target my personal information",
      "By tapping Accept and Continue, you are confirming that you reviewed and accepted our ",
      "Terms of Use", " and ", "Privacy Policy", ""}},
}};

// The order matters only for the last entry, which must stay the English one because the lookup
// falls back to it by position. The count is part of the type: with a count too low the table does
// not compile, while one too high adds blank entries at the end, and an unknown language would
// then get a blank caption. A language added here but not to kTexts would have its own button
// caption and English consent screens.
const std::array<std::pair<std::string_view, std::string_view>, 11> kPrivacyCaptions = {{
    {"Czech", "Nastavení soukromí"},
    {"French", "Paramètres de confidentialité"},
    {"German", "Datenschutzeinstellungen"},
    {"Indonesian", "Pengaturan Privasi"},
    {"Italian", "Impostazioni privacy"},
    {"Polish", "Ustawienia prywatności"},
    {"Portuguese", "Configurações de privacidade"},
    {"Russian", "Настройки конфиденциальности"},
    {"Spanish", "Configuración de privacidad"},
    {"Vietnamese", "Cài đặt quyền riêng tư "},
    {"", "Privacy Settings"},
}};

// T is a whole GdprTexts for one table and a single caption for the other. The search is linear
// and compares names exactly: "German" finds the third entry, while "german" or "Japanese" matches
// none and gets the last one. The result refers into the table, so a table passed here must
// outlive every use of it.
template <class T, size_t N>
const T& ByLanguage(const std::array<std::pair<std::string_view, T>, N>& table,
                    std::string_view language) {
  for (const auto& [name, value] : table) {
    if (name == language) return value;
  }
  return table.back().second;
}

// The colour stands inside the link, so the coloured words are exactly those that can be tapped.
// The address goes between quotes as it is and must not contain a double quote.
// CustomGdprTermsAndPrivacyTMP later gets it back as the link's identifier and opens it, so it has
// to be a complete address.
std::string Link(const std::string& url, std::string_view words, std::string_view color) {
  return "<link=\"" + url + "\"><color=" + std::string(color) + ">" + std::string(words) +
         "</color></link>";
}

}  // namespace

const GdprTexts& GdprTexts::For(std::string_view systemLanguage) {
  return ByLanguage(kTexts, systemLanguage);
}

std::string_view GdprTexts::PrivacyButtonCaption(std::string_view systemLanguage) {
  return ByLanguage(kPrivacyCaptions, systemLanguage);
}

// No spaces are added between the pieces, so each text must bring its own. In German, beforeTerms
// ends in "unsere " with a space, then come the link "Nutzungsbedingungen", " und ", the link
// "Datenschutzerklärung" and " akzeptierst." with a leading space. The addresses are read on each
// call, so a changed setting shows the next time a screen fills its description.
std::string GdprTexts::Description(std::string_view linkColor) const {
  const engine::Settings& settings = engine::Settings::Global();
  return std::string(beforeTerms) + Link(settings.Get("terms_url"), terms, linkColor) +
         std::string(between) + Link(settings.Get("privacy_url"), privacy, linkColor) +
         std::string(after);
}

// Description looks the addresses up by these same names, so a name changed here must change there
// too.
void GdprTexts::DefineSettings(engine::Settings& settings) {
  settings.Define("terms_url", "https://vantora.invalid/terms", "the terms-of-use page");
  settings.Define("privacy_url", "https://vantora.invalid/privacy", "the privacy-policy page");
}

}  // namespace VadavAzavov::TarvoLibs::GDPR
