/*
 * Reads the script line by line, skipping blank lines and lines starting with '#'. Every other
 * line must be a source assignment, the sound assignment, the join, an effect on the clip or the
 * return line. Source lines fill a name-to-path map, and the first videoclip line looks names up
 * in it to list the files in joining order. Later videoclip lines become effect calls, split by
 * SplitCall and ToArgument. The return line must come last, and it decides whether the sound file
 * is kept.
 */
#include "platform/converter/AvsScript.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace quorvex {
namespace {

// An all-whitespace string gives empty. For example, "  ab \n" has first 2 and last 3, so it gives
// substr(2, 2), which is "ab".
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Lower(std::string s) {
    // The cast to unsigned char keeps negative char values out of tolower, where they are
    // undefined.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// "Name (a, b, x=c)" → name and the raw argument texts, split at commas outside quotes.
bool SplitCall(const std::string& text, std::string& name, std::vector<std::string>& args) {
    // The first '(' and the last ')' bound the arguments, so parentheses nested inside an argument
    // stay in its text.
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    // Only whitespace may follow the closing parenthesis.
    if (!Trim(text.substr(close + 1)).empty()) return false;
    name = Trim(text.substr(0, open));
    if (name.empty()) return false;
    args.clear();
    std::string current;
    bool quoted = false;
    for (size_t i = open + 1; i < close; ++i) {
        const char c = text[i];
        // The quote characters stay in the argument text for Unquote to remove later. Commas
        // between them do not split.
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
            args.push_back(Trim(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (quoted) return false;
    // "F()" gives no arguments, but "F(a,)" gives two, the last one empty, so a trailing comma
    // still counts against the callers' argument-count checks.
    if (!Trim(current).empty() || !args.empty()) args.push_back(Trim(current));
    return true;
}

std::string Unquote(const std::string& s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

AvsArgument ToArgument(const std::string& raw) {
    AvsArgument a;
    const auto eq = raw.find('=');
    const auto quote = raw.find('"');
    // An '=' names an argument only when it comes before any quote. So x="a=b" gives name "x" and
    // value "a=b", while "a=b" in quotes stays positional.
    if (eq != std::string::npos && (quote == std::string::npos || eq < quote)) {
        a.name = Lower(Trim(raw.substr(0, eq)));
        a.value = Unquote(Trim(raw.substr(eq + 1)));
    } else {
        a.value = Unquote(raw);
    }
    return a;
}

}  // namespace

// The path must be longer than 4, so ".avs" by itself is not a script.
bool IsAvsPath(const std::string& path) { return path.size() > 4 && Lower(path.substr(path.size() - 4)) == ".avs"; }

bool ParseAvsScript(const std::string& text, AvsScript& script, std::string& why) {
    // Cleared first, so a failed parse leaves nothing from an earlier call.
    script = AvsScript{};
    std::map<std::string, std::string> sources;  // "file1" → path
    bool joined = false;
    bool returned = false;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (returned) {
            why = where + "text after the return line";
            return false;
        }
        const std::string lower = Lower(line);
        // This is a prefix test on the lowercased line, and the dub forms below must match with
        // exactly this spacing.
        if (lower.rfind("return", 0) == 0) {
            const std::string value = Trim(lower.substr(6));
            if (value == "videoclip") {
                script.soundFile.clear();  // a sound line that is not returned is not used
            } else if (value != "audiodub(videoclip, audio)" && value != "audiodubex(videoclip, audio)") {
                why = where + "unknown return value";
                return false;
            } else if (script.soundFile.empty()) {
                why = where + "the sound track is returned but never set";
                return false;
            }
            returned = true;
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) {
            why = where + "not an assignment";
            return false;
        }
        const std::string target = Lower(Trim(line.substr(0, eq)));
        const std::string value = Trim(line.substr(eq + 1));
        std::string function;
        std::vector<std::string> args;
        // Any target starting with "file" is a source. A repeated name overwrites the earlier
        // path, and only sources set before the join line can be joined.
        if (target.rfind("file", 0) == 0) {
            if (!SplitCall(value, function, args) || Lower(function) != "directshowsource" || args.size() != 1) {
                why = where + "a source line must read DirectShowSource(\"path\")";
                return false;
            }
            sources[target] = Unquote(args[0]);
        } else if (target == "audio") {
            if (!SplitCall(value, function, args) || Lower(function) != "wavsource" || args.size() != 1) {
                why = where + "the sound line must read WavSource(\"path\")";
                return false;
            }
            script.soundFile = Unquote(args[0]);
            if (script.soundFile.empty()) {
                why = where + "WavSource names no file";
                return false;
            }
        } else if (target == "videoclip" && !joined) {
            // Appending " ++" ends the last name with a separator. For example, "file1 ++ file2"
            // yields "file1", then "file2", and the leftover " " stops the loop. A name given
            // twice joins its file twice.
            std::string rest = value + " ++";
            size_t pos = 0;
            while ((pos = rest.find("++")) != std::string::npos) {
                const std::string name = Lower(Trim(rest.substr(0, pos)));
                rest = rest.substr(pos + 2);
                const auto found = sources.find(name);
                if (found == sources.end()) {
                    why = where + "\"" + name + "\" is not a source";
                    return false;
                }
                script.files.push_back(found->second);
            }
            joined = true;
        } else if (target == "videoclip") {
            if (!SplitCall(value, function, args) || args.empty() || Lower(args[0]) != "videoclip") {
                why = where + "an effect must read Name(videoclip, …)";
                return false;
            }
            AvsCall call;
            call.function = function;
            call.line = number;
            // The leading videoclip argument is dropped, so call.args holds only what follows it.
            std::transform(args.begin() + 1, args.end(), std::back_inserter(call.args), ToArgument);
            script.effects.push_back(std::move(call));
        } else {
            why = where + "unknown name \"" + target + "\"";
            return false;
        }
    }
    if (script.files.empty()) {
        why = "the script joins no source file";
        return false;
    }
    if (!returned) {
        why = "the script returns nothing";
        return false;
    }
    return true;
}

}  // namespace quorvex
