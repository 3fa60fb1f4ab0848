#include "viewer/books/bookpages.h"

#include <optional>
#include <string_view>

#include "base/gbk.h"
#include "base/pagefiles.h"
#include "markup/parse/tagattributes.h"
#include "viewer/books/bookshelf.h"

namespace {

constexpr std::string_view kOpening = "<Center><BR><DIV \"margin-left:165;margin-right:100;\"><BR>";
constexpr std::string_view kClosing = "</DIV></Center>";
constexpr std::string_view kDescriptionSeparator = "<!>";

constexpr char kAlreadyHave[] =  // 您已经下载过这本书籍，书籍的信息如下：
    "\xC4\xFA\xD2\xD1\xBE\xAD\xCF\xC2\xD4\xD8\xB9\xFD\xD5\xE2\xB1\xBE\xCA\xE9\xBC\xAE\xA3\xAC\xCA\xE9\xBC\xAE\xB5\xC4"
    "\xD0\xC5\xCF\xA2\xC8\xE7\xCF\xC2\xA3\xBA";
constexpr char kNewBook[] =  // 您已经成功下载了一本新书，书籍的信息如下：
    "\xC4\xFA\xD2\xD1\xBE\xAD\xB3\xC9\xB9\xA6\xCF\xC2\xD4\xD8\xC1\xCB\xD2\xBB\xB1\xBE\xD0\xC2\xCA\xE9\xA3\xAC\xCA\xE9"
    "\xBC\xAE\xB5\xC4\xD0\xC5\xCF\xA2\xC8\xE7\xCF\xC2\xA3\xBA";
constexpr char kTitle[] = "\xCA\xE9\xBC\xAE\xC3\xFB\xB3\xC6\xA3\xBA";                   // 书籍名称：
constexpr char kAuthor[] = "\xCA\xE9\xBC\xAE\xD7\xF7\xD5\xDF\xA3\xBA";                  // 书籍作者：
constexpr char kType[] = "\xCA\xE9\xBC\xAE\xC0\xE0\xD0\xCD\xA3\xBA";                    // 书籍类型：
constexpr char kIssued[] = "\xB7\xA2\xD0\xD0\xCA\xB1\xBC\xE4\xA3\xBA";                  // 发行时间：
constexpr char kFetched[] = "\xBB\xF1\xC8\xA1\xCA\xB1\xBC\xE4\xA3\xBA";                 // 获取时间：
constexpr char kRemark[] = "\xB1\xB8\xD7\xA2\xA3\xBA";                                  // 备注：
constexpr char kPlacedOn[] = "\xCA\xE9\xBC\xAE\xB7\xC5\xD6\xC3\xD4\xDA";                // 书籍放置在
constexpr char kShelfAfter[] = "\xCA\xE9\xBC\xDC\xD6\xD0\xA3\xAC";                      // 书架中，
constexpr char kThisShelfAfter[] = "\xD5\xE2\xB8\xF6\xCA\xE9\xBC\xDC\xD6\xD0\xA3\xAC";  // 这个书架中，
constexpr char kYouCanGo[] = "\xC4\xE3\xCF\xD6\xD4\xDA\xBF\xC9\xD2\xD4\xC8\xA5";        // 你现在可以去
constexpr char kManageShelves[] = "\xB9\xDC\xC0\xED\xCA\xE9\xBC\xDC";                   // 管理书架
constexpr char kComma[] = "\xA3\xAC";                                                   // ，
constexpr char kOrYouCan[] = "\xD2\xB2\xBF\xC9\xD2\xD4";                                // 也可以
constexpr char kOpenNow[] = "\xC2\xED\xC9\xCF\xB4\xF2\xBF\xAA\xD4\xC4\xB6\xC1";         // 马上打开阅读
constexpr char kExclamation[] = "\xA3\xA1";                                             // ！
constexpr char kUpdating[] =  // 阅读器有了新的版本，软件自动升级开始，请等待
    "\xD4\xC4\xB6\xC1\xC6\xF7\xD3\xD0\xC1\xCB\xD0\xC2\xB5\xC4\xB0\xE6\xB1\xBE\xA3\xAC\xC8\xED\xBC\xFE\xD7\xD4\xB6\xAF"
    "\xC9\xFD\xBC\xB6\xBF\xAA\xCA\xBC\xA3\xAC\xC7\xEB\xB5\xC8\xB4\xFD";

// The codes that the mark-up reads as a quotation mark and a percent sign
// before it cuts a tag's values.
constexpr std::string_view kCodedMarks[] = {"&#34", "&#37"};

// Whether a link's quoted value reads `name` back as written: no code the
// mark-up decodes, no quotation mark, which ends the value, and no ">",
// which ends the tag even inside quotes.
bool linksWhole(std::string_view name) {
  return DecodeQuoteAndPercent(name) == name && gbk::find(name, '"') == std::string_view::npos &&
         gbk::find(name, '>') == std::string_view::npos;
}

// The name by which the page names a book: a path that a link does not
// read back whole is named relative to the install folder, which the
// opener takes for the same file. Nothing where that too is not read back
// (a shelf record from before, whose file name holds such a mark): the
// name read would be another file's.
std::optional<std::string> linkedName(const std::string& path) {
  const std::string name(linksWhole(path) ? path : pagefiles::RelativeToInstallFolder(path));
  if (!linksWhole(name)) return std::nullopt;
  return name;
}

// A book that the page cannot name shows the plain book picture.
std::string cover(const std::string& path) {
  return "<Image src=\"BLIST%%" + linkedName(path).value_or(std::string()) + "\" ><BR>";
}

std::string bookLines(const ShelfBook& book) {
  return kTitle + book.Title + "<BR>" + kAuthor + book.Author + "<BR>" + kType + book.Type + "<BR>" + kIssued +
         book.IssueDate + "<BR>" + kFetched + book.DownloadTime + "<BR>";
}

std::string placedOn(const std::string& shelf, const char* after) {
  return std::string("<BR><BR><BR>") + kPlacedOn + "<font color=\"clred\">" + shelf + "</font>" + after;
}

std::string shelfLink() {
  return std::string(kYouCanGo) + "<a href = \"file://SYSTEM\\LocalM.zvk\" target=\"top\">" + kManageShelves + "</a>" +
         kComma + "<BR>";
}

std::string openLink(const std::string& path, bool sceneLink) {
  const std::optional<std::string> name = linkedName(path);
  if (!name) return std::string(kOrYouCan) + kOpenNow + kExclamation;
  std::string link = sceneLink ? "<a href=\"file://" + *name + "\" target=\"top\">"
                               : "<a href=\"openbook://" + *name + "\" target=\"top\" >";
  return kOrYouCan + link + kOpenNow + "</a>" + kExclamation;
}

// Cuts the next field off a book description.
std::string nextField(std::string& description) {
  std::size_t at = description.find(kDescriptionSeparator);
  std::string field = description.substr(0, at);
  description = at == std::string::npos ? std::string() : description.substr(at + kDescriptionSeparator.size());
  return field;
}

}  // namespace

