#include "localecodes.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

struct Replacement
{
    std::u16string_view deprecated;
    std::u16string_view preferred;
};

constexpr Replacement twoLetterLanguages[] = {
    {u"in", u"id"}, {u"iw", u"he"}, {u"ji", u"yi"}, {u"jw", u"jv"}, {u"mo", u"ro"},
};

// Every table is sorted by the deprecated subtag for the binary search. Regenerate with
// tools/gen-deprecated-language-codes.sh.
constexpr Replacement threeLetterLanguages[] = {
#include "deprecatedlanguagecodes.inc"
};

constexpr Replacement regions[] = {
    {u"BU", u"MM"}, {u"DD", u"DE"}, {u"FX", u"FR"}, {u"TP", u"TL"}, {u"YD", u"YE"}, {u"ZR", u"CD"},
};

constexpr bool sortedByDeprecated(const Replacement *begin, const Replacement *end)
{
    return std::is_sorted(
        begin, end, [](const Replacement &a, const Replacement &b) { return a.deprecated < b.deprecated; });
}
static_assert(sortedByDeprecated(std::begin(twoLetterLanguages), std::end(twoLetterLanguages)));
static_assert(sortedByDeprecated(std::begin(threeLetterLanguages), std::end(threeLetterLanguages)));
static_assert(sortedByDeprecated(std::begin(regions), std::end(regions)));

QString replaced(const QString &code, const Replacement *begin, const Replacement *end)
{
    const std::u16string_view key(reinterpret_cast<const char16_t *>(code.utf16()), code.size());
    const auto found = std::lower_bound(begin, end, key, [](const Replacement &entry, std::u16string_view k) {
        return entry.deprecated < k;
    });
    if (found == end || found->deprecated != key)
        return code;
    return QString::fromUtf16(found->preferred.data(), qsizetype(found->preferred.size()));
}

} // namespace

QString canonicalLanguageCode(const QString &language)
{
    if (language.size() == 2)
        return replaced(language, std::begin(twoLetterLanguages), std::end(twoLetterLanguages));
    if (language.size() == 3)
        return replaced(language, std::begin(threeLetterLanguages), std::end(threeLetterLanguages));
    return language;
}

QString canonicalRegionCode(const QString &region)
{
    return replaced(region, std::begin(regions), std::end(regions));
}
