# What a build of the game may set, for the native project and the web project
# (web/CMakeLists.txt) alike: each value is given here and nowhere else.
# app/build_defaults.h holds none of them; a target that reads it gets them
# from escape_build_settings().

# The version: both projects' project(... VERSION), and so `escape --version`.
set(ESCAPE_VERSION 1.0.0)

set(ESCAPE_AD_UNIT "house-banner-escape" CACHE STRING "Ad unit identifier of the banner")
set(ESCAPE_AD_KEYWORD "puzzle" CACHE STRING "Keyword added to every ad request")

# The values go into C string literals.
foreach(setting ESCAPE_AD_UNIT ESCAPE_AD_KEYWORD)
  if(${setting} MATCHES "[\"\\\\]|[\r\n]")
    message(FATAL_ERROR "${setting} may not hold quotes, backslashes or line breaks: '${${setting}}'")
  endif()
endforeach()

# The settings on the target whose sources read app/build_defaults.h.
function(escape_build_settings target)
  target_compile_definitions(${target} PRIVATE
    ESCAPE_VERSION="${PROJECT_VERSION}"
    ESCAPE_AD_UNIT="${ESCAPE_AD_UNIT}"
    ESCAPE_AD_KEYWORD="${ESCAPE_AD_KEYWORD}")
endfunction()
