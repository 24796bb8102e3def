# Configures the project afresh with an ad unit and keyword of its own and
# compiles the one source that reads them (app/app.cpp, on escape_app): both
# values must be in the object. A definition put on another target, or a
# default in app/build_defaults.h winning over the cache, fails here.
#
#   cmake -DSOURCE=<tree> -DBINARY=<scratch folder> -DCXX=<compiler>
#         -DMAKE_PROGRAM=<ninja> -P configured_settings.cmake
set(unit "probe-unit-configured-for-this-check")
set(keyword "probe-keyword-configured-for-this-check")
set(object CMakeFiles/escape_app.dir/app/app.cpp.o)

file(REMOVE_RECURSE ${BINARY})
# Debug: unoptimised, so each literal stays whole in the object.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}
          -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF
          -DESCAPE_AD_UNIT=${unit} -DESCAPE_AD_KEYWORD=${keyword}
  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring with a set ad unit failed:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target ${object}
                RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "compiling app/app.cpp with a set ad unit failed:\n${out}")
endif()

foreach(value ${unit} ${keyword})
  file(STRINGS ${BINARY}/${object} found REGEX "${value}")
  if(NOT found)
    message(FATAL_ERROR "'${value}', set with -D, is not in app/app.cpp's object: the program would ignore it")
  endif()
endforeach()
file(REMOVE_RECURSE ${BINARY})
message(STATUS "the configured ad unit and keyword reach app/app.cpp")
