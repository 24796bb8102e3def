# The content tool stops on a text table that lacks a translation, and on a
# text that cannot fit its box at a readable size, naming the text, the
# language and the picture. Runs on a broken copy of the tables.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY ${SOURCE}/tools/content/texts DESTINATION ${WORK})

function(expect_failure what needle)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env CONTENT_TEXTS=${WORK}/texts ${CONTENT} ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${what}: the content tool did not stop")
  endif()
  string(FIND "${err}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: no '${needle}' in what it said:\n${err}")
  endif()
endfunction()

# a Korean text taken out
file(READ ${WORK}/texts/ko.txt ko)
string(REGEX REPLACE "\nhint\\.gear\\.answer =[^\n]*" "" broken "${ko}")
file(WRITE ${WORK}/texts/ko.txt "${broken}")
expect_failure("a missing translation" "'hint.gear.answer' has no ko text" ${WORK} --map)
file(WRITE ${WORK}/texts/ko.txt "${ko}")

# an id no English text has
file(APPEND ${WORK}/texts/es.txt "title.stray = OTRA\n")
expect_failure("a stray id" "es.txt: 'title.stray' is no text of the game" ${WORK} --map)
file(COPY ${SOURCE}/tools/content/texts/es.txt DESTINATION ${WORK}/texts)

# a Japanese button far too long for its pill
file(READ ${WORK}/texts/ja.txt ja)
string(REGEX REPLACE "\ntitle\\.start = [^\n]*" "\ntitle.start = スタートボタンを押してゲームを始めましょう、さあ今すぐに" broken "${ja}")
file(WRITE ${WORK}/texts/ja.txt "${broken}")
expect_failure("a text too long" "text 'title.start' (ja) does not fit its box 272 x 74 at 21.3"
               ${WORK} --sheet ${WORK}/sheet.png --lang ja)
