#!/usr/bin/env bash
# Draws every window of the program into PNG files, for people to look at. A settings store, an
# application folder and a sample list of generated media are made in a scratch folder; then,
# under Xvfb, the real quorvex is started and its main window captured (main-window.png), and
# quorvex-window-pictures starts the program the same way and draws each tool window as a user
# opens it (converter-window.png in the middle of a real run, scenario-editor.png, …, and
# main-window-missing-item.png: a list with an item whose file is missing).
#   screenshots.sh [build folder] [output folder]
# Defaults: build/default and the current folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/default}" && pwd)
outdir=$(realpath -m "${2:-.}")
mkdir -p "$outdir"
out=$outdir/main-window.png
program="$build/quorvex/quorvex"
pictures="$build/app/shell/quorvex-window-pictures"
[ -x "$program" ] || { echo "no quorvex program in $build/quorvex" >&2; exit 1; }
[ -x "$pictures" ] || { echo "no quorvex-window-pictures in $build/app/shell" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
app_pid=
pulse_pid=
tone_pid=
silence_pid=
cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$tone_pid" ]; then kill "$tone_pid" 2>/dev/null || true; fi
  if [ -n "$silence_pid" ]; then kill "$silence_pid" 2>/dev/null || true; fi
  if [ -n "$pulse_pid" ]; then kill "$pulse_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The settings store: a value file is its type line, the text and a NUL.
store=$work/store/SOFTWARE/Quorlabs/Quorvex
mkdir -p "$store/General" "$store/Events" "$store/IDv Tags" "$work/app" "$work/lists" "$work/media" "$work/config"
setting() { printf 'string\n%s\0' "$2" > "$store/General/$1"; }
setting chkDisplayPlayer 1
setting chkDisplayTitle 1
setting chkDisplayGridLine 1
setting chkDisplayGridHotTrack 1
# The title-bar colours scripts/install.sh writes for a new install (stored as 0x00BBGGRR).
setting picColor 12937777      # 0x00C56A31: a mid blue
setting picTextColor 16777215  # white
setting VideoPlayerMode 0
setting txtToPath "$work/lists/"
setting l_Width 16200
setting l_Height 9600
# The converter's picture shows a run in progress: H.264 takes long enough to be caught.
setting MainScen "Video MP4 - MPEG4 Container"

# The shipped scenarios, sounds and help, as the installer puts them into the application folder,
# and a destination the tools remember.
cp -r "$build/quorvex/Scens" "$build/quorvex/help" "$build/quorvex/sound" "$work/app/"
mkdir -p "$work/Converted"
printf '%s\r\n' "$work/Converted/" > "$work/app/PathHistory"

# Sample media: a minute of video (so a conversion can be watched), then a second or two each.
ff() { ffmpeg -v error -y "$@"; }
ff -f lavfi -i "testsrc2=size=640x360:rate=25:d=60" -f lavfi -i "sine=frequency=440:d=60" \
   -shortest -c:v mpeg4 -c:a mp3 "$work/media/Holiday by the sea.avi"
ff -f lavfi -i "smptebars=size=640x360:rate=30:d=1" -f lavfi -i "sine=frequency=660:d=1" \
   -shortest -c:v libx264 -pix_fmt yuv420p -c:a aac "$work/media/Concert rehearsal.mp4" 2>/dev/null \
  || ff -f lavfi -i "smptebars=size=640x360:rate=30:d=1" -c:v mpeg4 "$work/media/Concert rehearsal.mp4"
ff -f lavfi -i "sine=frequency=330:d=2" -ac 2 "$work/media/Interview.wav"
ff -f lavfi -i "sine=frequency=220:d=1" -ac 1 "$work/media/Voice memo.mp3"

# A list file holding them, the way the program writes it.
record() { # mark kind name time size progress source range info vcodec vres vfps vbr acodec arate abr ach percent
  printf '<ITEM><Inc>%s</Inc><Type>%s</Type><Item Name>%s</Item Name><Time>%s</Time><Size>%s</Size>' "$1" "$2" "$3" "$4" "$5"
  printf '<Progress>%s</Progress><Source>%s</Source><Range>%s</Range><RangeAll>1</RangeAll>' "$6" "$7" "$8"
  printf '<RangeStart></RangeStart><RangeLen></RangeLen><RangeMB></RangeMB><Info>%s</Info>' "$9"
  printf '<TagTitle></TagTitle><TagAuth></TagAuth><TagComment></TagComment>'
  printf '<VidCodec>%s</VidCodec><VidResolution>%s</VidResolution><VidFPS>%s</VidFPS><VidBitrate>%s</VidBitrate>' "${10}" "${11}" "${12}" "${13}"
  printf '<AudCodec>%s</AudCodec><AudSamples>%s</AudSamples><AudBitrate>%s</AudBitrate><AudChannels>%s</AudChannels>' "${14}" "${15}" "${16}" "${17}"
  printf '<COL_PERCENT>%s</COL_PERCENT></ITEM>' "${18}"
}
# Sizes as the grid shows them: three significant digits.
size() { stat -c %s "$1" | awk '{ v = $1 / 1024; if ($1 < 1000) print $1 " bytes"; else if (v < 10) printf "%.2f KB\n", v; else if (v < 100) printf "%.1f KB\n", v; else printf "%.0f KB\n", v }'; }
m=$work/media
{
  record 1 2 "Holiday by the sea.avi" 0:01:00 "$(size "$m/Holiday by the sea.avi")" "Done." "$m/Holiday by the sea.avi" All \
    $'Video: mpeg4, 640x360, 25\r\nAudio: mp3, 44100 Hz, 64 kbps, MONO' mpeg4 640x360 25 "800 kbps" mp3 "44100 Hz" "64 kbps" 1 0
  record 1 2 "Concert rehearsal.mp4" 0:00:01 "$(size "$m/Concert rehearsal.mp4")" "Ready." "$m/Concert rehearsal.mp4" "00:00:00 - 00:00:01" \
    $'Video: h264, 640x360, 30\r\nAudio: aac, 44100 Hz, 128 kbps, MONO' h264 640x360 30 "300 kbps" aac "44100 Hz" "128 kbps" 1 0.64
  record 0 3 "Interview.wav" 0:00:02 "$(size "$m/Interview.wav")" "Ready." "$m/Interview.wav" "718 MB" \
    $'Video: , , \r\nAudio: pcm_s16le, 44100 Hz, 1411 kbps, STEREO' "" "" "" "" pcm_s16le "44100 Hz" "1411 kbps" 2 0
  record 1 3 "Voice memo.mp3" 0:00:01 "$(size "$m/Voice memo.mp3")" "Ready." "$m/Voice memo.mp3" All \
    $'Video: , , \r\nAudio: mp3, 44100 Hz, 64 kbps, MONO' "" "" "" "" mp3 "44100 Hz" "64 kbps" 1 0
  printf '\r\n'
} > "$work/lists/Holiday videos.flst"
: > "$work/lists/Music for the car.flst"
# A list with an item on a disk that is not plugged in: shown greyed as "File not found."
# (main-window-missing-item.png).
{
  record 1 2 "Wedding.avi" 0:12:30 "1.20 GB" "Ready." "$work/unplugged disk/Wedding.avi" All \
    $'Video: mpeg4, 1280x720, 25\r\nAudio: mp3, 44100 Hz, 128 kbps, STEREO' mpeg4 1280x720 25 "4000 kbps" mp3 "44100 Hz" "128 kbps" 2 0
  record 1 3 "Interview.wav" 0:00:02 "$(size "$m/Interview.wav")" "Ready." "$m/Interview.wav" All \
    $'Video: , , \r\nAudio: pcm_s16le, 44100 Hz, 1411 kbps, STEREO' "" "" "" "" pcm_s16le "44100 Hz" "1411 kbps" 2 0
  printf '\r\n'
} > "$work/lists/Unplugged disk.flst"

# A display of our own.
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X${display#:}" ] && break
  sleep 0.05
done

DISPLAY=$display QT_QPA_PLATFORM=xcb QUORVEX_REGISTRY_ROOT=$work/store QUORVEX_APP_FOLDER=$work/app \
  XDG_CONFIG_HOME=$work/config QUORVEX_PLAYER_SILENT=1 "$program" > "$work/quorvex.log" 2>&1 &
app_pid=$!

# Wait for the main window (by its caption), then let it settle and draw. "import" is only
# called with a window id: given a name it cannot find, it waits for a mouse click.
window=
for _ in $(seq 1 200); do
  kill -0 "$app_pid" 2>/dev/null || { cat "$work/quorvex.log" >&2; echo "quorvex ended early" >&2; exit 1; }
  # The splash carries the same caption; the main window is the wide one.
  window=$(DISPLAY=$display timeout 5 xwininfo -root -tree 2>/dev/null |
    awk '/"Quorvex 1.0"/ { split($0, a, ")"); n = split(a[2], b, " "); split(b[1], s, "x"); if (s[1] > 600) { print $1; exit } }') || true
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the main window did not appear" >&2; exit 1; }
sleep 2
DISPLAY=$display timeout 20 import -window "$window" "$out"
echo "$out"
kill "$app_pid" 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=

# A sound server of our own for the recorder: a null sink whose monitor is remapped as the
# microphone "virtmic", with a tone playing into it (pacat keeps the monitor delivering
# between tones). Without pulseaudio the recorder is drawn with its "no server" log line.
if command -v pulseaudio > /dev/null && command -v pactl > /dev/null; then
  mkdir -p "$work/pulse/run" "$work/pulse/home" "$work/pulse/xdg"
  export PULSE_RUNTIME_PATH=$work/pulse/run XDG_RUNTIME_DIR=$work/pulse/xdg
  export PULSE_SERVER=unix:$work/pulse/run/native PULSE_COOKIE=$work/pulse/home/.config/pulse/cookie
  if HOME=$work/pulse/home pulseaudio -D --system=false --exit-idle-time=-1 --disallow-exit -n \
       --load=module-native-protocol-unix --load="module-null-sink sink_name=nullsink" 2> "$work/pulse.log"; then
    for _ in $(seq 1 50); do [ -s "$work/pulse/run/pid" ] && break; sleep 0.1; done
    pulse_pid=$(cat "$work/pulse/run/pid" 2>/dev/null || true)
    pactl load-module module-remap-source master=nullsink.monitor source_name=virtmic > /dev/null || true
    ff -f lavfi -i "sine=frequency=440:d=120" -af volume=0.6 -ac 2 "$work/tone.wav"
    pacat --playback --device=nullsink --latency-msec=20 < /dev/zero > /dev/null 2>&1 &
    silence_pid=$!
    paplay --device=nullsink --latency-msec=20 "$work/tone.wav" > /dev/null 2>&1 &
    tone_pid=$!
  fi
fi

# The tool windows, opened through the program's own commands. The audio CD window burns to a
# virtual writer holding a blank CD-R.
export TAVRIN_VIRTUAL_DRIVES="V=blank-cdr:$work/burned.cue"
DISPLAY=$display QT_QPA_PLATFORM=xcb QUORVEX_REGISTRY_ROOT=$work/store QUORVEX_APP_FOLDER=$work/app \
  XDG_CONFIG_HOME=$work/config QUORVEX_PLAYER_SILENT=1 timeout 180 "$pictures" "$outdir" 2> "$work/pictures.log" \
  || { cat "$work/pictures.log" >&2; echo "drawing the tool windows failed" >&2; exit 1; }
sed -n 's/^wrote //p' "$work/pictures.log"
