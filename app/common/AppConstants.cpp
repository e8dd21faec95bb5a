/*
 * Builds the application title, the settings root path and the built-in scenario names from the
 * header's constants, and registers the product name and full version with Qt.
 */
#include "app/common/AppConstants.h"

#include <QCoreApplication>

namespace quorvex {

QString AppTitle() { return QString::fromLatin1(ProductName) + QLatin1Char(' ') + QString::fromLatin1(AppVersion); }

QString SettingsKeyRoot() {
    return QStringLiteral("SOFTWARE\\") + QString::fromLatin1(CompanyKey) + QLatin1Char('\\') +
           QString::fromLatin1(ProductName);
}

QStringList BuiltInScenarioNames() {
    return {QStringLiteral("Video MPEG - Moving Picture Experts Group"),
            QStringLiteral("Video AVI - Audio Video Interleave (DIVX)")};
}

void SetAppConstants() {
    QCoreApplication::setApplicationName(QString::fromLatin1(ProductName));
    // The full version ("1.0.4") goes to Qt, while AppTitle uses the shorter AppVersion.
    QCoreApplication::setApplicationVersion(QString::fromLatin1(FullVersion));
}

}  // namespace quorvex
