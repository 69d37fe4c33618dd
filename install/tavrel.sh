#!/bin/sh
# Starts tavrel in its program folder, where it looks for its sounds and
# pictures. The folder is found relative to this launcher, so the installed
# tree can be moved.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../lib/tavrel" || exit 1
exec ./tavrel "$@"
