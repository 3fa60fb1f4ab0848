#pragma once
// The scene text: an XML-like list of elements, each a self-closed tag
// ("<KIND attributes/>") or a pair ("<KIND attributes>content</KIND>").
// Text outside tags is ignored, and so are an XML declaration, comments,
// character-data sections and a document-type line. Elements do not nest:
// tags inside a pair belong to its content. Attributes are name=value pairs
// separated by ";", values optionally in double quotes.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TAttributeList;

// What stopped a scan; the number is the one the user is shown ("Error
// Code 1").
enum TSceneError : int {
  seNone = 0,
  seDeclaration = 1,  // "<?" without "?>"
  seComment = 2,      // "<!--" without "-->"
  seCData = 3,        // "<![CDATA" without "]]>"
  seUnknownBang = 4,  // "<!" followed by anything else
  seOpenTag = 5,      // a tag without ">"
  seEmptyTag = 7,     // nothing but blanks between "<" and ">"
  seDocType = 1000,   // "<!DOCTYPE" without ">"
};

// Hands each element's text to `add`, in text order: a self-closed tag
// whole, a pair from its "<" up to its close tag. A pair without its close
// tag runs to the end of the text; a stray close tag is passed over.
// Returns the error that stopped the scan (what was handed on before it
// stays handed on), or seNone. `add` may throw; the scan ends with it.
TSceneError ScanSceneText(std::string_view text, const std::function<void(std::string_view element)>& add);

// One element's tag read: the kind word, the attributes (none when the tag
// has no attribute text) and, for a pair, the content up to its first
// nested tag.
struct TSceneTag {
  std::string Kind;
  std::unique_ptr<TAttributeList> Attributes;
  std::string Content;
};
TSceneTag ReadSceneTag(std::string_view element);
