#include "textselectionlabels.h"

#include "l10n/materiallocalizationsdelegate.h"
#include "l10n/pashtocupertinodelegate.h"

using namespace Qt::StringLiterals;

TextSelectionLabels::TextSelectionLabels(const AppLocale &locale, QObject *parent)
    : QObject(parent)
{
    // The providers in the root's order: the Pashto set first, then the general one.
    if (const PashtoCupertinoDelegate pashto; pashto.isSupported(locale)) {
        const auto labels = pashto.load(locale);
        m_copy = labels->copyButtonLabel();
        m_selectAll = labels->selectAllButtonLabel();
        return;
    }
    const MaterialLocalizationsDelegate material;
    const MaterialLocalizations labels = material.isSupported(locale)
                                             ? material.load(locale)
                                             : material.load(AppLocale(u"en"_s));
    m_copy = labels.copyButtonLabel();
    m_selectAll = labels.selectAllButtonLabel();
}
