# Sourced by the script tests. `have_tool NAME` is true when NAME can be run. When it cannot,
# a CI run (CI set, as CI services do; "false" or "0" turn it off) fails, because
# scripts/install-deps.sh installs every tool the tests use; anywhere else the check it guards
# is skipped with a line saying why.
have_tool() {
  command -v "$1" > /dev/null && return 0
  if [ -n "${CI:-}" ] && [ "$CI" != false ] && [ "$CI" != 0 ]; then
    echo "FAIL: $1 is not installed; under CI every tool the tests use must be (scripts/install-deps.sh)" >&2
    exit 1
  fi
  echo "skipped: $1 is not installed, so its check cannot run here" >&2
  return 1
}
