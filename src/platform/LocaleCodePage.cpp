// Locale names to the ANSI code pages Windows gives the same languages.
#include "platform/LocaleCodePage.h"

#include <array>
#include <string_view>

namespace tovrin::platform {
namespace {

// One language code and the ANSI code page used for it.
struct LanguagePage {
    std::string_view language;
    int codePage;
};

// Matched exactly against the part of the name before '_', and the first matching entry wins.
constexpr std::array<LanguagePage, 43> kPages{{
    {"ru", 1251}, {"uk", 1251}, {"be", 1251},  {"bg", 1251}, {"mk", 1251}, {"sr", 1251},  {"kk", 1251},  {"ky", 1251},
    {"tt", 1251}, {"mn", 1251}, {"ba", 1251},  {"tg", 1251}, {"pl", 1250}, {"cs", 1250},  {"sk", 1250},  {"hu", 1250},
    {"sl", 1250}, {"hr", 1250}, {"bs", 1250},  {"ro", 1250}, {"sq", 1250}, {"hsb", 1250}, {"dsb", 1250}, {"el", 1253},
    {"tr", 1254}, {"az", 1254}, {"uz", 1254},  {"he", 1255}, {"yi", 1255}, {"ar", 1256},  {"fa", 1256},  {"ur", 1256},
    {"ps", 1256}, {"ug", 1256}, {"ckb", 1256}, {"lt", 1257}, {"lv", 1257}, {"et", 1257},  {"vi", 1258},  {"th", 874},
    {"ja", 932},  {"zh", 936},  {"ko", 949},
}};

}  // namespace

int CodePageOfLocale(const std::string& locale) {
    std::string_view name = locale;
    std::string_view modifier;
    // The '@' modifier is split off first, so "sr_RS@latin" gives the name "sr_RS" and the
    // modifier "latin".
    if (auto at = name.find('@'); at != std::string_view::npos) {
        modifier = name.substr(at + 1);
        name = name.substr(0, at);
    }
    // The encoding after '.' is dropped, so "ru_RU.UTF-8" becomes "ru_RU".
    name = name.substr(0, name.find('.'));
    std::string_view language = name.substr(0, name.find('_'));
    // No '_' leaves the territory empty. "zh_TW" gives "TW".
    std::string_view territory = name.find('_') == std::string_view::npos ? "" : name.substr(name.find('_') + 1);

    // These cases are checked before the table, which would give 1251 for "sr" and 936 for any
    // "zh".
    if (language == "sr" && modifier == "latin") return 1250;
    if (language == "zh" && (territory == "TW" || territory == "HK" || territory == "MO")) return 950;
    for (const auto& entry : kPages)
        if (entry.language == language) return entry.codePage;
    // Unknown languages fall through to here, as do "C" and "POSIX" and an empty name.
    return 1252;
}

}  // namespace tovrin::platform
