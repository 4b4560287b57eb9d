# Runs tessora-calc as a user would and checks exit status, stdout and stderr.
include(${CMAKE_CURRENT_LIST_DIR}/clichecks.cmake)

function(run expected_status)
  run_program(${CALC} ${expected_status} ${ARGN})
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Bad input: one line on stderr naming the word, status 2, nothing on stdout.
foreach(bad "jump;jump" "level;level" "level 9;9" "tick 11;11" "set 3 abc;abc" "set 3 101;101"
            "--json set 2;set" "jump --help;jump" "level 4 --json;--json" "optimise;optimise"
            "optimise abc;abc" "optimise -1;-1" "optimise 100.5;100.5" "optimise 50 level;level"
            "level 9 optimise 50;9" "optimise 1e2 --json;1e2")
  list(GET bad 0 words)
  list(GET bad 1 word)
  separate_arguments(args UNIX_COMMAND "${words}")
  run(2 ${args})
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "${words}: printed on stdout: ${out}")
  endif()
  expect_contains("${err}" "'${word}'" "${words}")
  expect_one_line("${err}" "${words}")
endforeach()

# The worked figures of level 4 in JSON. Numbers are checked in the raw text:
# CMake's own JSON reader reprints them with other digits.
run(0 --json level 4)
expect_contains("${out}" "\"预制装配率\", 45.05, null, \"合计成本增量\", 674.647423745]" "rate, total")
expect_contains("${out}" "\"直接成本增量\", 604.647423745]" "direct")
expect_contains("${out}" "\"水平板类构件(㎡)\", true, 0.782, 85, 0.92, 63.75," "slab row")
string(JSON flag GET "${out}" selection 0 2)
string(JSON spacer TYPE "${out}" results 0 4)
if(NOT flag STREQUAL "ON" OR NOT spacer STREQUAL "NULL")
  message(FATAL_ERROR "flag ${flag}, spacer ${spacer}")
endif()

# Empty ratios are JSON nulls; a hand-made selection of level 1.
run(0 --json set 3 45 set 6 85 set 7 100 set 9 100)
expect_contains("${out}" "\"Z2=\", 50.99999999999999," "Z2")
string(JSON ratio TYPE "${out}" statistics 0 3)
if(NOT ratio STREQUAL "NULL")
  message(FATAL_ERROR "ratio of an untouched row is ${ratio}")
endif()

# A ratio reads as the window's editor reads it: the double nearest the
# decimal, full-width digits as digits.
run(0 --json set 3 0.000000000000000004 set 6 ８５)
expect_contains("${out}" "\"水平板类构件(㎡)\", true, 4e-18]" "tiny ratio")
expect_contains("${out}" "\"内隔墙构件(㎡)\", true, 85]" "full-width ratio")

# The readable report shows the rate and the totals as the window does.
run(0 level 4)
expect_contains("${out}" "45.05%" "report")
expect_contains("${out}" "预制装配率" "report")
expect_contains("${out}" "¥674.65" "report")
expect_contains("${out}" "主体结构Z1" "report")

# The cheapest way to 50 %, worked by hand: 柱 100 % (30 points for ¥2.69739),
# 水平板类构件 25 % (3.75 points for ¥38.9869918) and the free 全装修 and
# 干式工法楼地面 at 100 % (16.25 points); total ¥41.6843818 + 70.
foreach(words "optimise 50 --json" "--json optimise 50")
  separate_arguments(args UNIX_COMMAND "${words}")
  run(0 ${args})
  string(JSON reachable GET "${out}" reachable)
  string(JSON rate GET "${out}" schemes 0 rate)
  string(JSON total GET "${out}" schemes 0 totalCost)
  set(ratios "")
  foreach(row RANGE 10)
    string(JSON ratio GET "${out}" schemes 0 ratios ${row})
    string(JSON type TYPE "${out}" schemes 0 ratios ${row})
    if(type STREQUAL "NULL")
      set(ratio null)
    endif()
    list(APPEND ratios "${ratio}")
  endforeach()
  if(NOT reachable STREQUAL "ON" OR NOT rate EQUAL 50 OR NOT total MATCHES "^111\\.684381"
     OR NOT ratios STREQUAL "0;100;0;25;null;0;0;100;0;100;0")
    message(FATAL_ERROR "${words}: reachable ${reachable}, rate ${rate}, total ${total}, ratios ${ratios}")
  endif()
