#pragma once
// The effects list's pictures, one per icon number (17 the sound track, 21 to 30 the picture
// effects); any other number gets the general effects picture.

#include <QIcon>

namespace quorvex {

QIcon EffectIconPicture(int number);

}  // namespace quorvex
