#include "colorscheme.h"

// Placeholder colours until the generated schemes are in: the light and dark Material baselines of a
// blue seed, close enough to draw the screens.
ColorScheme *ColorScheme::light(QObject *parent)
{
    auto *s = new ColorScheme(parent);
    s->primary = QColor(0x2563C9); s->onPrimary = Qt::white;
    s->primaryContainer = QColor(0xD9E2FF); s->onPrimaryContainer = QColor(0x001A43);
    s->secondary = QColor(0x575E71); s->onSecondary = Qt::white;
    s->secondaryContainer = QColor(0xDBE2F9); s->onSecondaryContainer = QColor(0x141B2C);
    s->tertiary = QColor(0x715573); s->onTertiary = Qt::white;
    s->tertiaryContainer = QColor(0xFBD7FC); s->onTertiaryContainer = QColor(0x29132D);
    s->error = QColor(0xBA1A1A); s->onError = Qt::white;
    s->errorContainer = QColor(0xFFDAD6); s->onErrorContainer = QColor(0x410002);
    s->background = QColor(0xFAF9FF); s->onBackground = QColor(0x1A1B20);
    s->surface = QColor(0xFAF9FF); s->onSurface = QColor(0x1A1B20);
    s->surfaceVariant = QColor(0xE1E2EC); s->onSurfaceVariant = QColor(0x44474F);
    s->surfaceDim = QColor(0xDAD9E0); s->surfaceBright = QColor(0xFAF9FF);
    s->surfaceContainerLowest = Qt::white; s->surfaceContainerLow = QColor(0xF4F3FA);
    s->surfaceContainer = QColor(0xEEEDF4); s->surfaceContainerHigh = QColor(0xE8E7EF);
    s->surfaceContainerHighest = QColor(0xE3E2E9);
    s->outline = QColor(0x757780); s->outlineVariant = QColor(0xC5C6D0);
    s->inverseSurface = QColor(0x2F3036); s->inverseOnSurface = QColor(0xF1F0F7);
    s->inversePrimary = QColor(0xB0C6FF); s->shadow = Qt::black; s->scrim = Qt::black;
    return s;
}

ColorScheme *ColorScheme::dark(QObject *parent)
{
    auto *s = new ColorScheme(parent);
    s->primary = QColor(0xB0C6FF); s->onPrimary = QColor(0x002D6C);
    s->primaryContainer = QColor(0x0D4398); s->onPrimaryContainer = QColor(0xD9E2FF);
    s->secondary = QColor(0xBFC6DC); s->onSecondary = QColor(0x293041);
    s->secondaryContainer = QColor(0x3F4759); s->onSecondaryContainer = QColor(0xDBE2F9);
    s->tertiary = QColor(0xDEBCDF); s->onTertiary = QColor(0x402843);
    s->tertiaryContainer = QColor(0x583E5B); s->onTertiaryContainer = QColor(0xFBD7FC);
    s->error = QColor(0xFFB4AB); s->onError = QColor(0x690005);
    s->errorContainer = QColor(0x93000A); s->onErrorContainer = QColor(0xFFDAD6);
    s->background = QColor(0x121318); s->onBackground = QColor(0xE3E2E9);
    s->surface = QColor(0x121318); s->onSurface = QColor(0xE3E2E9);
    s->surfaceVariant = QColor(0x44474F); s->onSurfaceVariant = QColor(0xC5C6D0);
    s->surfaceDim = QColor(0x121318); s->surfaceBright = QColor(0x38393F);
    s->surfaceContainerLowest = QColor(0x0C0E13); s->surfaceContainerLow = QColor(0x1A1B20);
    s->surfaceContainer = QColor(0x1E1F25); s->surfaceContainerHigh = QColor(0x282A2F);
    s->surfaceContainerHighest = QColor(0x33353A);
    s->outline = QColor(0x8F9099); s->outlineVariant = QColor(0x44474F);
    s->inverseSurface = QColor(0xE3E2E9); s->inverseOnSurface = QColor(0x2F3036);
    s->inversePrimary = QColor(0x2563C9); s->shadow = Qt::black; s->scrim = Qt::black;
    return s;
}