std::string AlreadyDownloadedPage(const ShelfBook& Book, const std::string& Shelf, bool SceneLink) {
  return std::string(kOpening) + kAlreadyHave + "<BR>" + cover(Book.PackagePath) + bookLines(Book) + kRemark +
         Book.Remark + placedOn(Shelf, kShelfAfter) + shelfLink() + openLink(Book.PackagePath, SceneLink) +
         std::string(kClosing);
}

std::string NewBookPage(const std::string& Path, std::string Description) {
  ShelfBook book;
  book.PackagePath = Path;
  book.Title = nextField(Description);
  book.Author = nextField(Description);
  book.Type = nextField(Description);
  book.IssueDate = nextField(Description);
  book.DownloadTime = nextField(Description);
  book.Remark = Description;
  return std::string(kOpening) + kNewBook + "<BR>" + cover(Path) + bookLines(book) + kRemark + book.Remark +
         placedOn(kDefaultShelf, kThisShelfAfter) + shelfLink() + openLink(Path, false) + std::string(kClosing);
}

std::string UpdateStartedPage() { return std::string(kOpening) + kUpdating + "<BR>"; }

std::string LinkableBookName(std::string_view Name) {
  constexpr std::string_view kWideQuote = "\xA3\xA2";      // ＂
  constexpr std::string_view kWideGreater = "\xA3\xBE";    // ＞
  constexpr std::string_view kWideAmpersand = "\xA3\xA6";  // ＆
  std::string name = gbk::replaceChar(gbk::replaceChar(Name, '"', kWideQuote), '>', kWideGreater);
  // "&" is never the second byte of a character: a byte search finds the
  // codes.
  for (std::string_view code : kCodedMarks)
    for (std::size_t at = name.find(code); at != std::string::npos; at = name.find(code, at))
      name.replace(at, 1, kWideAmpersand);
  return name;
}
