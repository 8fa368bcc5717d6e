#pragma once

// Puts AccessibleQuickItem (accessiblequickitem.cpp) in place for every accessible Qt Quick item of the
// process: what assistive technology reads of an item then says when it is disabled (Qt 6.4 reports
// every Qt Quick item as enabled and sensitive) and its name has no right-to-left marks. Calling it
// again does nothing.
void installAccessibleQuickItems();
