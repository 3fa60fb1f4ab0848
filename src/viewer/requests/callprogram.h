#pragma once
// The small program that runs a call text in a page's script program. A
// call text is a routine name, or a name and an argument list in
// parentheses: "go", "go(5,%hello%)". The arguments are bound to the
// routine's declared parameters through a VAR section and assignments, so
// "go(5,%hello%)" for go(a: integer; s: string) runs
//   " VAR  A : integer;  S : string;  begin  A := 5; S := "hello"; go(A,S); end;"
// An argument between percent signs is a text literal; any other argument
// is the next comma-separated item; a last argument without a comma stays
// for every parameter after it. The list ends at its first ")", so texts
// from outside must come with their parentheses encoded.
#include <optional>
#include <string>
#include <vector>

// The name part of a call text: before its first "(", or all of it.
std::string CallName(const std::string& Call);
bool HasArgumentList(const std::string& Call);
// How a text argument between percent signs becomes a literal: as it
// stands, or with its double quotes written "&quot" so that a quote in it
// cannot end the literal (the value stays one text).
enum class TextArguments { Raw, Escaped };
// The program for a call text with an argument list, given the routine's
// declared parameter text. A routine without parameters is called
// plainly; a declaration that leaves parameters without a type gives
// nothing to run. A program past the longest script text throws
// EConvertError.
std::optional<std::string> BuildCallProgram(const std::string& Call, const std::string& DeclaredParams,
                                            TextArguments Texts = TextArguments::Raw);
// The arguments of a call text's list as its program takes them one after
// another: a text between percent signs, or an item up to its comma; none
// for a call without a list or with an empty one.
std::vector<std::string> CallArguments(const std::string& Call);
// The program for a plain call: "begin " + name + "; end; ".
std::string PlainCallProgram(const std::string& Name);
// What the view says when a call text with an argument list names no
// routine of the page.
std::string RoutineNotFoundText(const std::string& Name);
