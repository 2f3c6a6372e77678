# Read by the stand-ins for quorvel-solver in the bridge tests: takes the host's six
# arguments into $input, $output and $stop.
while [ $# -gt 0 ]; do
  case "$1" in
    --input) input=$2 ;;
    --output) output=$2 ;;
    --stop-file) stop=$2 ;;
  esac
  shift 2
done
