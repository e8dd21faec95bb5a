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
# best wall time of $runs runs of a command, in seconds
best_of() {
  local best=
  for _ in $(seq "$runs"); do
    local t0 t1 t
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    t1=$(date +%s.%N)
    t=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f", b - a }')
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN { exit !(t < b) }'; then best=$t; fi
  done
  echo "$best"
}
