#pragma once

#include <array>
#include <string_view>

// The messages every catalogue answers, in the order of the English resource file: the one list of
// message keys. The generator writes from it the AppLocalizations functions, the screens' Messages
// (a property for each plain text, a call for each message with parameters), the MessageKey enum and
// the key table of MessageText, so a new message is added here and in the resource files only. Parameter
// types: `int` is a 64-bit count, `string` a QString.
struct MessageParameter
{
    std::string_view name;
    std::string_view type;
};

struct MessageSchema
{
    std::string_view key;
    std::array<MessageParameter, 2> parameters{};
    bool plural = false;

    int parameterCount() const { return int(!parameters[0].name.empty()) + int(!parameters[1].name.empty()); }
};

inline constexpr std::array<MessageSchema, 75> messageSchemas{{
    {"appTitle"},
    {"corvetta"},
    {"corvettaDescription"},
    {"addressCopied"},
    {"androidDevice"},
    {"clearSelection"},
    {"closeDialog"},
    {"copyAddress"},
    {"copyGuideLink"},
    {"copyStoreLink"},
    {"deviceGone"},
    {"devices"},
    {"emptyHelp"},
    {"enable"},
    {"enabled"},
    {"enabling"},
    {"getOnGooglePlay"},
    {"languageMenu"},
    {"linkCopied"},
    {"linkOpenFailed"},
    {"missingAdb"},
    {"missingAddress"},
    {"offline"},
    {"queued"},
    {"ready"},
    {"rejected"},
    {"retry"},
    {"retryFailed"},
    {"scanGuide"},
    {"scanStore"},
    {"selectAll"},
    {"serverUnavailable"},
    {"showQrCode"},
    {"starting"},
    {"systemDefaultLanguage"},
    {"timedOut"},
    {"unauthorized"},
    {"usbAccess"},
    {"usbDebuggingGuide"},
    {"working"},
    {"commandCopied"},
    {"copyConnectCommand"},
    {"reachable"},
    {"turnOff"},
    {"turnOffRejected"},
    {"turnedOff"},
    {"turningOff"},
    {"unreachableOtherNetwork"},
    {"unreachableRefused"},
    {"unreachableTimedOut"},
    {"batchProgress", {{{"finished", "int"}, {"total", "int"}}}},
    {"enabledSummary", {{{"enabledCount", "int"}, {"total", "int"}}}},
    {"selectionCount", {{{"count", "int"}, {}}}, true},
    {"deviceSelection", {{{"deviceName", "string"}, {}}}},
    {"linkQrCode", {{{"linkTitle", "string"}, {}}}},
    {"unreachableNoRoute", {{{"interfaceName", "string"}, {"interfaceAddress", "string"}}}},
    {"adbDoesNotRun"},
    {"adbLookedIn"},
    {"chooseAdb"},
    {"chooseAdbTitle"},
    {"chooseAdbHint"},
    {"adbPath"},
    {"adbChecking"},
    {"adbPathNoAdb"},
    {"useThisAdb"},
    {"cancel"},
    {"downloadPlatformTools"},
    {"adbVersionUnknown"},
    {"adbFromChosen"},
    {"adbFromBesideProgram"},
    {"adbFromAndroidHome"},
    {"adbFromAndroidSdkRoot"},
    {"adbFromSdkDefault"},
    {"adbFromPath"},
    {"adbVersion", {{{"version", "string"}, {}}}},
}};

inline constexpr std::string_view textSelectionKey = "@textSelection";
inline constexpr std::array<std::string_view, 7> textSelectionLabels{
    "cut", "copy", "paste", "selectAll", "share", "searchWeb", "lookUp",
};
inline constexpr std::array<std::string_view, 6> pluralFormNames{"zero", "one",  "two",
                                                                 "few",  "many", "other"};
