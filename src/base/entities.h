#pragma once
// Character-reference encoders and decoders. Each one replaces every
// occurrence of its code, including occurrences that a replacement forms
// anew ("&#38#38" decodes to "&"). Searches are case-sensitive. The encoders
// write their codes without a closing ";", and the numeric decoders leave a
// ";" after the code in place ("&#63;" decodes to "?;").
#include <string>
#include <string_view>

std::string EncodeQuotEntity(std::string_view text);  // "     -> &quot
std::string EncodeQuotNested(std::string_view text);  // "     -> &#38quot
std::string EncodeOpenParen(std::string_view text);   // (     -> &#40
std::string EncodeCloseParen(std::string_view text);  // )     -> &#41
std::string EncodePercent(std::string_view text);     // %     -> &#37
std::string EncodeLineBreaks(std::string_view text);  // CR LF -> &#13&#10

std::string DecodeLineBreaks(std::string_view text);    // &#13&#10 -> CR LF
std::string LineBreakCodesToBR(std::string_view text);  // &#13&#10 -> <BR>
std::string DecodeLT(std::string_view text);            // &#LT -> <
std::string DecodeGT(std::string_view text);            // &#GT -> >
std::string DecodeQuestionMark(std::string_view text);  // &#63 -> ?
std::string DecodeQuote34(std::string_view text);       // &#34 -> "
std::string DecodePercent(std::string_view text);       // &#37 -> %
// "&quot;", then "&quot", then "&QUOT" -> "
std::string DecodeQuotEntity(std::string_view text);
std::string DecodeAmpersand(std::string_view text);   // &#38 -> &
std::string DecodeOpenParen(std::string_view text);   // &#40 -> (
std::string DecodeCloseParen(std::string_view text);  // &#41 -> )
std::string DecodeSemicolon(std::string_view text);   // &#59 -> ;
