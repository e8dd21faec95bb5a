// quorvex-convert: the converter for people who convert from scripts.
//
//   quorvex-convert --info FILE
//   quorvex-convert --scenario NAME [--jobs N] [--dest DIR] [--overwrite] FILE...
//   quorvex-convert --split-parts N | --split-seconds S --scenario NAME [--dest DIR] [--overwrite] FILE...
//   quorvex-convert --join [--copy] [--bridge NAME] --scenario NAME [--name PATTERN] [--dest DIR] [--overwrite] FILE...
//   quorvex-convert --list-scenarios | --help | --version

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

#include <optional>

#include "app/convert-cli/ByteNamedFiles.h"
#include "app/convert-cli/ConsoleDialogs.h"
#include "app/convert-cli/ConvertInfo.h"
#include "app/convert-cli/JoinConversion.h"
#include "app/convert-cli/ScenarioConversion.h"
#include "app/convert-cli/SplitCommand.h"
#include "app/convert-cli/StopSignals.h"
#include "app/common/AppConstants.h"
#include "app/common/AppFolder.h"
#include "app/common/ConvertAtOnce.h"
#include "app/scenarios/ScenarioLoudness.h"
#include "app/scenarios/ScenarioStore.h"

namespace {

// Printed to stdout for --help, and to stderr after each wrong command line.
const char kUsage[] =
    "usage: quorvex-convert --info FILE\n"
    "       quorvex-convert --scenario NAME [--jobs N] [--loudness TARGET] [--dest DIR] [--overwrite]\n"
    "                       FILE...\n"
    "       quorvex-convert --split-parts N | --split-seconds S --scenario NAME [--loudness TARGET]\n"
    "                       [--dest DIR] [--overwrite] FILE...\n"
    "       quorvex-convert --join [--copy] [--bridge NAME] --scenario NAME [--name PATTERN] [--dest DIR]\n"
    "                       [--overwrite] FILE...\n"
    "       quorvex-convert --list-scenarios\n"
    "       quorvex-convert --help | --version\n";

// A wrong command line: what is wrong comes first, so that it is not lost above the usage.
int Usage(QTextStream& err, const QString& wrong) {
    // With an empty message, which is what happens when no arguments are given, only the usage is
    // printed. Status 2 is the same status the jobs return for an unusable request.
    if (!wrong.isEmpty()) err << "quorvex-convert: " << wrong << "\n";
    err << kUsage;
    return 2;
}

// A run a signal stopped: said on a line of its own, and the status a shell gives a program the
// signal ended (130 for SIGINT, 143 for SIGTERM), so scripts see it was not finished.
int Finished(const quorvex::StopSignals& stops, int status, QTextStream& err) {
    // When a signal came, the job's own status is replaced. For example, SIGINT (2) gives 128 + 2
    // = 130.
    const int signal = stops.received();
    if (signal == 0) return status;
    err << "quorvex-convert: stopped by " << quorvex::StopSignals::name(signal)
        << "; the unfinished output was removed\n";
    err.flush();
    return 128 + signal;
}

QString UnknownOption(const QString& option) { return QStringLiteral("unknown option ") + option; }

QString MissingValue(const QString& option) { return option + QStringLiteral(" needs a value"); }

// What a finished command line still lacks; empty when it has a scenario and files.
QString MissingPart(const QString& scenario, const QStringList& files) {
    if (scenario.isEmpty()) return QStringLiteral("--scenario NAME is missing");
    if (files.isEmpty()) return QStringLiteral("no FILE given");
    return {};
}

// Lets an option that needs a value but comes last be reported as "needs a value" instead of
// "unknown option".
bool TakesValue(const QString& option) {
    for (const char* valued :
         {"--bridge", "--scenario", "--name", "--dest", "--split-parts", "--split-seconds", "--info", "--jobs"})
        if (option == QLatin1String(valued)) return true;
    return false;
}

}  // namespace

