/*
 * Serves a fixed table of language tags and names as a flat list with one extra row in front. Row
 * 0 is the system default and row n is names[n - 1]; rowCount(), data() and indexOfTag() share
 * this shift and must change together. The table never changes at run time, so the model announces
 * no changes and can hand out strings that point straight into it.
 */
#include "languagemenumodel.h"

namespace {

// Table order is menu order: sorted by tag, a regional variant after its base language. The bound
// 82 is repeated in the declaration and definition of languages(), so a new entry changes all
// three. An entry too many does not compile, but one too few leaves an empty row at the end.
const LanguageMenuModel::Language names[82] = {
    {u"af", u"Afrikaans"},
    {u"am", u"አማርኛ"},
    {u"ar", u"العربية"},
    {u"as", u"অসমীয়া"},
    {u"az", u"Azərbaycan"},
    {u"be", u"Беларуская"},
    {u"bg", u"Български"},
    {u"bn", u"বাংলা"},
    {u"bs", u"Bosanski"},
    {u"ca", u"Català"},
    {u"cs", u"Čeština"},
    {u"cy", u"Cymraeg"},
    {u"da", u"Dansk"},
    {u"de", u"Deutsch"},
    {u"el", u"Ελληνικά"},
    {u"en", u"English"},
    {u"es", u"Español"},
    {u"es-US", u"Español (Estados Unidos)"},
    {u"et", u"Eesti"},
    {u"eu", u"Euskara"},
    {u"fa", u"فارسی"},
    {u"fi", u"Suomi"},
    {u"fil", u"Filipino"},
    {u"fr", u"Français"},
    {u"fr-CA", u"Français (Canada)"},
    {u"gl", u"Galego"},
    {u"gu", u"ગુજરાતી"},
    {u"he", u"עברית"},
    {u"hi", u"हिन्दी"},
    {u"hr", u"Hrvatski"},
    {u"hu", u"Magyar"},
    {u"hy", u"Հայերեն"},
    {u"id", u"Bahasa Indonesia"},
    {u"is", u"Íslenska"},
    {u"it", u"Italiano"},
    {u"ja", u"日本語"},
    {u"ka", u"ქართული"},
    {u"kk", u"Қазақ"},
    {u"km", u"ខ្មែរ"},
    {u"kn", u"ಕನ್ನಡ"},
    {u"ko", u"한국어"},
    {u"ky", u"Кыргыз"},
    {u"lo", u"ລາວ"},
    {u"lt", u"Lietuvių"},
    {u"lv", u"Latviešu"},
    {u"mk", u"Македонски"},
    {u"ml", u"മലയാളം"},
    {u"mn", u"Монгол"},
    {u"mr", u"मराठी"},
    {u"ms", u"Melayu"},
    {u"my", u"မြန်မာ"},
    {u"nb", u"Norsk Bokmål"},
    {u"ne", u"नेपाली"},
    {u"nl", u"Nederlands"},
    {u"no", u"Norsk"},
    {u"or", u"ଓଡ଼ିଆ"},
    {u"pa", u"ਪੰਜਾਬੀ"},
    {u"pl", u"Polski"},
    {u"ps", u"پښتو"},
    {u"pt", u"Português"},
    {u"pt-BR", u"Português (Brasil)"},
    {u"ro", u"Română"},
    {u"ru", u"Русский"},
    {u"si", u"සිංහල"},
    {u"sk", u"Slovenčina"},
    {u"sl", u"Slovenščina"},
    {u"sq", u"Shqip"},
    {u"sr", u"Српски"},
    {u"sv", u"Svenska"},
    {u"sw", u"Kiswahili"},
    {u"ta", u"தமிழ்"},
    {u"te", u"తెలుగు"},
    {u"th", u"ไทย"},
    {u"tr", u"Türkçe"},
    {u"uk", u"Українська"},
    {u"ur", u"اردو"},
    {u"uz", u"Oʻzbek"},
    {u"vi", u"Tiếng Việt"},
    {u"zh", u"简体中文"},
    {u"zh-HK", u"繁體中文（香港）"},
    {u"zh-TW", u"繁體中文（台灣）"},
    {u"zu", u"isiZulu"},
};

} // namespace

// Returns a reference to the whole array, so callers keep its size for std::size and range loops.
// The system default is not in it: index 0 here is row 1 of the model.
const LanguageMenuModel::Language (&LanguageMenuModel::languages())[82]
{
    return names;
}

int LanguageMenuModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent gets 0; the top level has 82 + 1 = 83 rows.
    return parent.isValid() ? 0 : int(std::size(names)) + 1;
}

QVariant LanguageMenuModel::data(const QModelIndex &index, int role) const
{
    // Lets through only rows 0 to 82 of this model, which keeps names[row - 1] below within 0 to
    // 81.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // The label stays empty here; a view has to see labelFromCatalogue and look up labelKey
    // instead.
    if (index.row() == 0) {
        switch (role) {
        case TagRole:
        case LabelRole:
            return QString();
        case LabelFromCatalogueRole:
            return true;
        case LabelKeyRole:
            return QVariant::fromValue(MessageKey::systemDefaultLanguage);
        default:
            return {};
        }
    }
    const Language &language = names[index.row() - 1];
    switch (role) {
    case TagRole:
        // Wraps the literal's characters without copying them. This holds because the literals
        // live as long as the program; text with a shorter life would leave the QString dangling.
        return QString::fromRawData(reinterpret_cast<const QChar *>(language.tag.data()),
                                    qsizetype(language.tag.size()));
    case LabelRole:
        return QString::fromRawData(reinterpret_cast<const QChar *>(language.label.data()),
                                    qsizetype(language.label.size()));
    case LabelFromCatalogueRole:
        return false;
    case LabelKeyRole:
        // Any message will do: the label is the language's own name.
        return QVariant::fromValue(MessageKey::systemDefaultLanguage);
    default:
        return {};
    }
}

QHash<int, QByteArray> LanguageMenuModel::roleNames() const
{
    // Delegates read the roles by these names, so renaming one breaks the QML that uses it.
    return {{TagRole, "tag"},
            {LabelRole, "label"},
            {LabelFromCatalogueRole, "labelFromCatalogue"},
            {LabelKeyRole, "labelKey"}};
}

int LanguageMenuModel::indexOfTag(const QString &tag) const
{
    if (tag.isEmpty())
        return 0;
    for (qsizetype i = 0; i < qsizetype(std::size(names)); ++i) {
        // The match is exact, case included, with no fallback from a region to its language: "am"
        // at index 1 gives row 2, while "pt-PT" gives -1.
        if (QStringView(names[i].tag.data(), qsizetype(names[i].tag.size())) == tag)
            return int(i) + 1;
    }
    return -1;
}
