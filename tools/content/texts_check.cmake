# The content tool stops on a text table that lacks a translation, on a
# count's sentence without its {n}, on a text that cannot fit its box at a
# readable size (18 px in the 540 x 960 window) and on one that meets a
# control shown over its picture, naming the text, the language and the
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

# a Japanese button far too long for its pill
file(READ ${WORK}/texts/ja.txt ja)
string(REGEX REPLACE "\ntitle\\.start = [^\n]*" "\ntitle.start = スタートボタンを押してゲームを始めましょう、さあ今すぐに" broken "${ja}")
file(WRITE ${WORK}/texts/ja.txt "${broken}")
expect_failure("a text too long" "text 'title.start' (ja) does not fit its box 272 x 74 at 21.3"
               ${WORK} --sheet ${WORK}/sheet.png --lang ja)

file(WRITE ${WORK}/texts/ja.txt "${ja}")

# a count's sentence that lost its number
file(READ ${WORK}/texts/ko.txt ko)
string(REGEX REPLACE "\nclear\\.hintsMore = [^\n]*" "\nclear.hintsMore = 힌트 여러 번으로 탈출" broken "${ko}")
file(WRITE ${WORK}/texts/ko.txt "${broken}")
expect_failure("a count without its number" "ko.txt: 'clear.hintsMore' must hold {n} once" ${WORK} --map)

# the not-saving notice's body too long for two lines at 18 px: it is not shrunk under them
string(REGEX REPLACE "\nnotice\\.body = [^\n]*" "\nnotice.body = 게임을 닫으면 지금까지의 진행 상황이 모두 사라지고 다음에는 처음부터 다시 시작해야 합니다" broken "${ko}")
file(WRITE ${WORK}/texts/ko.txt "${broken}")
expect_failure("a notice too long" "text 'notice.body' (ko) does not fit its box 396 x 56 at 21.3"
               ${WORK} --sheet ${WORK}/sheet.png --lang ko)
file(WRITE ${WORK}/texts/ko.txt "${ko}")

# a question that cannot break, drawn past its box into the close control
file(READ ${WORK}/texts/ja.txt ja)
string(REGEX REPLACE "\nconfirm\\.question = [^\n]*" "\nconfirm.question = STARTOVERCONFIRMATIONDIALOGUEQUESTION" broken "${ja}")
file(WRITE ${WORK}/texts/ja.txt "${broken}")
expect_failure("a text under a control" "text 'confirm.question' (ja) meets a control over its picture" ${WORK} --sheet ${WORK}/sheet.png --lang ja)
file(WRITE ${WORK}/texts/ja.txt "${ja}")
