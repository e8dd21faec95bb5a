/*
 * Keeps a run from writing an output over a file it reads. The sources are the items' Source
 * cells, and an output that InputAt finds among them is refused with a message, a log line and a
 * failure mark on the session.
 */
#include "app/tools/OutputGuard.h"

#include "app/common/PathSafety.h"
#include "app/tools/RunItems.h"
#include "app/tools/RunSession.h"
#include "platform/dialogs/UserDialogs.h"

namespace quorvex {

QStringList ItemSources(const RunItems& items) {
    QStringList sources;
    for (const RunItem& item : items.items) sources << item.cell(ItemColumn::Source);
    return sources;
}

QString OutputIsASourceText(const QString& output) {
    return QStringLiteral("The file ") + output + QStringLiteral(" is a source of this run; it is never written over.");
}

bool RefuseOutputOverSource(RunSession& session, const QString& output, const QStringList& sources) {
    // An empty match means the output reaches no source, and nothing is shown or logged.
    if (InputAt(output, sources).isEmpty()) return false;
    const QString text = OutputIsASourceText(output);
    session.dialogs().message(text, MessageButtons::Ok, MessageIcon::Information);
    session.appendLog(text);
    session.noteFailure(text);
    return true;
}

}  // namespace quorvex
