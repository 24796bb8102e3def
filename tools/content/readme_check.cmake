# The README's tables that the content tool prints are what it prints now,
# each between its two markers: the locks' answers and clues from answers.h
# (content ASSETS --answers) and the screen's layout from ui_layout.h
# (content ASSETS --layout).
file(READ ${SOURCE}/tools/content/README.md readme)
foreach(table answers layout)
  if(table STREQUAL "answers")
    set(begin "<!-- lock answers: printed by content --answers -->\n")
    set(end "<!-- end of lock answers -->")
    set(what "answers table")
  else()
    set(begin "<!-- screen layout: printed by content --layout -->\n")
    set(end "<!-- end of screen layout -->")
    set(what "layout table")
  endif()
  execute_process(COMMAND ${CONTENT} ${SOURCE}/Assets --${table} RESULT_VARIABLE rc OUTPUT_VARIABLE printed
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "content --${table} failed (${rc}):\n${err}")
  endif()
  string(FIND "${readme}" "${begin}" a)
  string(FIND "${readme}" "${end}" b)
  if(a EQUAL -1 OR b EQUAL -1 OR b LESS a)
    message(FATAL_ERROR "tools/content/README.md has lost the markers of its ${what}")
  endif()
  string(LENGTH "${begin}" n)
  math(EXPR a "${a} + ${n}")
  math(EXPR n "${b} - ${a}")
  string(SUBSTRING "${readme}" ${a} ${n} committed)
  if(NOT committed STREQUAL printed)
    message(FATAL_ERROR "the ${what} in tools/content/README.md is not what `content ASSETS --${table}` "
                        "prints; paste it in:\n${printed}")
  endif()
endforeach()
