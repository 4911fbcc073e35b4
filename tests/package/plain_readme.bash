# Sourced by the archives' tests. A README.txt made from the players' guide
# (cmake/readme.cmake) reads as plain text: no code marks, links, marker
# comments, heading marks or table rows of Markdown are left in it.
# markdown_left FILE prints each line that holds one, with its number, and
# nothing for a plain file.
markdown_left() {
  grep -nE '`|\]\(|<!--|^#|^\|' "$1"
}