endforeach()
# Changes are counted from the actions' scheme: level "45%" has 6, 0, 0, 85, 0,
# 0, 95, 100, 0, 100, 0.
run(0 level 4 optimise 50 --json)
expect_contains("${out}" "\"changedRows\": [0, 1, 3, 6]}" "changes from level 4")
run(0 optimise 50)
expect_contains("${out}" "合计成本增量 ¥111.68/㎡" "optimise report")
expect_contains("${out}" "柱(m³或m) 100%，水平板类构件(㎡) 25%" "optimise report")

run(0 --help)
expect_contains("${out}" "untick ROW" "help")
run(0 --version)
expect_contains("${out}" "1.0.0.0" "version")

# A report that cannot be written is a failure, not a success.
if(EXISTS /dev/full)
  execute_process(COMMAND ${CALC} level 4 RESULT_VARIABLE status OUTPUT_FILE /dev/full
                  ERROR_VARIABLE err)
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "writing to a full device: exit ${status}\n${err}")
  endif()
endif()

# Projects: a saved project opens to the same tables; a bad file is refused in
# one line with status 2; a project that cannot be written is status 1.
set(project ${SCRATCH}/calc-project.tessora)
file(REMOVE ${project})
run(0 --save ${project} level 4 set 1 30)
run(0 --json level 4 set 1 30)
set(direct "${out}")
run(0 --json --project ${project})
if(NOT out STREQUAL direct)
  message(FATAL_ERROR "the opened project differs from the session that saved it")
endif()
file(READ ${project} saved)
expect_contains("${saved}" "\"format\": \"tessora-project\"" "project format")
expect_contains("${saved}" "\"mode\": 1" "manual mode after a hand edit")
expect_contains("${saved}" "\"level\": -1" "no level after a hand edit")
# Actions go on from the file's scheme.
run(0 --json --project ${project} untick 1)
expect_contains("${out}" "\"预制装配率\", 45.05," "untick from a file")

file(WRITE ${SCRATCH}/calc-bad.tessora "{\"format\": \"tessora-project\", \"version\": 7}")
foreach(bad "${SCRATCH}/calc-bad.tessora;比本程序支持的版本 1 新"
            "${SCRATCH}/no-such-file.tessora;无法打开文件")
  list(GET bad 0 file)
  list(GET bad 1 reason)
  run(2 --project ${file} level 4)
  expect_contains("${err}" "${reason}" "bad project")
  expect_one_line("${err}" "bad project")
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "bad project: expected no report:\n${out}")
  endif()
endforeach()
run(1 --save ${SCRATCH}/no-such-folder/p.tessora level 4)
expect_contains("${err}" "无法在所选文件夹中写入" "unwritable project")

# Help and version that cannot be written are failures that say so.
expect_unwritable_texts(${CALC} tessora-calc)

# The sheet headless: a PDF and a workbook of a project; an unwritable path
# is status 1 with one line saying why.
run(0 --project ${project} --pdf ${SCRATCH}/calc-sheet.pdf --xlsx ${SCRATCH}/calc-sheet.xlsx)
foreach(file calc-sheet.pdf calc-sheet.xlsx)
  file(READ ${SCRATCH}/${file} head LIMIT 4 HEX)
  if(NOT head MATCHES "^(25504446|504b0304)$") # "%PDF" and a zip file
    message(FATAL_ERROR "${file} is not what it says: ${head}")
  endif()
endforeach()
foreach(option --pdf --xlsx)
  run(1 ${option} ${SCRATCH}/no-such-folder/sheet level 4)
  expect_one_line("${err}" "${option} to a missing folder")
  expect_contains("${err}" "无法" "${option} to a missing folder")
endforeach()
