/*
 * The scripted control's out-of-line parts: done ends the current job, last and wrote search the
 * ordered "Name=value" writes, and OpenMedia refuses the paths the test listed as unreadable.
 */
#include "app/tools/testing/ScriptedControl.h"

namespace quorvex {

void ScriptedControl::done() {
    // Clearing the output before ConvertDone makes the job's end look like one that produced no
    // file.
    if (produceNothing) output_.clear();
    emit ConvertDone();
}

QString ScriptedControl::last(const QString& name) const {
    for (auto it = writes.crbegin(); it != writes.crend(); ++it) {
        if (it->startsWith(name + '=')) return it->mid(name.size() + 1);
    }
    return {};
}

bool ScriptedControl::wrote(const QString& name) const {
    for (const QString& w : writes) {
        if (w.startsWith(name + '=')) return true;
    }
    return false;
}

int ScriptedControl::OpenMedia(const QString& path) {
    opened << path;
    const bool refused = unreadable.contains(path);
    // The problem text is reset on every open, so one refusal's reason never carries over to a
    // later source.
    problem_ = refused ? problems.value(path) : QString();
    return refused ? 1 : 0;
}

}  // namespace quorvex
