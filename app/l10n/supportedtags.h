#pragma once

#include <array>
#include <string_view>

// The tags of the supported locales, in the order the language menu lists them: 77 languages, each
// regional variant directly after its language. Every tag has one resource file in translations/ and
// one generated catalogue; the catalogue generator checks that its list from CMake is this one.
inline constexpr std::array<std::u16string_view, 82> supportedLocaleTags{
    u"af",    u"am", u"ar", u"as", u"az", u"be",    u"bg", u"bn",    u"bs",    u"ca", u"cs",  u"cy",
    u"da",    u"de", u"el", u"en", u"es", u"es-US", u"et", u"eu",    u"fa",    u"fi", u"fil", u"fr",
    u"fr-CA", u"gl", u"gu", u"he", u"hi", u"hr",    u"hu", u"hy",    u"id",    u"is", u"it",  u"ja",
    u"ka",    u"kk", u"km", u"kn", u"ko", u"ky",    u"lo", u"lt",    u"lv",    u"mk", u"ml",  u"mn",
    u"mr",    u"ms", u"my", u"nb", u"ne", u"nl",    u"no", u"or",    u"pa",    u"pl", u"ps",  u"pt",
    u"pt-BR", u"ro", u"ru", u"si", u"sk", u"sl",    u"sq", u"sr",    u"sv",    u"sw", u"ta",  u"te",
    u"th",    u"tr", u"uk", u"ur", u"uz", u"vi",    u"zh", u"zh-HK", u"zh-TW", u"zu",
};
