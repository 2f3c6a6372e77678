#!/usr/bin/env bash
# Builds the four fuzz targets with clang's libFuzzer, AddressSanitizer and UBSan, and runs
# them one after the other:
#   document_format  the school file reader (and its JSON parser against nlohmann's)
#   base64           the decoder of the export data the page sends
#   validation       the school-data rules and the wizard's argument readers
#   result_import    the solver result: parsing, import, both verifications, progress, and
#                    every accepted result read back unchanged from the school file
#
#   scripts/fuzz.sh [--runs N | SECONDS] [TARGET...]
#
# SECONDS (default 60) is the time given to each target; --runs N gives each target N
# executions instead. The corpora live in build/fuzz/corpus/TARGET and grow from run to run;
# the reader's starts from a few school files written below. A finding leaves its input in
# build/fuzz/ and makes the script fail; the summary lists the executions per target.
set -euo pipefail
cd "$(dirname "$0")/.."

limit=(-max_total_time=60)
if [ "${1:-}" = "--runs" ]; then
  limit=(-runs="${2:?--runs needs a number}")
  shift 2
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  limit=(-max_total_time="$1")
  shift
fi
all_targets=(document_format base64 validation result_import)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")

out=build/fuzz
generated=$out/generated/quorvel
mkdir -p "$out" "$generated"

# The product header the core includes, written from config/product.json as CMake does.
product_header=$generated/product.h
if [ ! -f "$product_header" ] || [ config/product.json -nt "$product_header" ] || [ config/product.h.in -nt "$product_header" ]; then
  python3 - config/product.json config/product.h.in "$product_header" <<'EOF'
import json, re, sys
values = json.load(open(sys.argv[1], encoding="utf-8"))
text = open(sys.argv[2], encoding="utf-8").read()
text = re.sub(r"@QUORVEL_(\w+)@", lambda m: values[m.group(1)], text)
open(sys.argv[3], "w", encoding="utf-8").write(text)
EOF
fi

cxx=${CXX_FUZZ:-clang++}
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I. -I"$out/generated")

# Every core source the library is built from, for the targets that need most of the core.
mapfile -t core_sources < <(find core/model core/edit core/timetable core/reports core/wasm -name '*.cpp' \
  ! -name '*_test.cpp' ! -name '*_fuzz.cpp' ! -name 'collate_intl.cpp' ! -name 'embind.cpp' | sort)

sources_of() {
  case "$1" in
    document_format)
      echo core/model/document_format.cpp core/model/document_write.cpp core/model/json_dom.cpp \
        core/model/document_format_fuzz.cpp ;;
    base64) echo host/base64.cpp host/base64_fuzz.cpp ;;
    validation) echo "${core_sources[@]}" core/model/validation_fuzz.cpp ;;
    result_import) echo "${core_sources[@]}" core/timetable/result_import_fuzz.cpp ;;
    *) echo "unknown fuzz target: $1 (known: ${all_targets[*]})" >&2; return 1 ;;
  esac
}

libraries_of() {
  case "$1" in
    validation | result_import) echo -licuuc -licui18n ;;
  esac
}

build() {
  local target=$1 binary=$out/${1}_fuzz
  local sources
  read -r -a sources <<<"$(sources_of "$target")"
  local headers
  mapfile -t headers < <(find core host -name '*.h')
  if [ -x "$binary" ] && [ -z "$(find "${sources[@]}" "${headers[@]}" "$product_header" -newer "$binary" 2>/dev/null)" ]; then
    return 0
  fi
  echo "building $binary"
  local libraries
  read -r -a libraries <<<"$(libraries_of "$target")"
  "$cxx" "${flags[@]}" "${sources[@]}" "${libraries[@]}" -o "$binary"
}

