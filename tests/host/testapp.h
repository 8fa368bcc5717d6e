#pragma once

#include <QColor>
#include <QObject>

#include <functional>

// The shape of the application's root as the window reads it: app.theme.colors.surface, and
// app.page.requestExit() answered by app.page.exitAllowed().
class TestColors : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
public:
    QColor surface{0x1a, 0x2b, 0x3c};
};

class TestTheme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TestColors *colors READ colors CONSTANT)
public:
    TestColors *colors() { return &m_colors; }

private:
    TestColors m_colors;
};

class TestPage : public QObject
{
    Q_OBJECT
public:
    // What the page does when asked: nothing by default (it never allows the exit).
    std::function<void(TestPage &)> onRequest;
    int requests = 0;
    int allowed = 0;

    Q_INVOKABLE void requestExit()
    {
        ++requests;
        if (onRequest)
            onRequest(*this);
    }
    void allow()
    {
        ++allowed;
        Q_EMIT exitAllowed();
    }

Q_SIGNALS:
    void exitAllowed();
};

class TestApp : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TestTheme *theme READ theme CONSTANT)
    Q_PROPERTY(TestPage *page READ page CONSTANT)
public:
    TestTheme *theme() { return &m_theme; }
    TestPage *page() { return &m_page; }

private:
    TestTheme m_theme;
    TestPage m_page;
};
