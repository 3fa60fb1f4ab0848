# Makes the installer: the program with its payload package appended and a
# tail of 16 decimal digits (the package's length) and the mark "ZVKSETUP",
# which the installer reads back from its own file.
#   -DPROGRAM=  the installer program as linked
#   -DPAYLOAD=  the payload package
#   -DOUTPUT=   the installer to write
cmake_minimum_required(VERSION 3.25)

file(SIZE ${PAYLOAD} length)
set(digits ${length})
string(LENGTH ${digits} count)
while(count LESS 16)
  string(PREPEND digits 0)
  math(EXPR count "${count} + 1")
endwhile()
file(WRITE ${OUTPUT}.tail "${digits}ZVKSETUP")

execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${PROGRAM} ${PAYLOAD} ${OUTPUT}.tail
                OUTPUT_FILE ${OUTPUT}.new RESULT_VARIABLE failed)
file(REMOVE ${OUTPUT}.tail)
if(failed)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "Cannot append the payload to ${PROGRAM}")
endif()
file(CHMOD ${OUTPUT}.new FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
       WORLD_READ WORLD_EXECUTE)
file(RENAME ${OUTPUT}.new ${OUTPUT})
