# The content tool stops on a text table that lacks a translation, on a
# count's sentence without its {n}, on a text that cannot fit its box at a
# readable size (18 px in the 540 x 960 window), on one that fits only with
# a last line of one or two letters, on one that meets a control shown
# over its picture, on punctuation the language does not write and on a
# word its glossary avoids, naming the text, the language and the picture
# or table. Runs on a broken copy of the tables.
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
string(REGEX REPLACE "\ntitle\\.start = [^\n]*" "\ntitle.start = スタートボタンを押してゲームを始めよう、さあ今すぐに始めよう" broken "${ja}")
file(WRITE ${WORK}/texts/ja.txt "${broken}")
expect_failure("a text too long" "text 'title.start' (ja) does not fit its box 272 x 74 at 21.3"
               ${WORK} --sheet ${WORK}/sheet.png --lang ja)
file(COPY ${SOURCE}/tools/content/texts/ja.txt DESTINATION ${WORK}/texts)

# The shipped tables keep their house rules (punctuation, glossary): a clean
# copy loads without a word.
execute_process(COMMAND ${CMAKE_COMMAND} -E env CONTENT_TEXTS=${WORK}/texts ${CONTENT} ${WORK} --map
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "the shipped tables do not load clean:\n${err}")
endif()

# break(what lang id text needle): the table `lang` with the text `id`
# replaced, must stop the tool with `needle`; the table is restored after.
function(break_text what lang id text needle)
  file(READ ${WORK}/texts/${lang}.txt table)
  string(REPLACE "." "\\." pattern "${id}")
  string(REGEX REPLACE "\n${pattern} =[^\n]*" "\n${id} = ${text}" broken "${table}")
  if(broken STREQUAL table)
    message(FATAL_ERROR "${what}: no '${id}' in ${lang}.txt to break")
  endif()
  file(WRITE ${WORK}/texts/${lang}.txt "${broken}")
  expect_failure("${what}" "${needle}" ${WORK} --map)
  file(WRITE ${WORK}/texts/${lang}.txt "${table}")
endfunction()

# punctuation as each language writes it
break_text("a half-width question mark in Chinese" zh confirm.question "重新开始?"
           "zh.txt: 'confirm.question' has the half-width '?': write '？'")
break_text("half-width brackets in Japanese" ja hint.knob.answer "ノブを回す：左2、右1(左は反時計回り)。"
           "ja.txt: 'hint.knob.answer' has the half-width '(': write '（'")
break_text("a full-width comma in Korean" ko hint.slot-board.answer "왼쪽 위에 별，오른쪽 위에 동그라미."
           "ko.txt: 'hint.slot-board.answer' has the full-width '，': write ','")
break_text("a space in a Japanese sentence" ja hint.safe-code.answer "金庫のボタン I を1回押す。"
           "ja.txt: 'hint.safe-code.answer' has a space in a sentence")
break_text("a Spanish question not opened" es room.whoWatches "QUIÉN VIGILA?"
           "es.txt: 'room.whoWatches' has a '?' without its '¿'")
# the glossaries' avoided words: whole words in any case in Spanish, anywhere
# but inside the allowed words in Japanese and Korean
break_text("coger in Spanish" es hint.star-piece.answer "En la pared oeste, toca la cesta y Coge la pieza de estrella."
           "es.txt: 'hint.star-piece.answer' says 'Coge', which es.glossary avoids")
break_text("a bare box in Japanese" ja hint.chest-lock.nudge "東の壁の箱には鍵穴がある。"
           "ja.txt: 'hint.chest-lock.nudge' says '箱', which ja.glossary avoids")
break_text("the polite register in Japanese" ja confirm.body "セーブデータは消えます。"
           "ja.txt: 'confirm.body' says 'ます', which ja.glossary avoids")
break_text("a lock's dial called a wheel in Korean" ko hint.digit-lock.answer "숫자 자물쇠의 바퀴 네 개를 3, 8, 1, 5로 맞춘다."
           "ko.txt: 'hint.digit-lock.answer' says '바퀴', which ko.glossary avoids")

# the locks' answers come into the hints from the locks themselves: one typed
# in by hand, a placeholder that names no lock or lacks its separator, and a
# word the filling needs said wrong
break_text("an answer typed in by hand" es hint.digit-lock.answer "Pon las ruedas del candado en 3, 8, 1 y 5."
           "es.txt: '{place21}' is in no text")
break_text("a placeholder naming no lock" en hint.knob.answer "Turn the knob {place12|, }."
           "en.txt: 'hint.knob.answer' names no lock: {place12}")
break_text("a list without its separator" zh hint.cannon-code.answer "依次按大炮的键：{place34}。"
           "zh.txt: 'hint.cannon-code.answer' {place34} needs a separator")
break_text("a turn without its count" ja answer.knob.turn "{way}"
           "ja.txt: 'hint.knob.answer' {place11}: 'answer.knob.turn' must say {count} once")
break_text("a brace left open" ko hint.safe-code.answer "금고에서 {place25|, 누른다."
           "ko.txt: 'hint.safe-code.answer' has a '{' or '}' that is not a placeholder's")

# a glossary term no text uses any more, and a glossary line that is neither form
file(READ ${WORK}/texts/zh.glossary zh)
file(APPEND ${WORK}/texts/zh.glossary "lamp = 台灯\n")
expect_failure("a stale glossary term" "zh.glossary: no text says '台灯' (the lamp)" ${WORK} --map)
file(APPEND ${WORK}/texts/zh.glossary "just words\n")
expect_failure("a glossary line that does not parse" "zh.glossary:" ${WORK} --map)
file(WRITE ${WORK}/texts/zh.glossary "${zh}")
file(REMOVE ${WORK}/texts/ko.glossary)
expect_failure("a missing glossary" "cannot read the glossary" ${WORK} --map)
file(COPY ${SOURCE}/tools/content/texts/ko.glossary DESTINATION ${WORK}/texts)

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

expect_broken_text("a count's sentence that lost its number" ko "clear.hintsMore" "힌트 여러 번으로 탈출"
                   "ko.txt: 'clear.hintsMore' must hold {n} once" ${WORK} --map)
# the not-saving notice's body, too long for two lines at 18 px, is not shrunk under them
expect_broken_text("a notice too long" ko "notice.body"
                   "게임을 닫으면 지금까지의 진행 상황이 모두 사라지고 다음에는 처음부터 다시 시작해야 한다"
                   "text 'notice.body' (ko) does not fit its box 396 x 56 at 21.3" ${WORK} --sheet ${WORK}/sheet.png --lang ko)
# a question that cannot break, drawn past its box into the close control
expect_broken_text("a text under a control" ja "confirm.question" "STARTOVERCONFIRMATIONDIALOGUEQUESTION"
                   "text 'confirm.question' (ja) meets a control over its picture" ${WORK} --sheet ${WORK}/sheet.png --lang ja)
# a title whose last word is left alone on its line at every size
expect_broken_text("a short last line" ja "door.locked" "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE X"
                   "text 'door.locked' (ja) ends in a line of one or two letters" ${WORK} --sheet ${WORK}/sheet.png --lang ja)
