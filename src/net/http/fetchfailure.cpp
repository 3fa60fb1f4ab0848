/*
 * Turns a failed transfer into one GBK message box. OfReply reads a finished HttpReply and gives a
 * failure code. Reason turns any code into words: the clients' own numbers and the socket errors
 * get fixed text, and other codes get a numbered text. Text puts what could not be fetched and its
 * address before that reason. Tell builds that text and hands it to the current DialogService.
 */
#include "net/http/fetchfailure.h"

#include "base/sysutils.h"
#include "net/http/httpreply.h"
#include "platform/clientsocket.h"
#include "platform/dialogs.h"

namespace fetchfailure {

namespace {

constexpr int kNotFound = 404;
constexpr int kFirstStatus = 100;
constexpr int kLastStatus = 999;

}  // namespace

// The named codes are matched first. Anything else from 100 to 999 is read as an HTTP status with
// its number appended, so 503 gives the status wording and " 503", and only 404 gets the extra
// note. Every other number gets the general wording with the number.
std::string Reason(int code) {
  switch (code) {
    case CutShort:  // 服务器的回答不完整（连接提前关闭）
      return "\xB7\xFE\xCE\xF1\xC6\xF7\xB5\xC4\xBB\xD8\xB4\xF0\xB2\xBB\xCD\xEA\xD5\xFB\xA3\xA8\xC1\xAC\xBD\xD3\xCC\xE1"
             "\xC7"
             "\xB0\xB9\xD8\xB1\xD5\xA3\xA9";
    case Unreadable:  // 服务器的回答无法读取（数据已损坏）
      return "\xB7\xFE\xCE\xF1\xC6\xF7\xB5\xC4\xBB\xD8\xB4\xF0\xCE\xDE\xB7\xA8\xB6\xC1\xC8\xA1\xA3\xA8\xCA\xFD\xBE\xDD"
             "\xD2\xD1\xCB\xF0\xBB\xB5\xA3\xA9";
    case TooLarge:  // 服务器的回答太大
      return "\xB7\xFE\xCE\xF1\xC6\xF7\xB5\xC4\xBB\xD8\xB4\xF0\xCC\xAB\xB4\xF3";
    case NotSaved:  // 无法保存下载的文件
      return "\xCE\xDE\xB7\xA8\xB1\xA3\xB4\xE6\xCF\xC2\xD4\xD8\xB5\xC4\xCE\xC4\xBC\xFE";
    case EmptyReply:  // 服务器没有回答任何内容
      return "\xB7\xFE\xCE\xF1\xC6\xF7\xC3\xBB\xD3\xD0\xBB\xD8\xB4\xF0\xC8\xCE\xBA\xCE\xC4\xDA\xC8\xDD";
    case socketerror::kReset:  // 连接被服务器重置
      return "\xC1\xAC\xBD\xD3\xB1\xBB\xB7\xFE\xCE\xF1\xC6\xF7\xD6\xD8\xD6\xC3";
    case socketerror::kTimedOut:  // 服务器没有回应（超时）
      return "\xB7\xFE\xCE\xF1\xC6\xF7\xC3\xBB\xD3\xD0\xBB\xD8\xD3\xA6\xA3\xA8\xB3\xAC\xCA\xB1\xA3\xA9";
    case socketerror::kRefused:  // 服务器拒绝连接
      return "\xB7\xFE\xCE\xF1\xC6\xF7\xBE\xDC\xBE\xF8\xC1\xAC\xBD\xD3";
    case socketerror::kHostNotFound:  // 找不到服务器
      return "\xD5\xD2\xB2\xBB\xB5\xBD\xB7\xFE\xCE\xF1\xC6\xF7";
    default: break;
  }
  if (code >= kFirstStatus && code <= kLastStatus) {
    // 服务器回答 404（没有这个文件）
    std::string text = "\xB7\xFE\xCE\xF1\xC6\xF7\xBB\xD8\xB4\xF0 " + IntToStr(code);
    if (code == kNotFound) text += "\xA3\xA8\xC3\xBB\xD3\xD0\xD5\xE2\xB8\xF6\xCE\xC4\xBC\xFE\xA3\xA9";
    return text;
  }
  return "\xCD\xF8\xC2\xE7\xB4\xED\xCE\xF3 " + IntToStr(code);  // 网络错误 n
}

// The order matters. An empty reply is reported before its status is looked at. A non-2xx reply
// gives its status, or Unreadable when no positive status was read. Only a 2xx reply is finished,
// and any fault other than the two named ones counts as CutShort.
int OfReply(HttpReply& reply) {
  if (reply.Size() == 0) return EmptyReply;
  if (!reply.Succeeded()) return reply.Status() > 0 ? reply.Status() : Unreadable;
  if (reply.Finish()) return 0;
  switch (reply.Failure()) {
    case HttpReply::Fault::TooLarge: return TooLarge;
    case HttpReply::Fault::Unreadable: return Unreadable;
    default: return CutShort;
  }
}

// Only turns the code into words, so both overloads share one layout.
std::string Text(What what, std::string_view address, int code) { return Text(what, address, Reason(code)); }

std::string Text(What what, std::string_view address, std::string_view reason) {
  std::string lead;
  // Each of the four What values sets its own lead, so the message always begins with what failed.
  switch (what) {
    case What::Page: lead = "\xCE\xDE\xB7\xA8\xBB\xF1\xC8\xA1\xCD\xF8\xD2\xB3"; break;       // 无法获取网页
    case What::Book: lead = "\xCE\xDE\xB7\xA8\xBB\xF1\xC8\xA1\xCA\xE9\xBC\xAE"; break;       // 无法获取书籍
    case What::FormReply: lead = "\xCE\xDE\xB7\xA8\xCC\xE1\xBD\xBB\xB1\xED\xB5\xA5"; break;  // 无法提交表单
    case What::UpdateProgram:                                                                // 无法获取升级程序
      lead = "\xCE\xDE\xB7\xA8\xBB\xF1\xC8\xA1\xC9\xFD\xBC\xB6\xB3\xCC\xD0\xF2";
      break;
  }
  // lead address：reason。
  return lead + " " + std::string(address) + "\xA3\xBA" + std::string(reason) + "\xA1\xA3";
}

// The whole text is built before the box is shown.
void Tell(What what, std::string_view address, int code) {
  Current<DialogService>().ShowMessage(Text(what, address, code));
}

void Tell(What what, std::string_view address, std::string_view reason) {
  Current<DialogService>().ShowMessage(Text(what, address, reason));
}

}  // namespace fetchfailure
