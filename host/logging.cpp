#include "logging.h"

Q_LOGGING_CATEGORY(lcHost, "pelmora.host", QtWarningMsg)