seed_document_corpus() {
  local corpus=$1
  days='[{"name":"Segunda-feira","active":true},{"name":"Terça-feira","active":true},{"name":"Quarta-feira","active":true},{"name":"Quinta-feira","active":true},{"name":"Sexta-feira","active":true},{"name":"Sábado","active":false}]'
  school='{"name":"Escola","locality":"Maputo","country":"MZ","year":2026,"logo":null,"primaryColor":"#3d1c06","accentColor":"#c9a25e","genderSeparation":false,"genderSeparationFromGrade":7,"signatures":["O Director Pedagógico"]}'
  rules='{"maxPerDayDefault":2,"teacherMaxPerDay":7,"teacherMaxPerWeek":24,"maxGapConsecutive":10,"timeLimit":60,"seed":1}'
  lists='"shifts":[{"id":"a","name":"Manhã","start":"07:00","duration":45,"gap":5,"periods":6,"bigBreakAfter":3,"bigBreakDuration":20}],"rooms":[{"id":"r","name":"Lab","capacity":1}],"subjects":[{"id":"s","code":"MAT","name":"Matemática","short":"Mat.","color":"#6b3e1e","maxPerDay":null,"double":false,"roomId":"r","pref":"none","sameGenderTeacher":false}],"plan":{"columns":[{"id":"c","grade":7,"section":"","source":"PCESG"}],"rows":[{"subjectId":"s","hours":{"c":4,"1":null}}]},"classes":[{"id":"k","name":"7.ª A","grade":7,"section":"","gender":"X","shiftId":"a","room":"","directorId":null}],"teachers":[{"id":"t","code":"AM","name":"Ana","gender":"F","phone":"","subjects":"","maxPerWeek":null,"maxPerDay":null,"unavailable":["0|a|1"]}],"lessons":[{"id":"l","classId":"k","subjectId":"s","teacherId":"t","hoursOverride":null,"manual":false}],"fixed":[{"id":"f","lessonId":"l","day":0,"period":0}]'
  timetable='{"generatedAt":"2026-01-01T00:00:00.000Z","engine":"cpsat","seconds":1.5,"provenMinimum":true,"stoppedByUser":false,"edited":true,"dataSignature":"00ff00ff","placements":[{"lessonId":"l","day":0,"period":0,"length":2,"locked":true,"inRoom":false}],"unplaced":[{"lessonId":"l","length":1,"message":"x"}]}'
  printf '%s' "{\"format\":\"quorvel\",\"version\":1,\"school\":$school,\"days\":$days,$lists,\"rules\":$rules}" >"$corpus/valid"
  printf '%s' "{\"format\":\"quorvel\",\"version\":1,\"school\":$school,\"days\":$days,$lists,\"rules\":$rules,\"timetable\":$timetable}" >"$corpus/timetable"
  printf '%s' '{"format":"quorvel","version":2}' >"$corpus/newer"
  printf '%s' '{"format":"quorvel","version":1,"school":{}}' >"$corpus/partial"
  printf '%s' '[1,2,{"a":null}]' >"$corpus/array"
}

seed_result_corpus() {
  local corpus=$1
  printf '%s' '{"status":"partial","stats":{"engine":"cpsat","seconds":1.5,"minimum_unplaced_proven":true,"class_gaps":2},"placements":[{"lesson":"l","day":0,"period":1,"length":2,"fixed":false,"room":true}],"unplaced":[{"lesson":"l","length":1,"message":"Sem lugar"}]}' >"$corpus/partial"
  printf '%s' '{"status":"error","issues":[{"level":"error","message":"Problema inválido"}]}' >"$corpus/error"
  printf '%s' '{"phase":"heuristic","attempt":2,"attempts":5,"unplaced":4}' >"$corpus/progress"
}

declare -A executions
failed=()
for target in "${targets[@]}"; do
  build "$target"
  corpus=$out/corpus/$target
  mkdir -p "$corpus"
  if [ -z "$(ls -A "$corpus")" ]; then
    case "$target" in
      document_format | validation) seed_document_corpus "$corpus" ;;
      result_import) seed_result_corpus "$corpus" ;;
      base64) printf '%s' 'UXVvcnZlbA==' >"$corpus/word" ;;
    esac
  fi
  log=$out/$target.log
  echo "fuzzing $target (${limit[*]}), log in $log"
  status=0
  "$out/${target}_fuzz" "${limit[@]}" -max_len=16384 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/${target}-" "$corpus" >"$log" 2>&1 || status=$?
  executions[$target]=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    tail -40 "$log" >&2
  fi
done

echo "executions per target:"
for target in "${targets[@]}"; do
  echo "  $target: ${executions[$target]:-?}"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "findings in: ${failed[*]}" >&2
  exit 1
fi
