#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects what is logged while it lives, "<category>: <message>" a line. One at a time.
class LogCapture
{
public:
    LogCapture()
        : m_previous(qInstallMessageHandler(&LogCapture::handle))
    {
        s_lines.clear();
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    Q_DISABLE_COPY_MOVE(LogCapture)

    QStringList lines() const { return s_lines; }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        s_lines << QString::fromUtf8(context.category) + QStringLiteral(": ") + message;
    }

    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};
