/*
 * Splits each file of a job into parts with a stored scenario, through the splitter's own run on a
 * console tool host whose list holds the files. One SplitterRun and one converter adapter serve
 * all files in turn. Each file gets its own SplitRequest and a local event loop that ends on the
 * session's runEnded. Handlers connected once report progress, failures and each ended part. The
 * shared name, failure and fileFailed variables carry state from those handlers back to the loop,
 * which counts a file as failed when its run did not start or any of its parts failed.
 */
#include "app/convert-cli/SplitCommand.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include "app/convert-cli/ConsoleDialogs.h"
#include "app/convert-cli/ConsoleToolHost.h"
#include "app/convert-cli/ProgressLine.h"
#include "app/convert-cli/ScenarioSuggestions.h"
#include "app/common/ClaimedNames.h"
#include "app/common/PathSafety.h"
#include "app/lists/ItemListModel.h"
#include "app/scenarios/ScenarioStore.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/tools/ConverterControlAdapter.h"
#include "app/tools/SplitterRun.h"
#include "app/tools/ToolHost.h"
#include "platform/converter/ConverterControl.h"
#include "platform/system/SystemActions.h"

namespace quorvex {
namespace {

// Messages name the file they are about; the overwrite question is answered by --overwrite
// (the run reports a part left alone itself).
class SplitDialogs final : public ConsoleDialogs {
public:
    SplitDialogs(QTextStream& err, bool overwrite) : ConsoleDialogs(err), err_(err), overwrite_(overwrite) {}

    // The name of the file being split, set before each file's run so that printed messages name
    // it.
    QString file;

