/*
 * Turns a "|"-separated list of description and pattern pairs into Qt's ";;"-joined filter text,
 * reading the parts two at a time. Empty pairs are dropped, a pair without patterns gets "*", and
 * a pair without a description is labelled with its own patterns.
 */
#include "platform/dialogs/FileFilter.h"

#include <QStringList>

namespace quorvex {

QString QtFileFilter(const QString& pairs) {
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns;
        // An odd number of parts leaves the last description without a pattern part, so it falls
        // back to "*".
        if (i + 1 < parts.size())
            for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (!p.trimmed().isEmpty()) patterns << p.trimmed();
        if (description.isEmpty() && patterns.isEmpty()) continue;
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        filters << (description.isEmpty() ? patterns.join(' ') : description) + QStringLiteral(" (") +
                       patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace quorvex
