#!/bin/sh
# Stands in for @PROGRAM@ in the install folder: the reader names and
# starts that program, but this system does not make it.
echo "@PROGRAM@ is not part of this build." >&2
exit 1
