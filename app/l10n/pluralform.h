#pragma once

// The forms of a plural message. `zero` is the text for a count of exactly 0 and is not the CLDR zero
// category; every catalogue has `zero` and `other`.
enum class PluralForm { zero, one, two, few, many, other };

// Which of the optional forms a catalogue's plural message has.
struct PluralForms
{
    bool one = false;
    bool two = false;
    bool few = false;
    bool many = false;
};
