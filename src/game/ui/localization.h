#pragma once
// The game's side of the localisation service: one service per thread (like the rest of the
// game's statics), texts by LKeys, the language as a LanguageCode, and the font-size rule of
// localised labels.
#include <filesystem>
#include <string>
#include <string_view>

#include "game/ui/language_code.h"
#include "game/ui/lkeys.h"
#include "l10n/localizer.h"

namespace bluff {

inline constexpr std::string_view kTextsFile = "assets/l10n/texts.csv";

// Texts are shorter in English; every other language gets a smaller font so that labels styled
// for English still fit.
inline constexpr int kNonEnglishFontShrink = 5;

l10n::Localizer& LocalizationService();

// Loads the texts (kTextsFile relative to the working directory by default) and starts in
// `stored_language` when that names a language, else in English. Throws l10n::CsvError with the
// line number for a table that does not parse, and std::runtime_error for a missing file or a
// table without a column for every LanguageCode. On error the previous texts stay.
void InitLocalization(const std::filesystem::path& csv = kTextsFile,
                      std::string_view stored_language = {});

// The service's text for the member name of `key` in the current language.
std::string GetLocTxt(LKeys key);

// English when the service is in a language the game does not know.
LanguageCode CurrentLanguage();
void SetLanguage(LanguageCode code);

// The size a localised label uses for a style's font size in `language`. Never below 1, so that
// a tiny style cannot end up with no font at all.
int LocalizedFontSize(int styled_size, LanguageCode language);

}  // namespace bluff