// Runs exactly one command. The command line is checked in full before the signals are caught and
// any job starts.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Taken from the bytes, not from QCoreApplication::arguments(), which has already turned a
    // name that is not UTF-8 into another name.
    quorvex::ByteNamedFiles byteNames;
    QStringList args;
    // Every argument goes through pathFor, options as well as files, so the comparisons below see
    // the same strings the jobs get.
    for (int i = 1; i < argc; ++i) args << byteNames.pathFor(QByteArray(argv[i]));
    // --help, --version and --list-scenarios act only as the sole argument. Next to other
    // arguments they reach the parsing below and are reported as unknown options.
    if (args.size() == 1 && (args[0] == QLatin1String("--help") || args[0] == QLatin1String("-h"))) {
        out << kUsage;
        return 0;
    }
    if (args.size() == 1 && args[0] == QLatin1String("--version")) {
        out << "quorvex-convert " << quorvex::FullVersion << "\n";
        return 0;
    }
    if (args.size() == 1 && args[0] == QLatin1String("--list-scenarios")) {
        quorvex::ConsoleDialogs dialogs(err);
        // ScenarioStore's problems go through ConsoleDialogs to stderr, so stdout holds only the
        // names, one per line.
        for (const QString& name : quorvex::ScenarioStore(quorvex::AppFolder(), dialogs).names()) out << name << "\n";
        return 0;
    }
    if (args.size() == 2 && args[0] == QLatin1String("--info")) {
        // Here argv[2] is always the FILE, and it is passed again as decoded straight from its
        // bytes, next to the name taken from pathFor.
        return quorvex::PrintMediaInfo(args[1], out, err, QFile::decodeName(QByteArray(argv[2])));
    }
    if (!args.isEmpty() && args[0] == QLatin1String("--info"))
        return Usage(err, QStringLiteral("--info takes one FILE"));
    // --join counts only as the first argument, so its loop starts at 1. Anywhere else it hits the
    // "must come first" branch below.
    if (!args.isEmpty() && args[0] == QLatin1String("--join")) {
        quorvex::JoinJob job;
        for (int i = 1; i < args.size(); ++i) {
            const QString& a = args[i];
            // An option takes its value only when another argument follows. Otherwise it falls to
            // the "--" branch, so "--join --scenario S a.avi --dest" ends with "--dest needs a
            // value".
            const bool valued = i + 1 < args.size();
            if (a == QLatin1String("--bridge") && valued) {
                job.bridge = args[++i];
            } else if (a == QLatin1String("--scenario") && valued) {
                job.scenario = args[++i];
            } else if (a == QLatin1String("--name") && valued) {
                job.namePattern = args[++i];
            } else if (a == QLatin1String("--dest") && valued) {
                job.destination = args[++i];
            } else if (a == QLatin1String("--overwrite")) {
                job.overwrite = true;
            } else if (a == QLatin1String("--copy")) {
                job.copyWhenPossible = true;
            } else if (a.startsWith(QLatin1String("--"))) {
                return Usage(err, TakesValue(a) && !valued ? MissingValue(a) : UnknownOption(a));
            } else {
                job.files << a;
            }
        }
        // Checked only after the whole line is read, so options and files may come in any order.
        if (const QString missing = MissingPart(job.scenario, job.files); !missing.isEmpty())
            return Usage(err, missing);
        job.appFolder = quorvex::AppFolder();
        // Created only for a valid command line, just before the job, so a usage error never
        // changes how signals are handled.
        quorvex::StopSignals stops;
        job.stops = &stops;
        return Finished(stops, quorvex::JoinWithScenarios(job, out, err), err);
    }
    if (args.isEmpty()) return Usage(err, {});

    quorvex::ScenarioJob job;
    std::optional<quorvex::SplitMode> split;
    int splitNumber = 0;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool valueFollows = i + 1 < args.size();
        // isNull() lets only the first --scenario through here. A second one fails this test and
        // reaches the "given twice" branch below, so the order of these branches matters.
        if (a == QLatin1String("--scenario") && valueFollows && job.scenario.isNull()) {
            job.scenario = args[++i];
        } else if (a == QLatin1String("--dest") && valueFollows) {
            job.destination = args[++i];
        } else if (a == QLatin1String("--overwrite")) {
            job.overwrite = true;
        } else if (a == QLatin1String("--jobs") && valueFollows) {
            bool whole = false;
            const QString value = args[++i];
            // "auto" is never range-checked. Any other value must parse as a whole number within
            // 1..kMaxItemsAtOnce: "0" parses but is too small, and "2.5" fails toInt.
            job.jobs = value == QLatin1String("auto") ? quorvex::AutomaticItemsAtOnce() : value.toInt(&whole);
            if (value != QLatin1String("auto") && (!whole || job.jobs < 1 || job.jobs > quorvex::kMaxItemsAtOnce))
                return Usage(err, QStringLiteral("--jobs takes a whole number from 1 to %1 or 'auto', not '%2'")
                                      .arg(quorvex::kMaxItemsAtOnce)
                                      .arg(value));
        } else if (a == QLatin1String("--loudness") && valueFollows && !job.loudness) {
            job.loudness = quorvex::ParseLoudnessTarget(args[++i]);
            if (!job.loudness) {
                // This message is printed alone, without the usage, and still returns 2.
                err << "quorvex-convert: --loudness takes a target in LUFS from " << quorvex::kLowestLoudnessTarget
                    << " to " << quorvex::kHighestLoudnessTarget << " (-16 video, -14 music, -23 broadcast), not "
                    << args[i] << "\n";
                return 2;
            }
        } else if ((a == QLatin1String("--split-parts") || a == QLatin1String("--split-seconds")) && valueFollows &&
                   !split) {
            // Only the text is checked here, which must be a whole number, so "1.5" is refused.
            // The number's range is left to SplitWithScenario.
            split = a == QLatin1String("--split-parts") ? quorvex::SplitMode::ByParts : quorvex::SplitMode::BySeconds;
            bool whole = false;
            splitNumber = args[++i].toInt(&whole);
            if (!whole) return Usage(err, QStringLiteral("%1: '%2' is not a whole number").arg(a, args[i]));
        } else if (a == QLatin1String("--scenario") && valueFollows) {
            return Usage(err, QStringLiteral("--scenario is given twice"));
        } else if (a.startsWith(QLatin1String("--split-")) && valueFollows && split) {
            return Usage(err, QStringLiteral("only one of --split-parts and --split-seconds can be given"));
        } else if (a == QLatin1String("--join")) {
            return Usage(err, QStringLiteral("--join must come first"));
        } else if (a.startsWith(QLatin1String("--"))) {
            return Usage(err, TakesValue(a) && !valueFollows ? MissingValue(a) : UnknownOption(a));
        } else {
            job.files << a;
        }
    }
    if (const QString missing = MissingPart(job.scenario, job.files); !missing.isEmpty()) return Usage(err, missing);
    job.appFolder = quorvex::AppFolder();
    // Checked after parsing, so --jobs may come before or after the split option. Any value other
    // than 1 is refused.
    if (split && job.jobs != 1)
        return Usage(err, QStringLiteral("--jobs is for lists of files; a split converts one file"));
    quorvex::StopSignals stops;
    job.stops = &stops;
    // Both jobs pass through Finished, so a stop by signal gives 128 + signal whatever the job
    // returned.
    if (split) return Finished(stops, quorvex::SplitWithScenario(job, *split, splitNumber, out, err), err);
    return Finished(stops, quorvex::ConvertWithScenario(job, out, err), err);
}
