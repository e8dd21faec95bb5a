#pragma once
// The program's start-up as main() runs it: the settings check, the splash, the options and the
// main window with every tool window it opens. Anything that must see the program exactly as a
// user does (the window pictures) starts it the same way.

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace quorvex {

class IMediaExaminer;
class ISystemActions;
class IUserDialogs;
class MainWindow;

// Returns the main window, shown (or hidden for "-st"), or null when the program must end.
// `created` runs once the main window exists, before it is shown.
std::unique_ptr<QWidget> StartProgram(const QStringList& arguments, IUserDialogs& dialogs, ISystemActions& system,
                                      IMediaExaminer& examiner, const std::function<void(MainWindow&)>& created = {});

}  // namespace quorvex