    using ConsoleDialogs::message;
    DialogAnswer message(const MessageRequest& request) override {
        // A stop question is answered Yes, and any Yes/No/Cancel request is treated as the
        // overwrite question. Anything else is printed with the current file's name and answered
        // Ok for an Ok request, No for any other.
        if (isStopQuestion(request)) return DialogAnswer::Yes;
        if (request.buttons == MessageButtons::YesNoCancel) return overwrite_ ? DialogAnswer::Yes : DialogAnswer::No;
        err_ << "quorvex-convert: " << file << ": " << request.text.trimmed() << "\n";
        err_.flush();
        return request.buttons == MessageButtons::Ok ? DialogAnswer::Ok : DialogAnswer::No;
    }

private:
    QTextStream& err_;
    bool overwrite_;
};

// A file's folder among several: its name without extension, or its whole name when that part
// is empty, "." or ".." ("...mp4" is split into "...mp4/", not into "../").
QString SplitFolderName(const QString& file) {
    const QFileInfo info(file);
    const QString base = info.completeBaseName();
    // If SafeEntryName leaves the base name unchanged, the base is used. Otherwise the whole file
    // name is used, passed through SafeEntryName.
    return SafeEntryName(base) == base ? base : SafeEntryName(info.fileName());
}

}  // namespace

int SplitWithScenario(const ScenarioJob& job, SplitMode mode, int number, QTextStream& out, QTextStream& err) {
    SplitDialogs dialogs(err, job.overwrite);
    ScenarioStore store(job.appFolder, dialogs);
    WorkingScenario working;
    if (!LoadUsableScenario(store, job.scenario, working, err)) return 2;
    if (job.loudness) working.setLoudness({true, *job.loudness});
    ScenarioList scenarios;
    // Filled only so that the request can carry the scenario's position among the store's names.
    store.FillScenarioCombo(scenarios, 0);

    QString destination = job.destination.isEmpty() ? QDir::currentPath() : job.destination;
    if (!QDir().mkpath(destination)) {
        err << "quorvex-convert: The path: " << destination << " cannot be created.\n";
        return 2;
    }
    if (!destination.endsWith('/')) destination += '/';

    ConsoleToolHost host(job.appFolder, dialogs);
    for (const QString& file : job.files) {
        const QFileInfo source(file);
        ItemRow row;
        row.cell(ItemColumn::File) = source.fileName();
        row.cell(ItemColumn::Source) = source.absoluteFilePath();
        host.model.appendItem(std::move(row));
    }

    ConverterControl control;
    ConverterControlAdapter adapter(control);
    int failed = 0;
    {
        SplitterRun run(host, adapter);
        QString name;
        QString failure;
        ProgressLine line(out, StandardOutputIsTerminal());
        bool fileFailed = false;
        QObject::connect(&adapter, &IConversionControl::ConvertProgress, [&](int percent, double, double fps) {
            // Progress that arrives while no run is going is ignored. The label names the file and
            // the part being made, such as "a.mp4 part 2".
            if (!run.running()) return;
            line.show(name + " part " + QString::number(run.partNumber()), percent, fps);
        });
        QObject::connect(&run.session(), &RunSession::jobFailed, [&](int code, const QString& text) {
            // Only the first failure of a part is kept.
            if (failure.isEmpty()) failure = text + " (" + QString::number(code) + ")";
        });
        QObject::connect(&run, &SplitterRun::partEnded, [&](int part, const QString& path, PartEnd end) {
            line.end();
            // A stopped part has discarded its temporary; the run says it was stopped.
            if (job.stops && job.stops->received()) {
                fileFailed = true;
                return;
            }
            const QString label = name + " part " + QString::number(part);
            // Refused and left-alone parts fail the file. A finished part counts as written only
            // when no failure arrived and the adapter holds an output name.
            if (end == PartEnd::Refused) {
                fileFailed = true;  // the run has said why
            } else if (end == PartEnd::LeftAlone) {
                err << label << ": " << path << " already exists (use --overwrite to replace it)\n";
                fileFailed = true;
            } else if (failure.isEmpty() && !adapter.OutputFileName().isEmpty()) {
                out << label << " -> " << path << "\n";
            } else {
                err << label << ": " << (failure.isEmpty() ? QStringLiteral("no output was produced") : failure)
                    << "\n";
                fileFailed = true;
            }
            // Cleared after every part, so one part's error is not reported against the next.
            failure.clear();
            out.flush();
            err.flush();
        });

        // Each file of several gets a folder of its own, named after it: never "." or "..", and
        // a second file of the same name (from another folder) gets the next free name.
        ClaimedNames folders;
        for (int i = 0; i < job.files.size(); ++i) {
            // A stop before a file adds one failure and ends the loop, so the run exits 1.
            if (job.stops && job.stops->received()) {
                ++failed;
                break;
            }
            name = QFileInfo(job.files[i]).fileName();
            dialogs.file = name;
            fileFailed = false;
            QString folder = destination;
            // With one file, the parts go straight into the destination. With several, each file
            // gets its own claimed folder inside it.
            if (job.files.size() > 1) folder = folders.claimFolder(folder + SplitFolderName(job.files[i]) + '/');
            if (!QDir().mkpath(folder)) {
                err << "quorvex-convert: The path: " << folder << " cannot be created.\n";
                ++failed;
                continue;
            }
            SplitRequest request;
            request.row = i;
            request.mode = mode;
            request.number = number;
            request.scenarioName = job.scenario;
            request.scenarioPosition = scenarios.names.indexOf(job.scenario);
            request.rememberScenario = false;
            QEventLoop loop;
            // Connected for each file and disconnected afterwards, so runEnded quits only this
            // file's loop.
            const auto ended = QObject::connect(&run.session(), &RunSession::runEnded, &loop, &QEventLoop::quit);
            const bool started = run.start(folder, request);
            // Every part can end before start returns (all of them left alone).
            if (started && run.running()) {
                const StopScope stop(job.stops, [&] {
                    dialogs.stopping = true;
                    if (run.running()) run.abort();
                });
                loop.exec();
            }
            QObject::disconnect(ended);
            // A file counts as one failure, however many of its parts failed.
            if (!started || fileFailed) ++failed;
        }
    }
    // The run was destroyed at the end of the block above, before the control it used through the
    // adapter is shut down.
    control.ShutdownControl();
    return failed == 0 ? 0 : 1;
}

}  // namespace quorvex
