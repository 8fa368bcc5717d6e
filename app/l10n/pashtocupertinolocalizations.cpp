#include "pashtocupertinolocalizations.h"

PashtoCupertinoLocalizations::PashtoCupertinoLocalizations(MaterialLocalizations materialLocalizations)
    : m_material(std::move(materialLocalizations))
{}

QString PashtoCupertinoLocalizations::cutButtonLabel() const
{
    return m_material.cutButtonLabel();
}

QString PashtoCupertinoLocalizations::copyButtonLabel() const
{
    return m_material.copyButtonLabel();
}

QString PashtoCupertinoLocalizations::pasteButtonLabel() const
{
    return m_material.pasteButtonLabel();
}

QString PashtoCupertinoLocalizations::selectAllButtonLabel() const
{
    return m_material.selectAllButtonLabel();
}

QString PashtoCupertinoLocalizations::shareButtonLabel() const
{
    return m_material.shareButtonLabel();
}

QString PashtoCupertinoLocalizations::searchWebButtonLabel() const
{
    return m_material.searchWebButtonLabel();
}

QString PashtoCupertinoLocalizations::lookUpButtonLabel() const
{
    return m_material.lookUpButtonLabel();
}
