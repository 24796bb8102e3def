// What the build sets (-D...): the version and the banner's ad unit and
// keyword, for the native program and the web build. Their values live in
// cmake/build_settings.cmake alone; escape_build_settings() puts them on the
// target that reads this header, and a target without them does not compile
// (a default here would let a configured value be ignored without a word).
#pragma once

#if !defined(ESCAPE_VERSION) || !defined(ESCAPE_AD_UNIT) || !defined(ESCAPE_AD_KEYWORD)
#error "ESCAPE_VERSION, ESCAPE_AD_UNIT and ESCAPE_AD_KEYWORD come from escape_build_settings() (cmake/build_settings.cmake)"
#endif
