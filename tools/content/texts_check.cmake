# The content tool stops on a text table that lacks a translation, on a
# count's sentence without its {n}, on a text that cannot fit its box at a
# readable size (18 px in the 540 x 960 window), on one that fits only with
# a last line of one or two letters and on one that meets a control shown
# over its picture, naming the text, the language and the
# picture. Runs on a broken copy of the tables.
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

# One text of one table replaced, the tool run on it (the arguments after
# `needle`), the table put back.
function(expect_broken_text what code id text needle)
  file(READ ${WORK}/texts/${code}.txt table)
  string(REPLACE "." "\\." pattern "${id}")
  string(REGEX REPLACE "\n${pattern} = [^\n]*" "\n${id} = ${text}" broken "${table}")
  file(WRITE ${WORK}/texts/${code}.txt "${broken}")
  expect_failure("${what}" "${needle}" ${ARGN})
  file(WRITE ${WORK}/texts/${code}.txt "${table}")
endfunction()

expect_broken_text("a button far too long for its pill" ja "title.start" "スタートボタンを押してゲームを始めましょう、さあ今すぐに"
                   "text 'title.start' (ja) does not fit its box 272 x 74 at 21.3" ${WORK} --sheet ${WORK}/sheet.png --lang ja)
expect_broken_text("a count's sentence that lost its number" ko "clear.hintsMore" "힌트 여러 번으로 탈출"
                   "ko.txt: 'clear.hintsMore' must hold {n} once" ${WORK} --map)
# the not-saving notice's body, too long for two lines at 18 px, is not shrunk under them
expect_broken_text("a notice too long" ko "notice.body"
                   "게임을 닫으면 지금까지의 진행 상황이 모두 사라지고 다음에는 처음부터 다시 시작해야 합니다"
                   "text 'notice.body' (ko) does not fit its box 396 x 56 at 21.3" ${WORK} --sheet ${WORK}/sheet.png --lang ko)
# a question that cannot break, drawn past its box into the close control
expect_broken_text("a text under a control" ja "confirm.question" "STARTOVERCONFIRMATIONDIALOGUEQUESTION"
                   "text 'confirm.question' (ja) meets a control over its picture" ${WORK} --sheet ${WORK}/sheet.png --lang ja)
# a title whose last word is left alone on its line at every size
expect_broken_text("a short last line" ja "door.locked" "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE X"
                   "text 'door.locked' (ja) ends in a line of one or two letters" ${WORK} --sheet ${WORK}/sheet.png --lang ja)
