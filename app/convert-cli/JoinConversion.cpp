/*
 * Runs a join from the command line. It builds a JoinChoice from the JoinJob, fills a
 * ConsoleToolHost's list with the files and drives a JoinerRun inside a local event loop until the
 * session sends runEnded. Signals from the control, the run and its session feed one ProgressLine
 * and the messages on out and err. The label they share names the item being bridged or the joined
 * file. After the loop, the session's outcome and the control's output name decide the exit
 * status.
 */
#include "app/convert-cli/JoinConversion.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include "app/convert-cli/ConsoleDialogs.h"
#include "app/convert-cli/ConsoleToolHost.h"
#include "app/convert-cli/ProgressLine.h"
#include "app/convert-cli/ScenarioSuggestions.h"
#include "app/lists/ItemListModel.h"
#include "app/scenarios/OutputNames.h"
#include "app/scenarios/ScenarioStore.h"
#include "app/scenarios/WorkingScenario.h"
#include "app/tools/ConverterControlAdapter.h"
#include "app/tools/JoinerRun.h"
#include "app/tools/ToolHost.h"
#include "platform/converter/ConverterControl.h"
#include "platform/system/SystemActions.h"

namespace quorvex {
namespace {

// Overwrite questions get the command line's answer; everything else as on any console.
class JoinDialogs final : public ConsoleDialogs {
public:
    JoinDialogs(QTextStream& err, bool overwrite) : ConsoleDialogs(err), overwrite_(overwrite) {}
    using IUserDialogs::message;
    DialogAnswer message(const MessageRequest& request) override {
        // Any Yes/No/Cancel request is taken as the overwrite question: Yes with --overwrite, No
        // without. Every other request goes to the console's own handling.
        if (request.buttons == MessageButtons::YesNoCancel) return overwrite_ ? DialogAnswer::Yes : DialogAnswer::No;
        return ConsoleDialogs::message(request);
    }

private:
    bool overwrite_;
};

}  // namespace

// Owns the real converter control for this one join and shuts it down after JoinWithControl
// returns, whatever status it returns.
int JoinWithScenarios(const JoinJob& job, QTextStream& out, QTextStream& err) {
    ConverterControl control;
    ConverterControlAdapter adapter(control);
    const int status = JoinWithControl(job, adapter, out, err);
    control.ShutdownControl();
    return status;
}

int JoinWithControl(const JoinJob& job, IConversionControl& control, QTextStream& out, QTextStream& err) {
    if (job.files.size() < 2) {
        err << "quorvex-convert: --join needs at least two files\n";
        return 2;
    }
    JoinDialogs dialogs(err, job.overwrite);
    ScenarioStore store(job.appFolder, dialogs);
    const QStringList names = store.names();
    JoinChoice choice;
    // Without --bridge, SelectCbo picks a position among the store's names by the bridge text.
    // names.value gives an empty name for a position outside the list instead of failing.
    choice.bridgeName =
        job.bridge.isEmpty() ? names.value(SelectCbo(names, QString::fromLatin1(kBridgeScenarioText))) : job.bridge;
    choice.destinationName = job.scenario;
    // Both scenarios are loaded only to check that they exist and can be read; the loaded copies
    // are discarded. The choice carries only their names and positions.
    for (const QString& name : {choice.bridgeName, choice.destinationName}) {
        WorkingScenario scenario;
        if (!LoadUsableScenario(store, name, scenario, err)) return 2;
    }
    // The positions are indexes in the same names list the bridge name was picked from.
    choice.bridgePosition = static_cast<int>(names.indexOf(choice.bridgeName));
    choice.destinationPosition = static_cast<int>(names.indexOf(choice.destinationName));
    choice.joinedPattern = job.namePattern.isEmpty() ? QString::fromLatin1(kInitialJoinedPattern) : job.namePattern;
    choice.setAsDefault = false;
    // A joined file that lacks an item is of no use to a script: nothing is joined then.
    choice.stopOnBridgeFailure = true;
    choice.copyWhenPossible = job.copyWhenPossible;

    // The destination is created when missing, then made absolute and given a trailing slash, so a
    // file name can be appended to it directly.
    QString destination = job.destination.isEmpty() ? QDir::currentPath() : job.destination;
    if (!QDir().mkpath(destination)) {
        err << "quorvex-convert: The path: " << destination << " cannot be created.\n";
        return 2;
    }
    destination = QFileInfo(destination).absoluteFilePath();
    if (!destination.endsWith('/')) destination += '/';

    ConsoleToolHost host(job.appFolder, dialogs);
    for (const QString& file : job.files) {
        ItemRow row;
        row.cell(ItemColumn::File) = QFileInfo(file).fileName();
        row.cell(ItemColumn::Source) = QFileInfo(file).absoluteFilePath();
        row.cell(ItemColumn::RangeAll) = QStringLiteral("1");
        host.model.appendItem(std::move(row));
    }

    JoinerRun run(host, control);
    RunSession& session = run.session();

    QString label;
    ProgressLine line(out, StandardOutputIsTerminal());
    auto endLine = [&] { line.end(); };
    // While bridging, the label is the file in the row before currentItem. In the final stage it
    // is the joined file's name, and the percent comes from finalStagePercent with the seconds
    // reached.
    QObject::connect(&control, &IConversionControl::ConvertProgress, [&](int percent, double seconds, double fps) {
        const bool bridging = run.stage() == JoinStage::Bridging;
        label = bridging ? host.model.cell(run.currentItem() - 1, ItemColumn::File)
                         : QFileInfo(run.joinedFile()).fileName();
        line.show(label, bridging ? percent : run.finalStagePercent(seconds, percent), fps);
    });
    QObject::connect(&run, &JoinerRun::joinProgress,
                     [&](int value, int maximum) { line.show(label, maximum > 0 ? value * 100 / maximum : 0); });
    // Each stage change closes any line being rewritten in place. The joining stage has no file of
    // its own, so it is labelled Joining.
    QObject::connect(&run, &JoinerRun::stageChanged, [&](JoinStage stage) {
        endLine();
        if (stage == JoinStage::Joining) label = QStringLiteral("Joining");
    });
    QObject::connect(&run, &JoinerRun::wayChosen, [&](bool copying, const QString& reason) {
        out << (copying ? QStringLiteral("joining without re-encoding") : QStringLiteral("re-encoding: ") + reason)
            << "\n";
        out.flush();
    });
    QObject::connect(&session, &RunSession::jobDone, [&] { endLine(); });
    QObject::connect(&session, &RunSession::jobFailed, [&](int code, const QString& text) {
        endLine();
        err << label << ": " << text << " (" << code << ")\n";
        err.flush();
    });
    QEventLoop loop;
    QObject::connect(&session, &RunSession::runEnded, &loop, &QEventLoop::quit);

    // The first file labels any failure reported before the first progress update.
    label = host.model.cell(0, ItemColumn::File);
    // If a stop arrives before the start, nothing is started and the status is 1, as for any
    // stopped join.
    if (job.stops && job.stops->received()) return 1;
    if (!run.start(destination, choice)) return 2;
    {
        const StopScope stop(job.stops, [&] {
            dialogs.stopping = true;
            if (run.running()) run.abort();
        });
        // The loop runs only when the run is still going after start returns. A run that ended
        // inside start has already sent runEnded, before the loop could receive it.
        if (run.running()) loop.exec();
    }
    endLine();
    // The run has removed what it made; the caller says it was stopped.
    if (job.stops && job.stops->received()) return 1;

    const QString outcome = session.outcome();
    // Any outcome other than "Done." counts as a failed join, and its text is printed.
    if (outcome != QLatin1String("Done.")) {
        err << "quorvex-convert: the join failed: " << outcome << "\n";
        return 1;
    }
    // A joined file that was there and not to be replaced was left alone: nothing was written.
    if (control.OutputFileName() != run.joinedFile()) {
        err << run.joinedFile() << " already exists (use --overwrite to replace it)\n";
        return 1;
    }
    out << "joined -> " << run.joinedFile() << "\n";
    return 0;
}

}  // namespace quorvex
