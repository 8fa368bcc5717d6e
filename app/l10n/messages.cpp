#include "messages.h"

Messages::Messages(std::shared_ptr<const AppLocalizations> catalogue, bool rightToLeft, QObject *parent)
    : QObject(parent)
    , m_text(std::move(catalogue), rightToLeft)
{}
