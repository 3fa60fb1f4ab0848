// TelvoReader: the reader. Started without arguments it opens the start
// book system/open.zvk of its install folder (the folder of the program,
// or GOREADER_EXEDIR); the one argument that other programs pass is a
// scrambled "LOCALM" or "LOCALOPEN <book>".
#include "shell/readerprogram.h"

int main(int argc, char** argv) { return RunReader(argc, argv); }
