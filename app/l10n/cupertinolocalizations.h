#pragma once

#include <QString>

// The iOS-style label set with its English defaults. Qt Quick supplies none, and no language but
// Pashto gets a translated set: every other UI language shows these texts in iOS-style components.
// Subclasses replace single labels.
class CupertinoLocalizations
{
public:
    virtual ~CupertinoLocalizations();

    virtual QString cutButtonLabel() const;
    virtual QString copyButtonLabel() const;
    virtual QString pasteButtonLabel() const;
    virtual QString selectAllButtonLabel() const;
    virtual QString shareButtonLabel() const;
    virtual QString searchWebButtonLabel() const;
    virtual QString lookUpButtonLabel() const;

    virtual QString alertLabel() const;
    virtual QString todayLabel() const;
    virtual QString clearButtonLabel() const;
    virtual QString dismissLabel() const;
    virtual QString searchPlaceholder() const;
};
