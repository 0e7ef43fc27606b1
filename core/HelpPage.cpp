/*
 * Builds the help page in a single pass over the source. transform() rewrites a line for the body
 * and, when the line holds a chapter or item tag, also adds a linked entry to the index; finish()
 * then closes the index and puts the body behind it. Links and anchors take their numbers from the
 * same two counters, so lines must be passed in page order and finish() must come last.
 */
#include "core/HelpPage.h"

#include <string_view>

#include "core/Text.h"

namespace velmora {
namespace {

// The text before the first `stop`, or all of it.
std::string before(const std::string& text, char stop) {
  const size_t at = text.find(stop);
  return at == std::string::npos ? text : text.substr(0, at);
}

// Replaces the first `mark` (if any) by `mark` followed by `after`.
void appendAfterFirst(std::string& text, char mark, std::string_view after) {
  // Position at + 1 is still valid when the mark is the last character, since it then equals the
  // size.
  const size_t at = text.find(mark);
  if (at != std::string::npos) text.insert(at + 1, after);
}

std::string boxOpening(std::string_view colour, std::string_view picture,
                       const std::string& heading) {
  return std::string(
             "<CENTER><TABLE border=2 bordercolor=#FFFFFF bgcolor=\"#FFFFFF\"><TR><TD "
             "bordercolor=\"#000000\" bgcolor=\"") +
         std::string(colour) + "\" border=2><CENTER><H3><IMG SRC=" + std::string(picture) + "> " +
         heading + " !</H3></CENTER>";
}

class PageBuilder {
 public:
  // Keeps a reference to the texts, so they must outlive the builder. The BLOCKQUOTE opened here
  // is closed by the first chapter entry, or by finish() if there is no chapter.
  explicit PageBuilder(const HelpPageTexts& texts) : texts_(texts) {
    index_.push_back("<HTML><TITLE>" + texts.title + "</TITLE><BODY><A name=0></A><CENTER><H2>" +
                     texts.index + "</H2></CENTER><BLOCKQUOTE>");
  }

  std::string transform(std::string line) {
    // Appended before the tags are handled, because indexChapter() looks for the closing title tag
    // together with this line break.
    line += "<BR>";
    // The chapter comes before the item, so that an item in the same line is numbered under the
    // new chapter.
    if (containsIgnoreCase(line, "<TITRE1>")) indexChapter(line);
    // Has to run before the boxes are opened below: their headings bring a "!" of their own, which
    // could be taken for the end of the item's heading.
    if (containsIgnoreCase(line, "<PUCE1>")) item(line);
    if (containsIgnoreCase(line, "<IMAGE>")) {
      line = replaceAllIgnoreCase(line, "<IMAGE>", "<IMG SRC=");
      line = replaceAllIgnoreCase(line, "</IMAGE>", ".bmp>");
    }
    const std::string boxEnd = "<BR></TD></TR></TABLE></CENTER>";
    line = replaceAllIgnoreCase(line, "<ASTUCE>", boxOpening("#AACCFF", "astuce.gif", texts_.tip));
    line = replaceAllIgnoreCase(line, "</ASTUCE>", boxEnd);
    line = replaceAllIgnoreCase(line, "</AVERT>", boxEnd);
    line = replaceAllIgnoreCase(line, "<AVERT>",
                                boxOpening("#FFBBDD", "attention.gif", texts_.warning));
    const std::string j = std::to_string(chapter_);
    line = replaceAllIgnoreCase(line, "<TITRE1>",
                                "<A href=Help.htm#0><IMG SRC=gohome.gif> " + texts_.backToIndex +
                                    " <IMG SRC=gohome.gif></A><BR><BR><BR><BR><BR><BR><HR><BR><BR>"
                                    "<A name=" +
                                    j + "></A><H2><B>" + j + " - ");
    line = replaceAllIgnoreCase(
        line, "</TITRE1>",
        "</B></H2><BR><BR><CENTER><IMG border=2 src=" + j + ".bmp></CENTER><BR>");
    return line;
  }

  std::vector<std::string> finish(std::vector<std::string> body) {
    index_.push_back("</BLOCKQUOTE><BR><BR><BR><BR><BR><HR><BR><BR><BR><BR><BR><BR>");
    index_.insert(index_.end(), std::make_move_iterator(body.begin()),
                  std::make_move_iterator(body.end()));
    // A member is not moved out by a plain return, so this avoids copying the whole page; the
    // builder is spent afterwards.
    return std::move(index_);
  }

 private:
  void indexChapter(const std::string& line) {
    ++chapter_;
    // Items count from 1 again in each chapter; the chapter number in front keeps anchors such as
    // 1_1 and 2_1 apart.
    item_ = 0;
    const std::string j = std::to_string(chapter_);
    // Each entry closes the block of items before it and opens one for its own items. For the
    // second chapter the link goes to anchor 2 and its text starts with "2 - ".
    std::string entry = replaceAllIgnoreCase(
        line, "<TITRE1>", "</BLOCKQUOTE><H4><B><A href=Help.htm#" + j + ">" + j + " - ");
    index_.push_back(replaceAllIgnoreCase(entry, "</TITRE1><BR>", "</A></B></H4><BLOCKQUOTE>"));
  }

  // The index entry is the line up to its first "?", "!" or ":"; in the line
  // itself each of those three ends the item's bold heading.
  void item(std::string& line) {
    ++item_;
    const std::string anchor = std::to_string(chapter_) + "_" + std::to_string(item_);
    // Cutting three times leaves the text before whichever mark comes earliest: "Size: why?"
    // becomes "Size: why" and then "Size".
    const std::string cut = before(before(before(line, '?'), '!'), ':');
    index_.push_back(replaceAllIgnoreCase(cut, "<PUCE1>", "<A href=Help.htm#" + anchor + ">") +
                     "</A><BR>");
    appendAfterFirst(line, ':', " </B></H4>");
    appendAfterFirst(line, '?', " </B></H4>");
    appendAfterFirst(line, '!', " </B></H4>");
    line = replaceAllIgnoreCase(line, "<PUCE1>",
                                "<A name=" + anchor + "></A><H4><IMG SRC=puce1.gif><B>");
  }

  const HelpPageTexts& texts_;
  std::vector<std::string> index_;
  int chapter_ = 0;
  int item_ = 0;
};

}  // namespace

std::vector<std::string> buildHelpPage(const std::vector<std::string>& sourceLines,
                                       const HelpPageTexts& texts) {
  PageBuilder builder(texts);
  std::vector<std::string> body;
  body.reserve(sourceLines.size());
  for (const std::string& line : sourceLines) body.push_back(builder.transform(line));
  return builder.finish(std::move(body));
}

}  // namespace velmora
