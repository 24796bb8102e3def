# Renders the sounds and the music into a scratch folder and compares them
# with the committed Assets/Resources/se and bgm.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/se)
execute_process(COMMAND ${SFXGEN} ${WORK}/se RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sfxgen failed: ${rc}")
endif()
foreach(dir se bgm)
  execute_process(COMMAND diff -rq ${WORK}/${dir} ${SOURCE}/Assets/Resources/${dir} RESULT_VARIABLE differ OUTPUT_VARIABLE out)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "Assets/Resources/${dir} is not what tools/sfxgen makes; regenerate it:\n${out}")
  endif()
endforeach()
