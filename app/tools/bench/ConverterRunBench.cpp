// Converts 50 generated two-second clips through the converter run (the window's controller)
// with the real converter, and the same files with the same scenario through quorvex-convert,
// alternating which goes first, and prints the best wall time of each and their ratio. Goal: at most 1.05, i.e.
// the run adds no measurable cost per item.
//
//   bench_converter_run [ROUNDS]      (default 3)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include "app/scenarios/ScenarioStore.h"
#include "app/tools/ConverterControlAdapter.h"
#include "app/tools/ConverterRun.h"
#include "app/tools/testing/FakeToolHost.h"
#include "app/tools/testing/TestClips.h"
#include "app/tools/tests/ToolTestFolders.h"
#include "platform/converter/ConverterControl.h"

namespace quorvex {
namespace {

// The clip count is also the number of .avi outputs ThroughTheRun demands at the end, so a run
// that converts fewer files than this counts as failed.
constexpr int kClips = 50;
// The same scenario name goes to the run's start and to quorvex-convert's --scenario, and
// PrepareToolFolders is given it so that it exists in the scratch application folder.
constexpr char kScenario[] = "A General";

// Deletes the folder with everything in it and recreates it empty; Qt's removeRecursively also
// returns true for a folder that does not exist yet, so the first round succeeds too.
bool FreshFolder(const QString& path) { return QDir(path).removeRecursively() && QDir().mkpath(path); }

// Seconds for the whole list through ConverterRun; negative when the run failed.
double ThroughTheRun(FakeToolHost& host, const QString& destination) {
    // Each round starts from an empty destination, so the output count below sees only this
    // round's files and no earlier output is there to be asked about.
    if (!FreshFolder(destination)) return -1;
    // The control, adapter and run are all built before the clock starts, so their setup is not
    // part of the timed span.
    ConverterControl control;
    ConverterControlAdapter adapter(control);
    ConverterRun run(host, adapter);
    bool ended = false;
    bool aborted = false;
    // runEnded may already fire inside start(); the flag records that, because the loop below
    // would otherwise be entered after its quit had already gone by and would never return.
    QObject::connect(&run.session(), &RunSession::runEnded, [&](bool a) {
        ended = true;
        aborted = a;
    });
    QEventLoop loop;
    QObject::connect(&run.session(), &RunSession::runEnded, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    // start takes the folder it may rewrite (ConverterRunTest sees a slash appended), so it gets a
    // copy and destination stays as it is for the count at the end.
    QString folder = destination;
    if (!run.start(folder, kScenario, 0)) return -1;
    if (!ended) loop.exec();
    // nsecsElapsed is in nanoseconds: for example, 12345000000 ns becomes 12.345 s.
    const double seconds = clock.nsecsElapsed() / 1e9;
    // The control is shut down only after the clock is read, so the shutdown is not timed.
    control.ShutdownControl();
    const int outputs = int(QDir(destination).entryList({"*.avi"}, QDir::Files).size());
    // A result counts only when the run was not aborted and left exactly kClips .avi files;
    // otherwise the round reports -1.
    if (aborted || outputs != kClips) return -1;
    return seconds;
}

// Seconds quorvex-convert needs for the same clips into destination; negative when the folder
// cannot be reset, the process crashes, or it exits non-zero.
double ThroughTheCommand(const QString& app, const QStringList& clips, const QString& destination) {
    if (!FreshFolder(destination)) return -1;
    QProcess convert;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The command is given the same scratch application folder as the host through
    // QUORVEX_APP_FOLDER, on top of the inherited environment.
    env.insert("QUORVEX_APP_FOLDER", app);
    convert.setProcessEnvironment(env);
    // Error output still reaches the console so a failure can be read, while standard output is
    // discarded so it does not mix with the round lines.
    convert.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    convert.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    // The clock starts before the launch, so the process's own start-up is part of the command's
    // time.
    convert.start(QStringLiteral(QUORVEX_CONVERT_PROGRAM),
                  QStringList{"--scenario", kScenario, "--dest", destination, "--overwrite"} + clips);
    // A timeout of -1 waits with no limit; a crash or any non-zero exit code makes the round fail.
    if (!convert.waitForFinished(-1) || convert.exitStatus() != QProcess::NormalExit || convert.exitCode() != 0)
        return -1;
    return clock.nsecsElapsed() / 1e9;
}

// Prepares the scratch folders, clips and host list once, then times `rounds` rounds; returns 1 on
// any setup or round failure and 0 otherwise.
int Run(int rounds) {
    QTemporaryDir root;
    if (!root.isValid()) return 1;
    const QString app = testing::PrepareToolFolders(root.path(), {kScenario});
    const QString media = root.path() + "/media";
    if (app.isEmpty() || !QDir().mkpath(media)) return 1;
    std::printf("making %d two-second clips ...\n", kClips);
    // One clip is made with ffmpeg and then copied, so a short list means either ffmpeg failed or
    // a copy failed.
    const QStringList clips = MakeTestClips(media, kClips, 2.0);
    if (clips.size() != kClips) {
        std::fprintf(stderr, "could not make the clips (is ffmpeg installed?)\n");
        return 1;
    }
    FakeToolHost host(app);
    // The host's scenario list has to be filled from the scratch folder before run.start can find
    // kScenario in it.
    ScenarioStore(app, host.userDialogs).FillScenarioCombo(host.scenarios, 0);
    // File cells hold bare names: replaceInStrings strips "<media>/", so ".../media/clip7.mp4"
    // becomes "clip7.mp4", and addItems puts the folder back into the Source cell.
    host.addItems(media, QStringList(clips).replaceInStrings(media + "/", QString()));

    double bestRun = 0;
    double bestCommand = 0;
    for (int round = 1; round <= rounds; ++round) {
        // Alternate which goes first, so neither always meets a warmer or busier machine.
        double viaRun = 0;
        double viaCommand = 0;
        // Odd rounds time the run first and even rounds the command first; with the default 3
        // rounds, the run goes first twice.
        if (round % 2 == 1) {
            viaRun = ThroughTheRun(host, root.path() + "/run");
            viaCommand = ThroughTheCommand(app, clips, root.path() + "/command");
        } else {
            viaCommand = ThroughTheCommand(app, clips, root.path() + "/command");
            viaRun = ThroughTheRun(host, root.path() + "/run");
        }
        // A single failed side ends the benchmark with status 1; the failed side is printed as
        // -1.000.
        if (viaRun < 0 || viaCommand < 0) {
            std::fprintf(stderr, "round %d failed (run %.3f, quorvex-convert %.3f)\n", round, viaRun, viaCommand);
            return 1;
        }
        std::printf("round %d: converter run %7.3f s   quorvex-convert %7.3f s\n", round, viaRun, viaCommand);
        // Round 1 always takes its value, so the zero the bests start from never wins.
        if (round == 1 || viaRun < bestRun) bestRun = viaRun;
        if (round == 1 || viaCommand < bestCommand) bestCommand = viaCommand;
    }
    // A ratio above 1 means the run was slower; for example, a run at 10.4 s against a command at
    // 10.0 s gives 1.040, which is within the goal.
    std::printf("best of %d: converter run %.3f s   quorvex-convert %.3f s   ratio %.3f (goal <= 1.05)\n", rounds,
                bestRun, bestCommand, bestRun / bestCommand);
    return 0;
}

}  // namespace
}  // namespace quorvex

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // With no argument the count is 3; atoi gives 0 for text such as "abc", and that value, like
    // any negative one, is raised to 1.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int status = quorvex::Run(rounds);
    // The scratch folders are forgotten only after Run has returned, when its QTemporaryDir has
    // already been deleted.
    quorvex::testing::ForgetToolFolders();
    return status;
}
