#pragma once
// Reading an effect text back into the fields of its page, as the effect dialog does when an
// effect is edited, and the icon number of an effect text.

#include "app/effects/EffectFields.h"

namespace quorvex {

// Shows the page the text's function name belongs to and fills its fields; `audioDubEx` is the
// builder's current choice, which the AudioDub page shows. False (fields untouched) for a name
// no page writes.
bool SetFunction(const QString& sFunValue, bool audioDubEx, EffectFields& fields);

// Each takes the text between the effect's first "(" and its final ")"; a missing argument leaves
// its field as it was.
void SetSubTitle(const QString& sValue, EffectFields& fields);
void SetBroders(const QString& sValue, EffectFields& fields);
void SetCrop(const QString& sValue, EffectFields& fields);
void SetLetterbox(const QString& sValue, EffectFields& fields);
void SetBlur(const QString& sValue, EffectFields& fields);
void SetSharpen(const QString& sValue, EffectFields& fields);
void SetFadeIn(const QString& sValue, EffectFields& fields);
void SetFadeOut(const QString& sValue, EffectFields& fields);

// The icon number for an effect text: by the names it contains, a later match winning, and the
// sound-track effect's 17 over everything else; 0 when nothing matches.
int GetIconEffectIdByName(const QString& sName);

}  // namespace quorvex
