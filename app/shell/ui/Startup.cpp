/*
 * Takes the program from its constants to a shown main window. It stops with a message when the
 * settings root is missing. Otherwise it shows and fades in the splash, loads the options and lets
 * the factory build the main window while status lines go to the splash. It then removes the
 * splash and shows the window, or hides it for "-st".
 */
#include "app/shell/ui/Startup.h"

#include "app/common/AppConstants.h"
#include "app/common/AppFolder.h"
#include "app/common/AppOptions.h"
#include "app/common/PathHistory.h"
#include "app/common/SettingsRoot.h"
#include "app/common/ui/WindowHelpers.h"
#include "app/settings/GetOptions.h"
#include "app/shell/StartupArguments.h"
#include "app/shell/ui/SplashWindow.h"
#include "platform/dialogs/UserDialogs.h"

#include <QMainWindow>

namespace quorvex {

Startup::Startup(IUserDialogs& dialogs, MainWindowFactory createMainWindow)
    : dialogs_(dialogs),
      createMainWindow_(createMainWindow ? std::move(createMainWindow) : MainWindowFactory(CreateEmptyMainWindow)) {}

Startup::~Startup() = default;

void Startup::splashStatus(const QString& text) {
    // Lines are dropped before the splash exists and once the stored options turn DisplaySplash
    // off; splashLines_ records only lines actually shown.
    if (!CurrentOptions().DisplaySplash || !splash_) return;
    splash_->setStatus(text);
    splashLines_ << text;
}

std::unique_ptr<QWidget> Startup::run(const QStringList& arguments) {
    SetAppConstants();
    if (!SettingsRootExists()) {
        dialogs_.message(MissingSettingsRootMessage(), MessageButtons::Ok, MessageIcon::Information,
                         QString::fromLatin1(ProductName));
        return nullptr;
    }

    // The splash always appears; whether it keeps reporting is the stored option read below.
    CurrentOptions().DisplaySplash = true;
    splash_ = std::make_unique<SplashWindow>();
    splash_->show();
    splash_->repaint();
    // The fade runs by the clock while the options and the main window load.
    splash_->startFadeIn();

    splashStatus(QStringLiteral("Loading options..."));
    const QString appFolder = AppFolder();
    GetOptions(CurrentOptions(), appFolder, PathHistory(appFolder + QStringLiteral("/PathHistory")));

    splashStatus(QStringLiteral("Loading audio properties..."));
    splashStatus(QStringLiteral("Loading GUI..."));
    std::unique_ptr<QWidget> window = createMainWindow_(*this);

    // The splash goes before the main window is shown, and also when the factory returned null.
    splash_->hide();
    splash_->close();
    splash_.reset();
    if (!window) return nullptr;

    // The window is shown before being hidden: a MainWindow then gets its showEvent and, on the
    // hide, reads the rest of its list without waiting for a paint.
    window->show();
    if (StartsHidden(arguments)) {
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
        window->hide();
    }
    return window;
}

std::unique_ptr<QWidget> CreateEmptyMainWindow(Startup&) {
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(AppTitle());
    SetWindowIconByName(window.get(), QStringLiteral("AAA"));
    ApplyBackColour(window.get());
    const AppOptions& options = CurrentOptions();
    window->resize(MainWindowWidthTwips(options) / kTwipsPerPixel, MainWindowHeightTwips(options) / kTwipsPerPixel);
    return window;
}

}  // namespace quorvex
