#pragma once
// The variable-declaration blocks of pages and nested documents: "VAR a, b:
// integer; s: string; t: array[1..9] of string;" declares each name as a
// global of the program. Blanks between tokens are skipped; a word that is
// no identifier, and names whose type word is unknown, declare nothing.
#include <string>

class TProgramBody;

void DeclareVariables(TProgramBody& Program, std::string Text);
