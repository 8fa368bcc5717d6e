#include "utf8text.h"

#include <QStringDecoder>

QString utf8Text(QByteArrayView bytes)
{
    // Stateless: a sequence cut off at the end becomes U+FFFD rather than waiting for more bytes.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}
