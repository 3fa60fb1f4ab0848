#pragma once
// Index lists of expressions and assignment targets: every list between
// "[" and "]" (innermost first) is replaced by the values of its pieces,
// so B[i, j+1] becomes B[1,3]. Brackets inside string literals are text.
#include <functional>
#include <string>

// `pieceValue` computes one piece; a "[" without its "]" is a script error.
std::string ReplaceIndexLists(std::string text, const std::function<std::string(const std::string&)>& pieceValue);
// The same for a text some of whose lists were replaced already (their
// values between "{" and "}"): the rest are replaced, then the braces
// become brackets.
std::string FinishIndexLists(std::string text, const std::function<std::string(const std::string&)>& pieceValue);
