/*
 * Suggests scenario names close to a mistyped one and reports unknown or unreadable scenarios on
 * err. LoadUsableScenario is the check the commands call. For a missing name it calls
 * ReportUnknownScenario, which ranks the store's names with ClosestScenarioNames and its
 * case-blind edit distance.
 */
#include "app/convert-cli/ScenarioSuggestions.h"

#include "app/scenarios/ScenarioStore.h"

#include <algorithm>
#include <vector>

namespace quorvex {
namespace {

// Levenshtein distance, letter case ignored.
int EditDistance(const QString& a, const QString& b) {
    const QString x = a.toLower();
    const QString y = b.toLower();
    // Keeps one row of the distance table. row[j] is the distance from the first i letters of x to
    // the first j of y, and diagonal holds the previous row's value at j-1. Example: "mp4" and
    // "MP3" give 1.
    std::vector<int> row(static_cast<std::size_t>(y.size()) + 1);
    for (int j = 0; j <= y.size(); ++j) row[static_cast<std::size_t>(j)] = j;
    for (int i = 1; i <= x.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= y.size(); ++j) {
            const int above = row[static_cast<std::size_t>(j)];
            row[static_cast<std::size_t>(j)] = std::min(
                {above + 1, row[static_cast<std::size_t>(j - 1)] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.back();
}

}  // namespace

QStringList ClosestScenarioNames(const QStringList& names, const QString& typed, int count) {
    struct Candidate {
        int score;
        QString name;
    };
    std::vector<Candidate> candidates;
    for (const QString& name : names) {
        // An empty typed text never counts as contained, so such a name is judged by distance
        // alone.
        const bool contains = !typed.isEmpty() &&
                              (name.contains(typed, Qt::CaseInsensitive) || typed.contains(name, Qt::CaseInsensitive));
        const int distance = EditDistance(name, typed);
        // Beyond about half the typed text, a name is not what the user meant.
        if (!contains && distance > std::max(2, static_cast<int>(typed.size()) / 2)) continue;
        // Containment scores -1, ahead of any distance. stable_sort keeps the store's order among
        // names with equal scores.
        candidates.push_back({contains ? -1 : distance, name});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    QStringList closest;
    for (const Candidate& c : candidates) {
        if (closest.size() == count) break;
        closest << c.name;
    }
    return closest;
}

void ReportUnknownScenario(const ScenarioStore& store, const QString& name, QTextStream& err) {
    err << "quorvex-convert: no scenario named \"" << name << "\" in " << store.folder() << "\n";
    const QStringList closest = ClosestScenarioNames(store.names(), name);
    if (!closest.isEmpty()) err << "  did you mean: \"" << closest.join(QStringLiteral("\", \"")) << "\"?\n";
    err << "  (quorvex-convert --list-scenarios lists them all)\n";
}

bool LoadUsableScenario(ScenarioStore& store, const QString& name, WorkingScenario& working, QTextStream& err) {
    if (!store.ScenarioExists(name)) {
        ReportUnknownScenario(store, name, err);
        return false;
    }
    if (store.LoadScenario(name, working)) return true;
    err << "quorvex-convert: the scenario \"" << name << "\" cannot be read; nothing was converted.\n";
    return false;
}

}  // namespace quorvex
