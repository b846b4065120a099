#!/bin/sh
# The Debian package: cpack makes it in the build folder; unpacked into a
# temporary root, it holds the three programs, the presentation module they
# open on a display, their man pages, the examples and the guides (also as
# the help browser's pages), its
# dependencies come from the libraries the programs and the module link and
# the ones they open when first needed, its "ambrl" runs a gallery template,
# each man page holds its program's help texts as the program prints them,
# the desktop types its documents and opens them (but not every folder) in
# the program, and lintian finds neither errors nor warnings in it.
# Arguments: the build folder, the source folder.
set -eu
build=$1
source=$2
for tool in cpack dpkg-deb dpkg-shlibdeps lintian gio update-mime-database update-desktop-database desktop-file-validate; do
  command -v $tool >/dev/null || { echo "$tool is missing: run scripts/install-deps --tests" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/package/ambrel_*.deb)
# Debian's own checks: no error and no warning (the copyright file, the
# changelog, the description, the maintainer, the hardening, the scripts).
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  { echo "lintian finds errors or warnings in the package:" >&2; grep -v '^N:' "$work/lintian.log" >&2; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libcairo2 libpango-1.0-0 libgtk-4-1 libicu libcurl libssl libgs libpoppler-glib libnetcdf libcups2 \
               fonts-liberation2; do
  echo "$depends" | grep -q "$library" || { echo "the package does not depend on $library: $depends" >&2; exit 1; }
done
root=$work/root
dpkg-deb -x "$deb" "$root"
for program in ambrel ambrl ambrlconnect; do
  test -x "$root/usr/bin/$program" || { echo "usr/bin/$program is missing" >&2; exit 1; }
  test -s "$root/usr/share/man/man1/$program.1.gz" || { echo "the man page of $program is missing (compressed)" >&2; exit 1; }
done
# The presentation on a display, which the program opens from beside its
# folder: on a display that cannot be opened the packaged program gets as far
# as asking GTK for it (the module found and every name it needs there).
module=$root/usr/lib/ambrel/libambrel-screen.so
test -s "$module" || { echo "usr/lib/ambrel/libambrel-screen.so is missing" >&2; exit 1; }
n=60000
while [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
status=0
env -u WAYLAND_DISPLAY -u GDK_BACKEND DISPLAY=":$n" XDG_RUNTIME_DIR="$work" "$root/usr/bin/ambrel" \
  </dev/null >"$work/display.log" 2>&1 || status=$?
test "$status" -eq 1 && grep -q "ambrel: no display could be opened" "$work/display.log" ||
  { echo "the packaged program did not reach the display through its module:" >&2; cat "$work/display.log" >&2; exit 1; }
for file in README.md docs/batch-mode.md docs/gallery.md examples/signal.ambrls examples/gallery/scatter.ambrls; do
  test -s "$root/usr/share/doc/ambrel/$file" || { echo "usr/share/doc/ambrel/$file is missing" >&2; exit 1; }
done
# The guides as the help browser reads them without a network.
/usr/bin/python3 "$source/tests/examples/guide-pages.py" "$root/usr/share/ambrel/Contents/Resources/Help" "$source/docs"

# The packaged launcher on a packaged gallery template.
gallery=$root/usr/share/doc/ambrel/examples/gallery
cd "$work"
"$root/usr/bin/ambrl" "$gallery/scatter.csv" -script "$gallery/scatter.ambrls" -v "title=From the package" \
  -output "$work/scatter.svg" >"$work/run.log" 2>&1 || { cat "$work/run.log" >&2; exit 1; }
grep -q '>From the package<' "$work/scatter.svg" || { echo "the title set by -v is not in the picture" >&2; exit 1; }
test "$(grep -c '<use xlink:href="#stamp' "$work/scatter.svg")" -eq 12 || { echo "not one mark per row" >&2; exit 1; }

# The desktop's view of the documents: the package's MIME types and desktop
# entry in data folders of their own, beside a file manager's entry for
# folders, with the databases that shared-mime-info's and desktop-file-utils'
# triggers build at install, as GLib reads them (GLib takes an entry only
# when its program is on PATH), in the messages gio prints untranslated.
desk=$work/desktop
mkdir -p "$desk/home" "$desk/config" "$desk/share/mime"
cp -r "$root/usr/share/mime/packages" "$desk/share/mime/"
cp -r "$root/usr/share/applications" "$desk/share/"
desktop-file-validate "$desk/share/applications/org.ambrel.Ambrel.desktop" >"$work/validate.log" 2>&1 &&
  ! test -s "$work/validate.log" ||
  { echo "the desktop entry is not valid:" >&2; cat "$work/validate.log" >&2; exit 1; }
printf '[Desktop Entry]\nType=Application\nName=Files\nExec=ls %%U\nMimeType=inode/directory;\n' \
  >"$desk/share/applications/files.desktop"
update-mime-database "$desk/share/mime" >/dev/null 2>&1
update-desktop-database "$desk/share/applications"
"$root/usr/bin/ambrl" "$gallery/scatter.csv" -script "$gallery/scatter.ambrls" -output "$desk/saved.ambrl" \
  >"$work/save.log" 2>&1 && test -d "$desk/saved.ambrl" || { echo "no package saved:" >&2; cat "$work/save.log" >&2; exit 1; }
cp "$gallery/scatter.ambrls" "$desk/saved.ambrls"
on_desktop() {
  env -u XDG_CURRENT_DESKTOP LC_ALL=C.UTF-8 PATH="$root/usr/bin:$PATH" XDG_DATA_HOME="$desk/home" XDG_DATA_DIRS="$desk/share" \
    XDG_CONFIG_HOME="$desk/config" XDG_CONFIG_DIRS="$desk/config" "$@"
}
expect() {  # what, wanted, found
  test "$3" = "$2" || { echo "$1 is \"$3\", not \"$2\"" >&2; exit 1; }
}
type_of() { on_desktop gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
default_for() { on_desktop gio mime "$1" | sed -n '1s/^Default application for .*: //p'; }
expect "the type of a single-file document" application/x-ambrel-document "$(type_of "$desk/saved.ambrls")"
for kind in application/x-ambrel-document application/x-ambrel-package; do
  expect "the default application for $kind" org.ambrel.Ambrel.desktop "$(default_for "$kind")"
done
# A package is a folder to the desktop, whatever its name; folders stay the
# file manager's, and the program is not even offered for them (GLib would
# make it the handler of every folder where no default is chosen).
expect "the type of a saved package" inode/directory "$(type_of "$desk/saved.ambrl")"
expect "the default application for folders" files.desktop "$(default_for inode/directory)"
on_desktop gio mime inode/directory | grep -q 'org\.ambrel\.Ambrel' &&
  { echo "the program is registered for every folder (inode/directory)" >&2; exit 1; }

# A man page's section, as the text it shows, against what the program prints.
page_text() {  # page, topic
  zcat "$root/usr/share/man/man1/$1.1.gz" |
    awk -v topic="$2" '$0 == ".\\\" help: " topic { on = 1; next } on && $0 == ".nf" { next } on && $0 == ".fi" { exit } on' |
    sed -e 's/^\\&//' -e 's/\\-/-/g' -e 's/\\e/\\/g'
}
agree() {  # page, topic, command...
  page=$1 topic=$2
  shift 2
  "$@" >"$work/help.txt" 2>/dev/null || true
  page_text "$page" "$topic" >"$work/page.txt"
  test -s "$work/page.txt" || { echo "$page.1 has no \"$topic\" section" >&2; exit 1; }
  # The page keeps every line; only the blank lines the help ends with are dropped.
  sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' "$work/help.txt" >"$work/help-trimmed.txt"
  diff "$work/help-trimmed.txt" "$work/page.txt" >&2 || { echo "$page.1 and \"$*\" disagree" >&2; exit 1; }
}
agree ambrl help "$root/usr/bin/ambrl" -help
agree ambrl output "$root/usr/bin/ambrl" -help output
agree ambrl examples "$root/usr/bin/ambrl" -help examples
agree ambrl colorscheme "$root/usr/bin/ambrl" -help colorscheme
# The program's help starts nothing: on a display that cannot be opened it
# still prints the arguments and the environment, and ends with status 0.
env -u WAYLAND_DISPLAY DISPLAY=":$n" "$root/usr/bin/ambrel" -help >"$work/ambrel-help.txt" 2>&1 ||
  { echo "ambrel -help failed:" >&2; cat "$work/ambrel-help.txt" >&2; exit 1; }
for said in "-cmdline" "Environment:" "XDG_CONFIG_HOME" ".ambrls"; do
  grep -qF -- "$said" "$work/ambrel-help.txt" || { echo "ambrel -help does not say $said" >&2; exit 1; }
done
agree ambrel help "$root/usr/bin/ambrel" -help
agree ambrlconnect help "$root/usr/bin/ambrlconnect" -help
echo "package $(basename "$deb") unpacks and runs"
