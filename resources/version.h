#pragma once

// The tool's version, written once: the version block, the window's caption and the
// release's file names all read it from here. The rc compiler includes this file too, so
// it holds preprocessor definitions only.
#define LEXAMBER_VERSION_MAJOR 1
#define LEXAMBER_VERSION_MINOR 2

#define LEXAMBER_TEXT_OF(x) #x
#define LEXAMBER_TEXT(x) LEXAMBER_TEXT_OF(x)
// "1.2", as the caption shows it.
#define LEXAMBER_VERSION_SHORT \
  LEXAMBER_TEXT(LEXAMBER_VERSION_MAJOR) "." LEXAMBER_TEXT(LEXAMBER_VERSION_MINOR)
// "1.2.0.0", as the version block's strings give it.
#define LEXAMBER_VERSION_FULL LEXAMBER_VERSION_SHORT ".0.0"
