#include "logging.h"

Q_LOGGING_CATEGORY(lcMain, "pelmora.main", QtWarningMsg)
