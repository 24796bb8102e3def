# Generates the content into a scratch folder beside a copy of the scripts'
# place list and compares it with the committed Assets: the scenes, the
# pictures and the scripts' names of tap areas and overlays.
set(NAMES Script/places/PlaceNames.h)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/Resources)
file(COPY ${SOURCE}/Assets/Script DESTINATION ${WORK})
file(REMOVE ${WORK}/${NAMES})  # the tool must write it afresh
# the sounds and the music come from tools/sfxgen, not from this tool
file(COPY ${SOURCE}/Assets/Resources/se DESTINATION ${WORK}/Resources)
file(COPY ${SOURCE}/Assets/Resources/bgm DESTINATION ${WORK}/Resources)
execute_process(COMMAND ${CONTENT} ${WORK} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "content failed: ${rc}")
endif()
foreach(dir Scenes Resources)
  execute_process(COMMAND diff -rq ${WORK}/${dir} ${SOURCE}/Assets/${dir} RESULT_VARIABLE differ OUTPUT_VARIABLE out)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "Assets/${dir} is not what tools/content makes; regenerate it:\n${out}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${NAMES} ${SOURCE}/Assets/${NAMES} RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "Assets/${NAMES} is not what tools/content makes; regenerate it")
endif()
