/*
 * Runs a batch of conversions on a pool of ConverterControls inside one local event loop. run()
 * creates up to job.jobs converters, and each starts a file through startNext. Each ConvertDone
 * goes to finished, which reports that file and starts the next one on the same converter; the
 * loop quits when none is running. Reports are stored by file index and printed only as a
 * contiguous prefix, so output order follows file order, and a stop signal keeps startNext from
 * taking more files.
 */
#include "app/convert-cli/ConcurrentConversions.h"

#include <QEventLoop>
#include <QFileInfo>

#include <memory>
#include <vector>

#include "app/common/ClaimedNames.h"
#include "app/convert-cli/ScenarioConversion.h"
#include "app/convert-cli/StopSignals.h"
#include "app/scenarios/OutputNames.h"
#include "app/tools/ApplyScenario.h"
#include "app/tools/ConverterControlAdapter.h"
#include "platform/converter/ConverterControl.h"

namespace quorvex {
namespace {

// A pooled control with its settings adapter; failure holds the first ConvertError text for the
// file it is converting.
struct Converter {
    ConverterControl control;
    ConverterControlAdapter settings{control};
    int file = -1;  // the file it converts; -1 when free
    QString output;
    QString failure;
};

// What is printed about one file, once it is known.
struct Report {
    // known marks a file whose outcome is decided, which report() needs in order to print in file
    // order.
    bool known = false;
    bool ok = false;
    QString out;
    QString err;
};

class Conversions {
public:
    Conversions(const WorkingScenario& working, const QStringList& sources, const QString& destination,
                const ScenarioJob& job, QTextStream& out, QTextStream& err)
        : working_(working),
          sources_(sources),
          destination_(destination),
          job_(job),
          out_(out),
          err_(err),
          reports_(sources.size()) {}

    int run() {
        // There are never more converters than files, so 2 files with --jobs 8 make 2.
        for (int i = 0; i < job_.jobs && i < sources_.size(); ++i) {
            auto converter = std::make_unique<Converter>();
            Converter* c = converter.get();
            // Only the first error is kept, with its code appended: text "x" and code 5 give "x
            // (5)".
            QObject::connect(&c->control, &ConverterControl::ConvertError, [c](int code, const QString& text) {
                if (c->failure.isEmpty()) c->failure = text + " (" + QString::number(code) + ")";
            });
            // Capturing c stays valid because converters_ keeps each Converter alive, at a fixed
            // address behind its unique_ptr, until run() returns.
            QObject::connect(&c->control, &ConverterControl::ConvertDone, [this, c] { finished(*c); });
            converters_.push_back(std::move(converter));
        }
        {
            // A stop signal stops every running file as Abort does; no further file starts.
            const StopScope stop(job_.stops, [this] {
                for (auto& c : converters_)
                    if (c->file >= 0) c->control.StopConversion();
            });
            for (auto& c : converters_) startNext(*c);
            // If every file was refused before starting, running_ is 0 and exec() would never
            // return, so the loop is skipped.
            if (running_ > 0) loop_.exec();
        }
        for (auto& c : converters_) c->control.ShutdownControl();
        // Files a stop kept from starting say nothing, as in a run of one file after another;
        // what finished before them is still printed.
        for (int file = 0; file < static_cast<int>(reports_.size()); ++file)
            if (!reports_[file].known) report(file, false, {}, {});
        int failed = 0;
        // Files filled in above as unknown count as failed, so a stopped run returns 1.
        for (const Report& report : reports_) failed += report.ok ? 0 : 1;
        return failed == 0 ? 0 : 1;
    }

private:
    // Starts the next file that can be converted on `c`; the files that cannot are reported.
    void startNext(Converter& c) {
        // Refused files are skipped until one file starts or none remain; once a stop arrives, no
        // new file is taken.
        while (next_ < sources_.size() && !stopped()) {
            const int file = next_++;
            const QString& source = sources_[file];
            const QString name = QFileInfo(source).fileName();
            const QString output = claimed_.claimFile(destination_ + BuildOutputName(working_, name, file + 1));
            if (const QString refusal = OutputRefusal(source, output, sources_, job_.overwrite); !refusal.isEmpty()) {
                report(file, false, {}, refusal);
                continue;
            }
            if (!QFileInfo::exists(source)) {
                report(file, false, {}, name + ": No such file\n");
                continue;
            }
            ApplyScenario(working_, c.settings);
            if (c.control.OpenMedia(source) != 0) {
                const QString problem = c.control.OpenMediaProblem();
                report(
                    file, false, {},
                    name + ": Error opening the source file." + (problem.isEmpty() ? QString() : " " + problem) + "\n");
                continue;
            }
            c.control.SetInputFileName(source);
            c.control.SetOutputFileName(output);
            c.file = file;
            c.output = output;
            // Cleared so that an error from the previous file on this converter is not blamed on
            // this one.
            c.failure.clear();
            // Counted before StartConversion, so the count stays right even if ConvertDone is
            // emitted from inside it.
            ++running_;
            c.control.PrepareConversion();
            c.control.StartConversion();
            return;
        }
    }

    void finished(Converter& c) {
        const QString name = QFileInfo(sources_[c.file]).fileName();
        // An empty OutputFileName after the run means no output was left, even when no error was
        // reported.
        const bool ok = c.failure.isEmpty() && !c.control.OutputFileName().isEmpty();
        if (stopped() && c.control.OutputFileName().isEmpty()) {
            // Stopped: its temporary is gone, and the run's last line says why.
            report(c.file, false, {}, {});
        } else if (ok) {
            report(c.file, true, name + " -> " + c.output + "\n", {});
        } else {
            report(c.file, false, {},
                   name + ": " + (c.failure.isEmpty() ? QStringLiteral("no output was produced") : c.failure) + "\n");
        }
        c.file = -1;
        --running_;
        // The freed converter takes the next file at once; the loop ends only when nothing is
        // running and nothing more could start.
        startNext(c);
        if (running_ == 0) loop_.quit();
    }

    bool stopped() const { return job_.stops && job_.stops->received(); }

    void report(int file, bool ok, const QString& out, const QString& err) {
        reports_[file] = {true, ok, out, err};
        // Prints the longest run of known reports from printed_: with files 0 and 2 done, only 0
        // prints, and 2 waits until 1 is known.
        while (printed_ < static_cast<int>(reports_.size()) && reports_[printed_].known) {
            out_ << reports_[printed_].out;
            err_ << reports_[printed_].err;
            ++printed_;
        }
        out_.flush();
        err_.flush();
    }

    const WorkingScenario& working_;
    const QStringList& sources_;
    const QString& destination_;
    const ScenarioJob& job_;
    QTextStream& out_;
    QTextStream& err_;
    std::vector<Report> reports_;
    std::vector<std::unique_ptr<Converter>> converters_;
    ClaimedNames claimed_;
    QEventLoop loop_;
    int next_ = 0;
    int running_ = 0;
    int printed_ = 0;
};

}  // namespace

int ConvertAtOnce(const WorkingScenario& working, const QStringList& sources, const QString& destination,
                  const ScenarioJob& job, QTextStream& out, QTextStream& err) {
    return Conversions(working, sources, destination, job, out, err).run();
}

}  // namespace quorvex
