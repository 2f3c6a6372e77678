#!/usr/bin/env bash
# Builds the school file reader's fuzz target with clang's libFuzzer and AddressSanitizer
# and runs it.   scripts/fuzz.sh [seconds]   (default 60)
# The corpus lives in build/fuzz/corpus and grows from run to run; it starts from a few
# school files written in code.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build/fuzz
mkdir -p "$out/corpus"

cxx=${CXX_FUZZ:-clang++}
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I.)
sources=(core/model/document_format.cpp core/model/document_write.cpp core/model/json_dom.cpp core/model/document_format_fuzz.cpp)
if [ ! -x "$out/document_format_fuzz" ] || [ -n "$(find "${sources[@]}" core/model/document.h \
     core/model/document_format.h core/model/json_dom.h -newer "$out/document_format_fuzz" 2>/dev/null)" ]; then
  echo "building $out/document_format_fuzz"
  "$cxx" "${flags[@]}" "${sources[@]}" -o "$out/document_format_fuzz"
fi

# Seeds: a minimal valid school, one with a timetable, and a few near misses.
if [ -z "$(ls -A "$out/corpus")" ]; then
  days='[{"name":"Segunda-feira","active":true},{"name":"Terça-feira","active":true},{"name":"Quarta-feira","active":true},{"name":"Quinta-feira","active":true},{"name":"Sexta-feira","active":true},{"name":"Sábado","active":false}]'
  school='{"name":"Escola","locality":"Maputo","country":"MZ","year":2026,"logo":null,"primaryColor":"#3d1c06","accentColor":"#c9a25e","genderSeparation":false,"genderSeparationFromGrade":7,"signatures":["O Director Pedagógico"]}'
  rules='{"maxPerDayDefault":2,"teacherMaxPerDay":7,"teacherMaxPerWeek":24,"maxGapConsecutive":10,"timeLimit":60,"seed":1}'
  lists='"shifts":[{"id":"a","name":"Manhã","start":"07:00","duration":45,"gap":5,"periods":6,"bigBreakAfter":3,"bigBreakDuration":20}],"rooms":[{"id":"r","name":"Lab","capacity":1}],"subjects":[{"id":"s","code":"MAT","name":"Matemática","short":"Mat.","color":"#6b3e1e","maxPerDay":null,"double":false,"roomId":"r","pref":"none","sameGenderTeacher":false}],"plan":{"columns":[{"id":"c","grade":7,"section":"","source":"PCESG"}],"rows":[{"subjectId":"s","hours":{"c":4,"1":null}}]},"classes":[{"id":"k","name":"7.ª A","grade":7,"section":"","gender":"X","shiftId":"a","room":"","directorId":null}],"teachers":[{"id":"t","code":"AM","name":"Ana","gender":"F","phone":"","subjects":"","maxPerWeek":null,"maxPerDay":null,"unavailable":["0|a|1"]}],"lessons":[{"id":"l","classId":"k","subjectId":"s","teacherId":"t","hoursOverride":null,"manual":false}],"fixed":[{"id":"f","lessonId":"l","day":0,"period":0}]'
  timetable='{"generatedAt":"2026-01-01T00:00:00.000Z","engine":"cpsat","seconds":1.5,"provenMinimum":true,"stoppedByUser":false,"edited":true,"dataSignature":"00ff00ff","placements":[{"lessonId":"l","day":0,"period":0,"length":2,"locked":true,"inRoom":false}],"unplaced":[{"lessonId":"l","length":1,"message":"x"}]}'
  printf '%s' "{\"format\":\"quorvel\",\"version\":1,\"school\":$school,\"days\":$days,$lists,\"rules\":$rules}" >"$out/corpus/valid"
  printf '%s' "{\"format\":\"quorvel\",\"version\":1,\"school\":$school,\"days\":$days,$lists,\"rules\":$rules,\"timetable\":$timetable}" >"$out/corpus/timetable"
  printf '%s' '{"format":"quorvel","version":2}' >"$out/corpus/newer"
  printf '%s' '{"format":"quorvel","version":1,"school":{}}' >"$out/corpus/partial"
  printf '%s' '[1,2,{"a":null}]' >"$out/corpus/array"
fi

"$out/document_format_fuzz" -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus"
