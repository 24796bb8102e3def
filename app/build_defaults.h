// What the build may set (-D...), and what the game uses when it does not.
// Shared by the native program and the web build.
#pragma once

#ifndef ESCAPE_VERSION
#define ESCAPE_VERSION "1.0.0"
#endif
#ifndef ESCAPE_AD_UNIT
#define ESCAPE_AD_UNIT "house-banner-escape"
#endif
#ifndef ESCAPE_AD_KEYWORD
#define ESCAPE_AD_KEYWORD "puzzle"
#endif
