# Shared by the benchmark scripts that time quorvex-convert against ffmpeg. Expects $work (the
# scratch folder with app/Scens) and $runs to be set by the script that sources it.

# scenario NAME FORMAT VIDEO_CODEC AUDIO_CODEC VIDEO_BITRATE AUDIO_BITRATE
scenario() {
  local f="$work/app/Scens/$1.xml"
  {
    printf '<?xml version="1.0" encoding="UTF-8" ?>\r\n<XML_DIZ_INFO>\r\n\t<MASTER_PAD_VERSION_INFO>\r\n'
    printf '\t\t<%s>%s</%s>\r\n' \
      Prefix "[file_name].[convert_extension]" Prefix  ConvertTo "$2" ConvertTo  VideoCodec "$3" VideoCodec \
      VideoResolution "As Default" VideoResolution  ManualRes 0 ManualRes  ManualResX -1 ManualResX \
      ManualResY -1 ManualResY  VideoRate "As Default" VideoRate  VideoAspect "As Default" VideoAspect \
      VideoFPS "As Default" VideoFPS  VideoBitrate "$5" VideoBitrate  VideoMinRate -1 VideoMinRate \
      VideoMaxRate -1 VideoMaxRate  VideoBufferSize -1 VideoBufferSize  VideoQMin -1 VideoQMin \
      VideoQMax -1 VideoQMax  VideoFPSx -1 VideoFPSx  AudioCodec "$4" AudioCodec \
      AudioRate "As Default" AudioRate  AudioBitrate "$6" AudioBitrate  AudioSample "As Default" AudioSample \
      txtAudioSample -1 txtAudioSample  AudioChannels "As Default" AudioChannels  AudioProfile "As Default" AudioProfile
    printf '\t</MASTER_PAD_VERSION_INFO>\r\n</XML_DIZ_INFO>\r\n'
  } > "$f"
}
# measure COMMAND...: prints "WALL_SECONDS PEAK_RSS_KB PEAK_THREADS" of one run. The threads are
# sampled every 50 ms from /proc without starting programs, so sampling barely loads the cores.
measure() {
  local rss_file t0 t1 peak=0 child tasks
  rss_file=$(mktemp)
  t0=$(date +%s.%N)
  /usr/bin/time -f %M -o "$rss_file" "$@" >/dev/null 2>&1 &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    child=
    read -r child _ < "/proc/$pid/task/$pid/children" 2>/dev/null || true
    if [ -n "$child" ]; then
      tasks=(/proc/"$child"/task/*)
      [ "${#tasks[@]}" -gt "$peak" ] && peak=${#tasks[@]}
    fi
    sleep 0.05
  done
  wait "$pid" || { echo "failed: $*" >&2; rm -f "$rss_file"; exit 1; }
  t1=$(date +%s.%N)
  printf '%s %s %s\n' "$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')" \
    "$(tail -n 1 "$rss_file")" "$peak"
  rm -f "$rss_file"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# compare_runs LABEL -- OURS... -- THEIRS...: $runs runs of each, alternating (so that a change of
# the machine's load hits both alike), and the medians of wall time, peak memory and peak threads
# with our ratio to theirs. Pin the whole script with taskset for figures worth comparing.
compare_runs() {
  local label=$1; shift 2
  local ours=() theirs=()
  while [ "$1" != "--" ]; do ours+=("$1"); shift; done
  shift
  theirs=("$@")
  local a b
  a=$(mktemp) b=$(mktemp)
  for _ in $(seq "$runs"); do
    measure "${ours[@]}" >> "$a"
    measure "${theirs[@]}" >> "$b"
  done
  local ow om ot tw tm tt
  ow=$(cut -d' ' -f1 "$a" | median) om=$(cut -d' ' -f2 "$a" | median) ot=$(cut -d' ' -f3 "$a" | median)
  tw=$(cut -d' ' -f1 "$b" | median) tm=$(cut -d' ' -f2 "$b" | median) tt=$(cut -d' ' -f3 "$b" | median)
  rm -f "$a" "$b"
  awk -v l="$label" -v ow="$ow" -v tw="$tw" -v om="$om" -v tm="$tm" -v ot="$ot" -v tt="$tt" 'BEGIN {
    printf "%-40s wall %6.2f / %6.2f s = %.3f   memory %6.1f / %6.1f MB = %.3f   threads %s / %s\n",
      l, ow, tw, ow / tw, om / 1024, tm / 1024, om / tm, ot, tt }'
}
