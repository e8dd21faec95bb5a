#include "app/tools/OutputGuard.h"

#include "app/common/PathSafety.h"
#include "app/lists/ItemListModel.h"
#include "app/tools/RunSession.h"
#include "app/tools/ToolHost.h"
#include "platform/dialogs/UserDialogs.h"

namespace quorvex {

QStringList ItemSources(const ItemListModel& items) {
    QStringList sources;
    for (int row = 0; row < items.itemCount(); ++row) sources << items.cell(row, ItemColumn::Source);
    return sources;
}

QString OutputIsASourceText(const QString& output) {
    return QStringLiteral("The file ") + output + QStringLiteral(" is a source of this run; it is never written over.");
}

bool RefuseOutputOverSource(RunSession& session, const QString& output, const QStringList& sources) {
    if (InputAt(output, sources).isEmpty()) return false;
    const QString text = OutputIsASourceText(output);
    session.host().dialogs().message(text, MessageButtons::Ok, MessageIcon::Information);
    session.appendLog(text);
    session.noteFailure(text);
    return true;
}

}  // namespace quorvex
