#pragma once

#include "cupertinolocalizations.h"
#include "materiallocalizations.h"

// The iOS-style labels for Pashto: the seven selection-menu labels come from the Pashto selection-menu
// set (Pashto cut, copy, paste and select all; its share, search and look-up labels are the English
// ones), everything else stays English. Holds its own copy of that set, fixed at creation.
class PashtoCupertinoLocalizations : public CupertinoLocalizations
{
public:
    explicit PashtoCupertinoLocalizations(MaterialLocalizations materialLocalizations);

    const MaterialLocalizations &materialLocalizations() const { return m_material; }

    QString cutButtonLabel() const override;
    QString copyButtonLabel() const override;
    QString pasteButtonLabel() const override;
    QString selectAllButtonLabel() const override;
    QString shareButtonLabel() const override;
    QString searchWebButtonLabel() const override;
    QString lookUpButtonLabel() const override;

private:
    MaterialLocalizations m_material;
};
