#include "localizationchannel.h"

#include "channel/methodchannel.h"
#include "channel/windowlocalization.h"

#include <QPointer>
#include <QStringDecoder>
#include <QWindow>

#ifdef Q_OS_WIN
#include "win32/windowtitle.h"
#endif

#include <optional>

namespace {

// The bytes up to the first NUL, decoded strictly: any malformed sequence gives nothing.
std::optional<QString> strictUtf8(const std::string &bytes)
{
    const std::size_t end = bytes.find('\0');
    const QByteArrayView text(bytes.data(), qsizetype(end == std::string::npos ? bytes.size() : end));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(text);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

} // namespace

void LocalizationChannel::registerHandler(Messenger *messenger, QWindow *window)
{
    MethodChannel(windowlocalization::channelName, messenger)
        .setMethodCallHandler(
            [window = QPointer<QWindow>(window)](const MethodCall &call, MethodReply reply) {
                OnLocalizationCall(window, call, reply);
            });
}

void LocalizationChannel::OnLocalizationCall(QWindow *window, const MethodCall &call,
                                             const MethodReply &reply)
{
    if (call.method != windowlocalization::method) {
        reply.notImplemented();
        return;
    }
    if (!call.arguments.is<EncodableMap>()) {
        reply.error("bad-arguments");
        return;
    }
    const EncodableValue *entry = call.arguments.find(windowlocalization::titleKey);
    const std::string *bytes = entry ? entry->getIf<std::string>() : nullptr;
    if (!bytes || bytes->empty()) {
        reply.error("bad-arguments");
        return;
    }
    const std::optional<QString> title = strictUtf8(*bytes);
    if (!title) {
        reply.error("invalid-title");
        return;
    }
    if (!window) {
        reply.error("window-title");
        return;
    }
#ifdef Q_OS_WIN
    // Set on the native handle first, where the system can refuse it; Qt's own title follows.
    switch (win32::SetWindowTitleUtf8(reinterpret_cast<HWND>(window->winId()), bytes->c_str())) {
    case win32::TitleOutcome::set:
        break;
    case win32::TitleOutcome::invalidTitle:
        reply.error("invalid-title");
        return;
    case win32::TitleOutcome::refused:
        reply.error("window-title");
        return;
    }
#endif
    window->setTitle(*title);
    reply.success();
}
