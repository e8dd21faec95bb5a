#pragma once
// Small real media files for tests and benchmarks that run the real converter: one clip made
// with Debian's ffmpeg from its test sources, copied under as many names as asked.

#include <QString>
#include <QStringList>

namespace quorvex {

// `count` copies of a `seconds`-long 160x120 MPEG-4 video with stereo sound, named
// "clip1.mp4", "clip2.mp4", … in `folder`. Empty when ffmpeg or a copy failed.
QStringList MakeTestClips(const QString& folder, int count, double seconds);

}  // namespace quorvex
