#pragma once

#include "help_links/urlopener.h"

#include <QList>
#include <QObject>
#include <QUrl>

// A URL opener that answers as the test says: yes, no, not until release(), or by throwing.
class ScriptedUrlOpener : public QObject, public UrlOpener
{
    Q_OBJECT

public:
    enum class Answer { opened, notOpened, later, throws };

    Answer answer = Answer::opened;
    QList<QUrl> requests;
    // Requests answered so far.
    int answered = 0;

    QCoro::Task<bool> open(QUrl url) override;
    // Answers every request still waiting (Answer::later), on the next turn of the event loop.
    void release(bool opened) { Q_EMIT released(opened); }

Q_SIGNALS:
    void released(bool opened);
};
