#include "app/convert-cli/ScenarioConversion.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include "app/convert-cli/ConsoleDialogs.h"
#include "app/convert-cli/ProgressLine.h"
#include "app/convert-cli/ScenarioSuggestions.h"
#include "app/scenarios/OutputNames.h"
#include "app/scenarios/ScenarioStore.h"
#include "app/tools/ApplyScenario.h"
#include "app/tools/ConverterControlAdapter.h"
#include "platform/converter/ConverterControl.h"

namespace quorvex {
namespace {

// Whether both names reach one file (the same name, a link, another spelling of the path).
bool IsSameFile(const QString& a, const QString& b) {
    std::error_code ec;
    return std::filesystem::equivalent(QFile::encodeName(a).toStdString(),
                                       QFile::encodeName(b).toStdString(), ec) &&
           !ec;
}

// Converts one file; true when an output was written without an error.
bool ConvertOne(ConverterControl& control, const QString& source, const QString& output,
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
    auto progress = QObject::connect(&control, &ConverterControl::ConvertProgress,
                                     [&](int percent, double, double fps) { line.show(name, percent, fps); });
    auto error = QObject::connect(&control, &ConverterControl::ConvertError,
                                  [&](int code, const QString& text) {
                                      if (failure.isEmpty()) failure = text + " (" + QString::number(code) + ")";
                                  });
    auto done = QObject::connect(&control, &ConverterControl::ConvertDone, &loop, &QEventLoop::quit);
    control.PrepareConversion();
    control.StartConversion();
    loop.exec();
    QObject::disconnect(progress);
    QObject::disconnect(error);
    QObject::disconnect(done);
    line.end();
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

int ConvertWithScenario(const ScenarioJob& job, QTextStream& out, QTextStream& err) {
    ConsoleDialogs dialogs(err);
    ScenarioStore store(job.appFolder, dialogs);
    if (!store.ScenarioExists(job.scenario)) {
        ReportUnknownScenario(store, job.scenario, err);
        return 2;
    }
    WorkingScenario working;
    // Converting with whatever part of a damaged scenario could be read would make files the
    // user did not ask for.
    if (!store.LoadScenario(job.scenario, working)) {
        err << "quorvex-convert: the scenario \"" << job.scenario << "\" cannot be read; nothing was converted.\n";
        return 2;
    }

    QString destination = job.destination.isEmpty() ? QDir::currentPath() : job.destination;
    if (!QDir().mkpath(destination)) {
        err << "quorvex-convert: The path: " << destination << " cannot be created.\n";
        return 2;
    }
    if (!destination.endsWith('/')) destination += '/';

    ConverterControl control;
    ConverterControlAdapter settings(control);
    int failed = 0;
    for (int i = 0; i < job.files.size(); ++i) {
        const QString source = QFileInfo(job.files[i]).absoluteFilePath();
        const QString output = destination + BuildOutputName(working, QFileInfo(source).fileName(), i + 1);
        if (QFileInfo::exists(output) && !job.overwrite) {
            err << QFileInfo(source).fileName() << ": " << output
                << " already exists (use --overwrite to replace it)\n";
            ++failed;
            continue;
        }
        if (IsSameFile(source, output)) {
            err << QFileInfo(source).fileName() << ": the output " << output
                << " is the source file itself; it is never replaced\n";
            ++failed;
            continue;
        }
        ApplyScenario(working, settings);
        if (!ConvertOne(control, source, output, out, err)) ++failed;
    }
    control.ShutdownControl();
    return failed == 0 ? 0 : 1;
}

}  // namespace quorvex
