// Language.h - the message language the components start with, taken from the user's locale.
#ifndef ARCWELL_LANGUAGE_H
#define ARCWELL_LANGUAGE_H

#include "Component.h"

// The language of the user's locale: the first of LC_ALL, LC_MESSAGES and LANG that is set and
// not empty decides; one starting "de" is German, "fr" French, any other (or none) English.
TLanguageOptions LocaleLanguage();

// The Language a component has when it is made: English until a program sets another.
TLanguageOptions StartLanguage();
void SetStartLanguage(TLanguageOptions value);

// Makes the locale's language the start language of every component made from now on, so
// that the libraries' questions and messages speak the user's language. Answers it.
TLanguageOptions FollowLocaleLanguage();

#endif
