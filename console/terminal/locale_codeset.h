// Whether the user's locale speaks UTF-8: the terminal layer then
// writes glyphs and decodes keys as UTF-8, else as Latin-1.
#pragma once

// Looks at the locale (LC_ALL, LC_CTYPE, LANG) only to learn its
// codeset, and puts LC_CTYPE back as it found it, so that character
// classes elsewhere stay those of the C locale.  Asked once per run.
bool LocaleIsUtf8();
