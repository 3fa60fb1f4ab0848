#!/bin/sh
# Stands in for @PROGRAM@ in the install folder: this build has no such
# program yet.
echo "@PROGRAM@ is not part of this build." >&2
exit 1
