/*
 * Holds a set of colours as public fields and offers each to QML as a property, all sharing one
 * change signal. Theme keeps four such objects: two generated schemes, the one being drawn with,
 * and a snapshot of where a transition began. New colours come in through blend, or through
 * assign, which is a blend with both ends alike, and bindings hear of them through the signal. An
 * object made with the inherited constructor starts with invalid QColors, so it has to be filled
 * before anything is drawn with it.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The colour roles of one Material 3 scheme (light or dark) generated from the seed colour. The two
// generated schemes never change; the one the screens draw with (Theme::shown) moves between them.
class ColorScheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The schemes come from Theme.")
    Q_PROPERTY(QColor primary MEMBER primary NOTIFY changed)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary NOTIFY changed)
    Q_PROPERTY(QColor primaryContainer MEMBER primaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onPrimaryContainer MEMBER onPrimaryContainer NOTIFY changed)
    Q_PROPERTY(QColor secondary MEMBER secondary NOTIFY changed)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary NOTIFY changed)
    Q_PROPERTY(QColor secondaryContainer MEMBER secondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onSecondaryContainer MEMBER onSecondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor tertiary MEMBER tertiary NOTIFY changed)
    Q_PROPERTY(QColor onTertiary MEMBER onTertiary NOTIFY changed)
    Q_PROPERTY(QColor tertiaryContainer MEMBER tertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor onTertiaryContainer MEMBER onTertiaryContainer NOTIFY changed)
    Q_PROPERTY(QColor error MEMBER error NOTIFY changed)
    Q_PROPERTY(QColor onError MEMBER onError NOTIFY changed)
    Q_PROPERTY(QColor errorContainer MEMBER errorContainer NOTIFY changed)
    Q_PROPERTY(QColor onErrorContainer MEMBER onErrorContainer NOTIFY changed)
    Q_PROPERTY(QColor background MEMBER background NOTIFY changed)
    Q_PROPERTY(QColor onBackground MEMBER onBackground NOTIFY changed)
    Q_PROPERTY(QColor surface MEMBER surface NOTIFY changed)
    Q_PROPERTY(QColor onSurface MEMBER onSurface NOTIFY changed)
    Q_PROPERTY(QColor surfaceVariant MEMBER surfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor onSurfaceVariant MEMBER onSurfaceVariant NOTIFY changed)
    Q_PROPERTY(QColor surfaceDim MEMBER surfaceDim NOTIFY changed)
    Q_PROPERTY(QColor surfaceBright MEMBER surfaceBright NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLowest MEMBER surfaceContainerLowest NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerLow MEMBER surfaceContainerLow NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainer MEMBER surfaceContainer NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHigh MEMBER surfaceContainerHigh NOTIFY changed)
    Q_PROPERTY(QColor surfaceContainerHighest MEMBER surfaceContainerHighest NOTIFY changed)
    Q_PROPERTY(QColor outline MEMBER outline NOTIFY changed)
    Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant NOTIFY changed)
    Q_PROPERTY(QColor inverseSurface MEMBER inverseSurface NOTIFY changed)
    Q_PROPERTY(QColor inverseOnSurface MEMBER inverseOnSurface NOTIFY changed)
    Q_PROPERTY(QColor inversePrimary MEMBER inversePrimary NOTIFY changed)
    Q_PROPERTY(QColor shadow MEMBER shadow NOTIFY changed)
    Q_PROPERTY(QColor scrim MEMBER scrim NOTIFY changed)

public:
    using QObject::QObject;

    // The generated schemes of the seed 0xFF2563C9.
    static ColorScheme *light(QObject *parent);
    // Theme passes itself as the parent and never deletes the result, so the parent has to own it.
    static ColorScheme *dark(QObject *parent);

    // Every role at `progress` (0 to 1) of the way from `from` to `to`; signals when anything moved.
    void blend(const ColorScheme &from, const ColorScheme &to, qreal progress);
    // With both ends equal the progress makes no difference, so this copies every role and still
    // signals the way blend does.
    void assign(const ColorScheme &other) { blend(other, other, 0); }

Q_SIGNALS:
    // One emission makes QML read all bindings on this object's colours again. Writing a property
    // from QML emits it when the value differs; assigning a field from C++ does not.
    void changed();

public:

    // A new role needs a field, a Q_PROPERTY line, and a place in blend and both generated
    // schemes.
    QColor primary;
    QColor onPrimary;
    QColor primaryContainer;
    QColor onPrimaryContainer;
    QColor secondary;
    QColor onSecondary;
    QColor secondaryContainer;
    QColor onSecondaryContainer;
    QColor tertiary;
    QColor onTertiary;
    QColor tertiaryContainer;
    QColor onTertiaryContainer;
    QColor error;
    QColor onError;
    QColor errorContainer;
    QColor onErrorContainer;
    QColor background;
    QColor onBackground;
    QColor surface;
    QColor onSurface;
    QColor surfaceVariant;
    // Theme::toneColor uses this for the neutral tone and as its fallback.
    QColor onSurfaceVariant;
    QColor surfaceDim;
    QColor surfaceBright;
    // The five container roles are steps of emphasis, not of lightness: in Material 3 they darken
    // towards the highest in a light scheme and lighten in a dark one.
    QColor surfaceContainerLowest;
    QColor surfaceContainerLow;
    QColor surfaceContainer;
    QColor surfaceContainerHigh;
    QColor surfaceContainerHighest;
    QColor outline;
    QColor outlineVariant;
    // The inverse roles go together: inverseOnSurface and inversePrimary are meant to be read on
    // inverseSurface.
    QColor inverseSurface;
    QColor inverseOnSurface;
    QColor inversePrimary;
    QColor shadow;
    QColor scrim;
};
