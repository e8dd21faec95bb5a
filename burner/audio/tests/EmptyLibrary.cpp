// Built under the name of one of FFmpeg's libraries and exporting none of its functions: found
// first, it makes FFmpeg unusable for the test that loads it, as on a system with a broken or
// mismatched FFmpeg.
