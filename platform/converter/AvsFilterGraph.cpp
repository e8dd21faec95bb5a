/*
 * Turns a parsed effects script, together with what was learned about each of its sources, into
 * the text of one libavfilter graph. Each source's picture is turned as players show it, scaled to
 * the first source's even size with square pixels, given the first source's frame rate and
 * converted to yuv420p. Each source's sound is brought to 48 kHz stereo planar float, or made as
 * silence of the picture's length. The results are joined by concat, and the EffectWriter then
 * appends the script's effects in order to the joined picture and sound. The total length in
 * seconds is kept for the caller.
 */
#include "platform/converter/AvsFilterGraph.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/system/UsableProcessors.h"

namespace quorvex {
namespace {

// Every source is brought to the first one's picture and to one sound format before joining.
constexpr int kJoinSampleRate = 48000;

// Effect names are matched after lowering, so "TurnLeft" and "turnleft" pick the same effect.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Puts a backslash before each character the filter syntax treats specially, e.g. "a:b" becomes
// "a\:b".
std::string EscapeOnce(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (std::string_view("\\'[],;:=%{} ").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

// A join of large clips waits on its decoders when they have few threads: as many as
// libavcodec's own automatic choice, a thread per processor this process may use and one more
// (one on a single processor), at most 16. The machine's count would give each source 9
// threads on a program pinned to 3 processors, and every one of them holds frames.
int AvsDecoderThreads() {
    const unsigned processors = UsableProcessors();
    // With 3 usable processors this gives 4 threads, with 32 it gives 16, and with 0 or 1 it gives
    // 1.
    return static_cast<int>(processors > 1 ? std::min(processors + 1, 16u) : 1u);
}

// For example, index 2 with `video` set gives "src2v"; the graph text wraps it in brackets.
std::string AvsSourceLabel(size_t index, bool video) { return "src" + std::to_string(index) + (video ? "v" : "a"); }

// Escapes twice, once for each level of parsing the value passes through: "a:b" becomes "a\\\:b".
std::string EscapeGraphValue(const std::string& text) { return EscapeOnce(EscapeOnce(text)); }

namespace {

bool ToNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be read as a number: "12px" fails, and "1e3" gives 1000.
    return end && *end == '\0';
}

// AviSynth colours: decimal, "$RRGGBB" or "0xRRGGBB"; empty is black.
bool ToColour(const std::string& text, std::string& colour) {
    long value = 0;
    if (!text.empty()) {
        // "$" or a second character of x or X selects base 16, and digits start after the prefix.
        const bool hex = text[0] == '$' || (text.size() > 2 && (text[1] == 'x' || text[1] == 'X'));
        const char* digits = text.c_str() + (text[0] == '$' ? 1 : hex ? 2 : 0);
        char* end = nullptr;
        value = std::strtol(digits, &end, hex ? 16 : 10);
        // Trailing characters, negative values and values above 24 bits are refused.
        if (!end || *end != '\0' || value < 0 || value > 0xFFFFFF) return false;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%06lX", value);
    colour = buf;
    return true;
}

// Uses %g, so 0.5 prints as "0.5" and 100 as "100", with at most six significant digits.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Collects the effect filters of the script in order into one comma-joined picture chain and one
// sound chain. The clip's length and frame rate turn frame counts into seconds for fades. `args_`
// points at the current call's arguments and is read only while Add runs.
class EffectWriter {
public:
    EffectWriter(double seconds, double fps) : seconds_(seconds), fps_(fps) {}

    bool Add(const AvsCall& call, std::string& why) {
        // An unknown name leaves both chains unchanged and fails with `why` set. Reverse adds to
        // both chains, so picture and sound stay in step.
        const std::string f = Lower(call.function);
        args_ = &call.args;
        if (f == "turnleft") return Video("transpose=cclock");
        if (f == "turnright") return Video("transpose=clock");
        if (f == "turn180") return Video("hflip,vflip");
        if (f == "fliphorizontal") return Video("hflip");
        if (f == "flipvertical") return Video("vflip");
        if (f == "reverse") return Video("reverse") && Audio("areverse");
        if (f == "addborders") return Borders(why);
        if (f == "crop") return Crop(why);
        if (f == "letterbox") return Letterbox(why);
        if (f == "blur") return Unsharp(why, -1);
        if (f == "sharpen") return Unsharp(why, 1);
        if (f == "fadein" || f == "fadeout") return Fade(why, f == "fadein");
        if (f == "subtitle") return Subtitle(why);
        why = "the effect " + call.function + " is not supported";
        return false;
    }

    // An empty chain becomes a pass-through filter so the labelled link still exists in the graph.
    std::string VideoChain() const { return video_.empty() ? "null" : video_; }
    std::string AudioChain() const { return audio_.empty() ? "anull" : audio_; }

private:
    bool Video(const std::string& f) {
        video_ += (video_.empty() ? "" : ",") + f;
        return true;
    }
    bool Audio(const std::string& f) {
        audio_ += (audio_.empty() ? "" : ",") + f;
        return true;
    }
    // Positional argument `i` as a number.
    bool Positional(size_t i, double& v, std::string& why) {
        size_t seen = 0;
        for (const AvsArgument& a : *args_) {
            if (!a.name.empty()) continue;
            if (seen++ == i) {
                if (ToNumber(a.value, v)) return true;
                why = "\"" + a.value + "\" is not a number";
                return false;
            }
        }
        why = "an argument is missing";
        return false;
    }
    // The first argument with exactly this name wins. A missing name gives an empty text, which
    // callers treat as absent.
    std::string Named(const std::string& name) const {
        for (const AvsArgument& a : *args_) {
            if (a.name == name) return a.value;
        }
        return {};
    }
    bool Colour(const std::string& name, std::string& colour, std::string& why) {
        // A colour argument that is not given reads as empty and so becomes black.
        if (ToColour(Named(name), colour)) return true;
        why = "\"" + Named(name) + "\" is not a colour";
        return false;
    }

    bool Borders(std::string& why) {
        double l, t, r, b;
        std::string colour;
        if (!Positional(0, l, why) || !Positional(1, t, why) || !Positional(2, r, why) || !Positional(3, b, why) ||
            !Colour("color", colour, why)) {
            return false;
        }
        // For AddBorders(10,20,30,40) this gives pad=w=iw+40:h=ih+60:x=10:y=20.
        return Video("pad=w=iw+" + Num(l + r) + ":h=ih+" + Num(t + b) + ":x=" + Num(l) + ":y=" + Num(t) +
                     ":color=" + colour);
    }

    bool Crop(std::string& why) {
        double l, t, w, h;
        if (!Positional(0, l, why) || !Positional(1, t, why) || !Positional(2, w, why) || !Positional(3, h, why)) {
            return false;
        }
        // As in AviSynth, a width or height of 0 or less counts from the right or bottom edge.
        const std::string width = w > 0 ? Num(w) : "iw-" + Num(l) + "-" + Num(0.0 - w);
        const std::string height = h > 0 ? Num(h) : "ih-" + Num(t) + "-" + Num(0.0 - h);
        // For Crop(8,4,-8,-4) this gives crop=w=iw-8-8:h=ih-4-4:x=8:y=4.
        return Video("crop=w=" + width + ":h=" + height + ":x=" + Num(l) + ":y=" + Num(t));
    }

    bool Letterbox(std::string& why) {
        double top, bottom, x1 = 0, x2 = 0;
        std::string colour;
        if (!Positional(0, top, why) || !Positional(1, bottom, why) || !Colour("color", colour, why)) return false;
        // x1 and x2 are optional named widths for side bars and stay 0 when absent.
        if ((!Named("x1").empty() && !ToNumber(Named("x1"), x1)) ||
            (!Named("x2").empty() && !ToNumber(Named("x2"), x2))) {
            why = "x1 and x2 must be numbers";
            return false;
        }
        const std::string fill = ":color=" + colour + ":t=fill";
        // Each bar is a filled box that is drawn only when its size is above 0. Video always
        // succeeds, so its result is not checked.
        if (top > 0) Video("drawbox=x=0:y=0:w=iw:h=" + Num(top) + fill);
        if (bottom > 0) Video("drawbox=x=0:y=ih-" + Num(bottom) + ":w=iw:h=" + Num(bottom) + fill);
        if (x1 > 0) Video("drawbox=x=0:y=0:w=" + Num(x1) + ":h=ih" + fill);
        if (x2 > 0) Video("drawbox=x=iw-" + Num(x2) + ":y=0:w=" + Num(x2) + ":h=ih" + fill);
        return true;
    }

    // Blur (sign -1) and Sharpen (sign +1) as an unsharp mask of that strength.
    bool Unsharp(std::string& why, int sign) {
        double amount;
        if (!Positional(0, amount, why)) return false;
        // Blur(1) gives -1, and Sharpen(8) is held at 5. A strength of 0 adds no filter and still
        // succeeds.
        const double strength = std::clamp(sign * amount, -2.0, 5.0);
        if (strength == 0) return true;
        return Video("unsharp=5:5:" + Num(strength) + ":5:5:" + Num(strength));
    }

    bool Fade(std::string& why, bool in) {
        double frames;
        std::string colour;
        if (!Positional(0, frames, why) || !Colour("color", colour, why)) return false;
        // Frames become seconds at the clip's rate. FadeOut(50) at 25 fps on a 60 s clip gives
        // st=58:d=2, and the same timing fades the sound.
        const double duration = fps_ > 0 ? frames / fps_ : 0;
        const double start = in ? 0 : std::max(0.0, seconds_ - duration);
        const std::string timing = ":st=" + Num(start) + ":d=" + Num(duration);
        return Video(std::string("fade=t=") + (in ? "in" : "out") + timing + ":color=" + colour) &&
               Audio(std::string("afade=t=") + (in ? "in" : "out") + timing);
    }

    bool Subtitle(std::string& why) {
        std::string text;
        // The text is the first unnamed argument; with none, the subtitle is empty.
        for (const AvsArgument& a : *args_) {
            if (a.name.empty()) {
                text = a.value;
                break;
            }
        }
        std::string colour = "0xFFFF00";  // AviSynth's yellow
        if (!Named("text_color").empty() && !Colour("text_color", colour, why)) return false;
        // When not given, the size is 18, x is 8, and y equals the size.
        const std::string size = Named("size").empty() ? "18" : Named("size");
        // expansion=none keeps % sequences in the text literal.
        std::string f = "drawtext=expansion=none:text=" + EscapeGraphValue(text) + ":fontcolor=" + colour +
                        ":fontsize=" + EscapeGraphValue(size) +
                        ":x=" + EscapeGraphValue(Named("x").empty() ? "8" : Named("x")) +
                        ":y=" + EscapeGraphValue(Named("y").empty() ? size : Named("y"));
        if (!Named("font").empty()) f += ":font=" + EscapeGraphValue(Named("font"));
        const std::string first = Named("first_frame");
        const std::string last = Named("last_frame");
        if (!first.empty() || !last.empty()) {
            double a = 0, b = 1e9;
            if ((!first.empty() && !ToNumber(first, a)) || (!last.empty() && !ToNumber(last, b))) {
                why = "first_frame and last_frame must be numbers";
                return false;
            }
            // An open end defaults to frame 1e9, so first_frame=10 alone gives
            // between(n,10,1e+09).
            f += ":enable=" + EscapeGraphValue("between(n," + Num(a) + "," + Num(b) + ")");
        }
        return Video(f);
    }

    double seconds_;
    double fps_;
    const std::vector<AvsArgument>* args_ = nullptr;
    std::string video_;
    std::string audio_;
};

}  // namespace

bool BuildAvsGraph(const AvsScript& script, const std::vector<AvsSourceFacts>& facts, AvsGraph& graph,
                   std::string& why) {
    // The source list and the facts must pair one to one, and each source must have a picture.
    if (facts.size() != script.files.size() || facts.empty()) {
        why = "no source";
        return false;
    }
    for (size_t i = 0; i < facts.size(); ++i) {
        if (!facts[i].hasVideo) {
            why = script.files[i] + " holds no picture";
            return false;
        }
    }
    const AvsSourceFacts& first = facts.front();
    // The size is rounded down to even and is at least 2: 1919x1081 becomes 1918x1080.
    const int width = std::max(2, first.width & ~1);
    const int height = std::max(2, first.height & ~1);
    // The first source's rate is used as a fraction, so 30000/1001 is kept exactly.
    const std::string fps = std::to_string(first.fpsNum) + "/" + std::to_string(first.fpsDen);
    double seconds = 0;
    std::string g;
    std::string joined;
    for (size_t i = 0; i < facts.size(); ++i) {
        const std::string n = std::to_string(i);
        // The reader of the script feeds each source's frames in at its labels when its turn
        // comes (AvsRenderer.h).
        const std::string audio = "[" + AvsSourceLabel(i, false) + "]";
        if (!facts[i].hasAudio) {
            // A silent stretch as long as the picture, so the joined sound stays in step.
            g += "anullsrc=r=" + std::to_string(kJoinSampleRate) +
                 ":cl=stereo,atrim=duration=" + Num(facts[i].seconds) + "[a" + n + "];";
        }
        // Each source's picture ends with a copy of its last frame where that frame ends (the
        // reader adds it): the frame-rate filter keeps only pictures that start before the end.
        g += "[" + AvsSourceLabel(i, true) + "]" + (facts[i].turn.empty() ? "" : facts[i].turn + ",") +
             "scale=" + std::to_string(width) + ":" + std::to_string(height) + ",setsar=1,fps=" + fps +
             ",format=yuv420p[jv" + n + "];";
        // A source without sound reads the silence made above under "a<n>" instead of its open
        // sound input.
        g += (facts[i].hasAudio ? audio : "[a" + n + "]") + "aresample=" + std::to_string(kJoinSampleRate) +
             ",aformat=sample_fmts=fltp:channel_layouts=stereo[ja" + n + "];";
        joined += "[jv" + n + "][ja" + n + "]";
        seconds += facts[i].seconds;
    }
    // concat takes each source's picture and sound pair in order. Every source therefore needs
    // exactly one of each, which is why silence is made for silent ones.
    g += joined + "concat=n=" + std::to_string(facts.size()) + ":v=1:a=1[cv][ca];";

    EffectWriter effects(seconds, static_cast<double>(first.fpsNum) / first.fpsDen);
    for (const AvsCall& call : script.effects) {
        if (!effects.Add(call, why)) {
            // The error gets the script line of the failing effect in front of it.
            why = "line " + std::to_string(call.line) + ": " + why;
            return false;
        }
    }
    g += "[cv]" + effects.VideoChain() + "[out0];";
    if (script.soundFile.empty()) {
        g += "[ca]" + effects.AudioChain() + "[out1]";
    } else {
        // The dubbed track replaces the sources' sound and ends with the picture.
        g +=
            "[ca]anullsink;amovie=" + EscapeGraphValue(script.soundFile) + ",atrim=duration=" + Num(seconds) + "[out1]";
    }
    graph.description = g;
    // The length is the sum of the source lengths; a source with unknown duration adds 0.
    graph.seconds = seconds;
    return true;
}

}  // namespace quorvex
