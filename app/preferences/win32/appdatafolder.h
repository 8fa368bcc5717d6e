#pragma once

// Plain Win32, no Qt: the folder where the per-user preferences live on Windows. The Qt side calls
// appDataFolder(); the other functions are its steps, public so that the tests can drive each rule.

#include <optional>
#include <string>
#include <string_view>

namespace win32 {

// <roaming application data>\<company>\<product> for the running program, created when missing and
// short enough. Nothing when Windows cannot tell where the roaming folder is.
std::optional<std::wstring> appDataFolder();

// A name from the version resource made safe as one folder level. Empty means missing.
std::wstring cleanFolderName(std::wstring_view name);

// Joins the levels under `base`: a company that cleans to nothing drops its level, a product that
// cleans to nothing becomes the program's file name without extension. Creates nothing.
std::wstring appDataFolderUnder(std::wstring_view base, std::wstring_view company, std::wstring_view product,
                                std::wstring_view programPath);

// Creates `folder` and its parents when missing and its path is shorter than 261 characters (longer
// paths are left alone). True when the folder exists afterwards.
bool createFolderIfShort(const std::wstring &folder);

} // namespace win32
