# The README's layout table must be what the layout table (ui_layout.h)
# prints: the tool puts it into a copy of the README, which must come out
# unchanged. A file without the markers is refused and left as it was.
set(README tools/content/README.md)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
configure_file(${SOURCE}/${README} ${WORK}/README.md COPYONLY)
execute_process(COMMAND ${CONTENT} ${SOURCE}/Assets --layout ${WORK}/README.md RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "content --layout failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/README.md ${SOURCE}/${README} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "the layout table in ${README} is not what ui_layout.h says; "
                      "update it: content Assets --layout ${README}")
endif()

file(WRITE ${WORK}/plain.md "# no markers here\n")
execute_process(COMMAND ${CONTENT} ${SOURCE}/Assets --layout ${WORK}/plain.md RESULT_VARIABLE rc ERROR_VARIABLE err)
file(READ ${WORK}/plain.md after)
if(rc EQUAL 0 OR NOT after STREQUAL "# no markers here\n" OR NOT err MATCHES "no layout markers")
  message(FATAL_ERROR "a file without the layout markers was not refused (rc ${rc}): ${err}")
endif()
