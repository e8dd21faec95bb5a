/*
 * Converts each file of a job with a stored scenario. It loads and checks the scenario and creates
 * the destination. Then it either hands all sources to ConvertAtOnce when more than one job is
 * asked for, or converts them one at a time with a single converter control. For each file, an
 * output name is built from the scenario's pattern and the file's position and claimed among the
 * run's names. OutputRefusal checks that name before the scenario's settings are applied and
 * ConvertOne runs the conversion in a local event loop.
 */
#include "app/convert-cli/ScenarioConversion.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include "app/convert-cli/ConcurrentConversions.h"
#include "app/convert-cli/ConsoleDialogs.h"
#include "app/convert-cli/ProgressLine.h"
#include "app/convert-cli/ScenarioSuggestions.h"
#include "app/common/ClaimedNames.h"
#include "app/common/PathSafety.h"
#include "app/scenarios/OutputNames.h"
#include "app/scenarios/ScenarioStore.h"
#include "app/tools/ApplyScenario.h"
#include "app/tools/ConverterControlAdapter.h"
#include "platform/converter/ConverterControl.h"

namespace quorvex {
namespace {

// Converts one file; true when an output was written without an error.
bool ConvertOne(ConverterControl& control, const QString& source, const QString& output, StopSignals* stops,
                QTextStream& out, QTextStream& err) {
    const QString name = QFileInfo(source).fileName();
    if (!QFileInfo::exists(source)) {
        err << name << ": No such file\n";
        return false;
    }
    if (control.OpenMedia(source) != 0) {
        const QString problem = control.OpenMediaProblem();
        err << name << ": Error opening the source file." << (problem.isEmpty() ? QString() : " " + problem) << "\n";
        return false;
    }
    control.SetInputFileName(source);
    control.SetOutputFileName(output);
    QString failure;
    ProgressLine line(out, StandardOutputIsTerminal());
    QEventLoop loop;
    // The progress, error and done handlers capture this call's locals by reference. They are
    // disconnected after the loop because the same control converts every file of the run.
    auto progress = QObject::connect(&control, &ConverterControl::ConvertProgress,
                                     [&](int percent, double, double fps) { line.show(name, percent, fps); });
    auto error = QObject::connect(&control, &ConverterControl::ConvertError, [&](int code, const QString& text) {
        // Only the first error of a conversion is kept; later ones are ignored.
        if (failure.isEmpty()) failure = text + " (" + QString::number(code) + ")";
    });
    auto done = QObject::connect(&control, &ConverterControl::ConvertDone, &loop, &QEventLoop::quit);
    control.PrepareConversion();
    control.StartConversion();
    {
        const StopScope stop(stops, [&] { control.StopConversion(); });
        loop.exec();
    }
    QObject::disconnect(progress);
    QObject::disconnect(error);
    QObject::disconnect(done);
    line.end();
    // A stopped job has discarded its temporary; the run says it was stopped. (One that ended
    // whole just before the signal is reported as any other.)
    if (stops && stops->received() && control.OutputFileName().isEmpty()) return false;
    // Success needs both no error signal and a non-empty output name on the control. Otherwise the
    // kept error is printed, or "no output was produced" when there was none.
    const bool ok = failure.isEmpty() && !control.OutputFileName().isEmpty();
    if (ok) {
        out << name << " -> " << output << "\n";
    } else {
        err << name << ": " << (failure.isEmpty() ? QStringLiteral("no output was produced") : failure) << "\n";
    }
    out.flush();
    err.flush();
    return ok;
}

}  // namespace

// The existing-file test comes first, so an existing source named as the output without
// --overwrite gets the "already exists" line. An output that InputAt matches to one of the sources
// is refused even with --overwrite.
QString OutputRefusal(const QString& source, const QString& output, const QStringList& sources, bool overwrite) {
    const QString name = QFileInfo(source).fileName();
    if (QFileInfo::exists(output) && !overwrite)
        return name + ": " + output + " already exists (use --overwrite to replace it)\n";
    const QString input = InputAt(output, sources);
    if (input.isEmpty()) return {};
    return name + ": the output " + output +
           (input == source ? QStringLiteral(" is the source file itself")
                            : QStringLiteral(" is the source file ") + input) +
           "; it is never replaced\n";
}

int ConvertWithScenario(const ScenarioJob& job, QTextStream& out, QTextStream& err) {
    ConsoleDialogs dialogs(err);
    ScenarioStore store(job.appFolder, dialogs);
    WorkingScenario working;
    if (!LoadUsableScenario(store, job.scenario, working, err)) return 2;
    // --loudness turns even loudness on at the given target, whatever the loaded scenario held.
    if (job.loudness) working.setLoudness({true, *job.loudness});

    QString destination = job.destination.isEmpty() ? QDir::currentPath() : job.destination;
    if (!QDir().mkpath(destination)) {
        err << "quorvex-convert: The path: " << destination << " cannot be created.\n";
        return 2;
    }
    // With a trailing slash, output names can be appended directly.
    if (!destination.endsWith('/')) destination += '/';

    QStringList sources;
    // Sources are made absolute first, so OutputRefusal compares outputs and sources in one form.
    for (const QString& file : job.files) sources << QFileInfo(file).absoluteFilePath();
    if (job.jobs > 1) return ConvertAtOnce(working, sources, destination, job, out, err);

    ConverterControl control;
    ConverterControlAdapter settings(control);
    ClaimedNames claimed;
    int failed = 0;
    // Positions count from 1: the third file on the command line gets 3 in its output name.
    for (int i = 0; i < sources.size(); ++i) {
        // After a stop, no further file is started, and the status is 0 only if no file has failed
        // so far.
        if (job.stops && job.stops->received()) break;
        const QString& source = sources[i];
        const QString output =
            claimed.claimFile(destination + BuildOutputName(working, QFileInfo(source).fileName(), i + 1));
        if (const QString refusal = OutputRefusal(source, output, sources, job.overwrite); !refusal.isEmpty()) {
            err << refusal;
            // A refused output counts as failed, and the loop moves on to the next file.
            ++failed;
            continue;
        }
        // Applied again before each file, because every conversion runs on the same control.
        ApplyScenario(working, settings);
        if (!ConvertOne(control, source, output, job.stops, out, err)) ++failed;
    }
    control.ShutdownControl();
    return failed == 0 ? 0 : 1;
}

}  // namespace quorvex
