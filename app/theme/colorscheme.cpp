/*
 * Fills and blends colour schemes through one table that pairs a colour member with its light and
 * dark values. The two factories and blend() loop over the same rows, so a new role needs a table
 * row but no new code here.
 */
#include "colorscheme.h"

namespace {

struct RoleColours
{
    // A pointer to member, so one loop can reach the same colour in any scheme object.
    QColor ColorScheme::*role;
    QRgb light;
    QRgb dark;
};

// Written by tools/gen-color-schemes.sh; the table names every role, so a role added to the class
// without regenerating stays an invalid QColor, which the scheme tests catch.
constexpr RoleColours roleColours[] = {
#include "colorschemes.inc"
};

ColorScheme *makeScheme(bool dark, QObject *parent)
{
    auto *scheme = new ColorScheme(parent);
    for (const RoleColours &entry : roleColours)
        scheme->*entry.role = QColor::fromRgba(dark ? entry.dark : entry.light);
    return scheme;
}

} // namespace

ColorScheme *ColorScheme::light(QObject *parent)
{
    return makeScheme(false, parent);
}

ColorScheme *ColorScheme::dark(QObject *parent)
{
    return makeScheme(true, parent);
}

// Progress 0 gives `from` and 1 gives `to`; halfway, a channel going from 0.2 to 0.6 is 0.4.
// Values outside that range are not clamped here.
void ColorScheme::blend(const ColorScheme &from, const ColorScheme &to, qreal progress)
{
    const auto mix = [progress](float a, float b) { return a + (b - a) * float(progress); };
    bool moved = false;
    for (const RoleColours &entry : roleColours) {
        const QColor &a = from.*entry.role;
        const QColor &b = to.*entry.role;
        const QColor colour = QColor::fromRgbF(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()),
                                               mix(a.blueF(), b.blueF()), mix(a.alphaF(), b.alphaF()));
        if (this->*entry.role != colour) {
            this->*entry.role = colour;
            moved = true;
        }
    }
    // Emitted once, after the whole loop, so listeners never see a half-blended scheme, and not at
    // all when no colour differs.
    if (moved)
        Q_EMIT changed();
}
