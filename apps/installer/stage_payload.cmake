# Stages the installer's payload in a folder laid out like the install
# folder and packs it, so that each member is named as the install road's
# payload items are ("TelvoReader.exe", "system\MAIN", ...).
#   -DZVK=        the package tool
#   -DREADER=     the reader program
#   -DMODULES=    its plug-in modules, separated by "|", staged beside it
#   -DUNINSTALLER= the uninstaller program, packed as uninstall.exe
#   -DSTART_BOOK= -DLOCAL_BOOK=  sample book packages
#   -DGO_BOOK= -DNOTE_TEMPLATE=  the sample Go book and the template of its
#                 notes form, staged as books/gobook.zvk and
#                 books/gobook-note.tpl
#   -DHELP_BOOK=  the help book, staged as system/help.zvk
#   -DSHELF_FILE= the shelf file of the bookshelf book
#   -DBUTTON_PACKAGE= the board buttons' picture package, system/sys01.dat
#   -DSOURCE=     the folder of the stand-in and marker sources
#   -DSTAGING=    the staging folder (made afresh)
#   -DPAYLOAD=    the package to write
cmake_minimum_required(VERSION 3.25)

set(system ${STAGING}/install/system)
set(parts ${STAGING}/parts)
file(REMOVE_RECURSE ${STAGING})
file(MAKE_DIRECTORY ${system} ${parts}/empty)

function(pack folder package version)
  execute_process(COMMAND ${ZVK} pack ${folder} -o ${package} --version ${version}
                  OUTPUT_QUIET RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Cannot pack ${folder} into ${package}")
  endif()
endfunction()

# A program that the reader names but this system does not make: a script
# that says so.
function(stand_in program target)
  file(READ ${SOURCE}/placeholder.sh text)
  string(REPLACE "@PROGRAM@" "${program}" text "${text}")
  file(WRITE ${target} "${text}")
endfunction()

# A folder holding one program, packed as the package that the reader
# unpacks it from.
function(program_package program file package)
  set(folder ${parts}/${package})
  file(MAKE_DIRECTORY ${folder})
  if(file)
    file(COPY_FILE ${file} ${folder}/${program})
  else()
    stand_in(${program} ${folder}/${program})
  endif()
  pack(${folder} ${system}/${package} 3)
endfunction()

file(COPY_FILE ${READER} ${STAGING}/install/TelvoReader.exe)
string(REPLACE "|" ";" modules "${MODULES}")
foreach(module ${modules})
  get_filename_component(name ${module} NAME)
  file(COPY_FILE ${module} ${STAGING}/install/${name})
endforeach()
stand_in(update.exe ${STAGING}/install/update.exe)
stand_in(TelvoDlCenter.exe ${STAGING}/install/TelvoDlCenter.exe)

# The main package carries the reader's version, 77.
pack(${parts}/empty ${system}/MAIN 77)
file(COPY_FILE ${LOCAL_BOOK} ${system}/localM.zvk)
file(COPY_FILE ${SHELF_FILE} ${system}/tryShell.shl)
file(COPY_FILE ${START_BOOK} ${system}/open.zvk)
file(COPY_FILE ${HELP_BOOK} ${system}/help.zvk)
file(MAKE_DIRECTORY ${STAGING}/install/books)
file(COPY_FILE ${GO_BOOK} ${STAGING}/install/books/gobook.zvk)
file(COPY_FILE ${NOTE_TEMPLATE} ${STAGING}/install/books/gobook-note.tpl)
file(COPY_FILE ${BUTTON_PACKAGE} ${system}/sys01.dat)
pack(${parts}/empty ${system}/sys02.dat 3)

program_package(update.exe "" EXT_UPD01.dat)
program_package(TelvoDlCenter.exe "" EXT_DLC01.dat)
program_package(uninstall.exe ${UNINSTALLER} EXT_UNI01.dat)

file(MAKE_DIRECTORY ${parts}/EXT_PAC01.dat)
foreach(library ogg.dll vorbis.dll vorbisenc.dll vorbisfile.dll)
  file(COPY_FILE ${SOURCE}/soundlibrary.txt ${system}/${library})
  file(COPY_FILE ${SOURCE}/soundlibrary.txt ${parts}/EXT_PAC01.dat/${library})
endforeach()
pack(${parts}/EXT_PAC01.dat ${system}/EXT_PAC01.dat 3)

pack(${STAGING}/install ${PAYLOAD} 3)
