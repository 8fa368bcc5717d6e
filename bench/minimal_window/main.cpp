// One ApplicationWindow with a few buttons, a list and checkboxes: what any Material window of Qt Quick
// costs to start, to hold in memory and to leave idle.
//
// It tells when its first frame is on screen in the same words and through the same kind of switch as
// the program does (QT_LOGGING_RULES="minimal.window.debug=true"), so that the two are timed alike.

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcMinimal, "minimal.window", QtWarningMsg)

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(u"Material"_s);

    QQmlApplicationEngine engine;
    engine.load(QUrl(u"qrc:/qt/qml/MinimalWindow/Main.qml"_s));
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    // Connected before the event loop runs, which is where the first frame is drawn.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window, [] { qCDebug(lcMinimal) << "frame on screen"; },
        Qt::SingleShotConnection);
    return application.exec();
}
