#!/bin/sh
# The strip CPack runs on the packaged programs: as Debian's dh_strip strips
# executables, which also drops the compiler's .comment and the .note section.
exec strip --remove-section=.comment --remove-section=.note "$@"
