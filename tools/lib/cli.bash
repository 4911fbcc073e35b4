# Sourced by the project's scripts for the behaviour every tool shares:
# --help prints the comment block at the head of the script, and a bad
# argument is one line on standard error and exit status 2.

# The comment block under the script's first line, without its "# ".
cli_usage() {
  awk 'NR == 1 { next } /^#/ { sub(/^# ?/, ""); print; next } { exit }' "$0"
}

# cli_bad_argument REASON: says why and stops with status 2.
cli_bad_argument() {
  echo "$(basename "$0"): $1 (try --help)" >&2
  exit 2
}
