// The program: prepares the process, opens the one window, runs the application's entry in it and
// leaves when the window has gone.
//
// Exit codes: 0 after the window has closed (by its close button or a termination signal), 1 when the
// application library cannot be loaded (on Windows after a message box that says so), or the window, the
// engine or the application's root cannot be created.

#include "appentry.h"
#include "hostwindow.h"
#include "logging.h"
#include "programarguments.h"

#include <QCoroTask>
#include <QDir>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickWindow>
#include <QStringList>
#include <QTimer>

#include "exitsignals/exitsignals.h"

#ifdef Q_OS_WIN
#include "sessionendfilter.h"
#include "titlebarthemefilter.h"
#include "win32/debugconsole.h"
#include "win32/titlebartheme.h"

#include <objbase.h>
#include <windows.h>
#endif

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The application's files lie in data/ beside the program, found from the program's own path.
QString dataFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(u"data"_s);
}

#ifdef Q_OS_WIN
void prepareProcess()
{
    // Started from a console, the program writes to that console; started under a debugger without one,
    // it opens its own; started from Explorer it has none.
    if (!win32::AttachParentConsole() && IsDebuggerPresent())
        win32::AttachDebugConsole();
    // The result is of no consequence: Qt initialises OLE on this thread as an apartment anyway.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

void dressNativeWindow(QWindow *window)
{
    const auto handle = reinterpret_cast<HWND>(window->winId());
    win32::ApplyTitleBarTheme(handle);
    // Qt's own window class looks for an icon named IDI_ICON1; ours is the group with the number 101.
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto bigIcon = LoadImageW(instance, MAKEINTRESOURCEW(101), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                    GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR);
    const auto smallIcon =
        LoadImageW(instance, MAKEINTRESOURCEW(101), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                   GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR);
    if (bigIcon)
        SendMessageW(handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    if (smallIcon)
        SendMessageW(handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
}

// Started by a double-click, the program has no console for its warnings: without the application
// library the user would see nothing at all. The message catalogue is inside that library, so this one
// text is in English only.
void tellApplicationMissing(const QString &path)
{
    const QString text =
        u"Pelmora cannot start: %1 is missing or damaged.\n\nExtract every file of the download into one "
        "folder, or install Pelmora again."_s.arg(path);
    MessageBoxW(nullptr, reinterpret_cast<const wchar_t *>(text.utf16()), L"Pelmora", MB_OK | MB_ICONERROR);
}

// Windows looks for a program's libraries beside it, not in data\: the application library is loaded
// from there by its full path, its own folder first for what it brings, then the program's folder (Qt)
// and the system's. It stays loaded for the whole run.
PelmoraMain loadApplication()
{
    const QString path = QDir::toNativeSeparators(QDir(dataFolder()).filePath(u"app.dll"_s));
    const HMODULE library =
        LoadLibraryExW(reinterpret_cast<const wchar_t *>(path.utf16()), nullptr,
                       LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (!library) {
        qWarning("Cannot load %s (error %lu)", qPrintable(path), GetLastError());
        tellApplicationMissing(path);
        return nullptr;
    }
    using EntryFunction = PelmoraMain (*)();
    const auto entry =
        reinterpret_cast<EntryFunction>(reinterpret_cast<void *>(GetProcAddress(library, "pelmoraEntry")));
    if (!entry) {
        qWarning("%s has no entry", qPrintable(path));
        tellApplicationMissing(path);
        return nullptr;
    }
    return entry();
}
#else
PelmoraMain loadApplication()
{
    return &pelmoraMain;
}
#endif

// Runs the application's entry in the open window and shows its root. Gives false when the
// application or its root cannot be created.
QCoro::Task<bool> startApplication(PelmoraMain entry, HostWindow *window, std::vector<std::string> arguments,
                                   QObject *owner)
{
    QPointer<HostWindow> guard(window);
    QObject *app = nullptr;
    try {
        app = co_await entry(window->messenger(), std::move(arguments), owner);
    } catch (const std::exception &error) {
        qWarning("The application could not start: %s", error.what());
    } catch (...) {
        qWarning("The application could not start");
    }
    co_return guard &&app && window->load(u"Pelmora"_s, u"Main"_s, app);
}

QString describe(const std::vector<std::string> &arguments)
{
    QStringList quoted;
    for (const std::string &argument : arguments)
        quoted.append(u'"' + QString::fromStdString(argument) + u'"');
    return quoted.join(u' ');
}

int run(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    prepareProcess();
#endif
    // Taken before Qt sees the command line: Qt removes the options it knows from argv.
    std::vector<std::string> arguments = programArguments(argc, argv);

    QGuiApplication application(argc, argv);
    // The window decides when the program ends: only after the application has allowed the exit.
    application.setQuitOnLastWindowClosed(false);

    // Destroyed in reverse order: the window (root, engine, messenger) before the application's objects.
    QObject applicationObjects;
    HostWindow window(dataFolder());
    int exitCode = 0;
    QObject::connect(
        &window, &HostWindow::closed, &application, [&exitCode] { QCoreApplication::exit(exitCode); },
        Qt::QueuedConnection);

    ExitSignals exitSignals;
    QObject::connect(&exitSignals, &ExitSignals::received, &window, &HostWindow::requestClose);

    const PelmoraMain entry = loadApplication();
    if (!entry || !window.open(u"Pelmora"_s))
        return 1;
#ifdef Q_OS_WIN
    dressNativeWindow(window.window());
    TitleBarThemeFilter titleBarTheme(window.window());
    application.installNativeEventFilter(&titleBarTheme);
    SessionEndFilter sessionEnd(&window);
    application.installNativeEventFilter(&sessionEnd);
#endif

    // Inside the event loop, so that the failure of a root whose application has started its bridge
    // still takes the orderly road out, only with another exit code.
    QTimer::singleShot(0, &window, [&] {
        qCDebug(lcHost).noquote() << "arguments:" << describe(arguments);
        QCoro::connect(startApplication(entry, &window, std::move(arguments), &applicationObjects), &window,
                       [&window, &exitCode](bool started) {
                           if (!started) {
                               exitCode = 1;
                               window.requestClose();
                           }
                       });
    });
    const int code = application.exec();
#ifdef Q_OS_WIN
    application.removeNativeEventFilter(&sessionEnd);
    application.removeNativeEventFilter(&titleBarTheme);
    CoUninitialize();
#endif
    return code;
}

} // namespace

int main(int argc, char *argv[])
{
    const int code = run(argc, argv);
#ifdef Q_OS_WIN
    // By now everything has gone its orderly road: the window, the application with its bridge and adb
    // server, Qt itself. What remains is the process's own end, the libraries' detach, which under Wine
    // never finishes once Qt Quick's render thread has drawn with Wine's OpenGL: the window went, the
    // process stayed. Ending here gives the same end, with the same exit code, whatever drew the window.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
#endif
    return code;
}
