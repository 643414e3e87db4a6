/*
 * Keeps the last paragraph open for text: the constructor starts it, endParagraph stamps its
 * alignment and opens the next, and finish drops it when it stayed empty.
 */
#include "formats/rtf/DocumentBuilder.h"

#include <utility>

namespace tavelin::rtf {

DocumentBuilder::DocumentBuilder() { document_.paragraphs.emplace_back(); }

void DocumentBuilder::appendText(std::string_view utf8, const CharFormat& format) {
  if (utf8.empty()) return;
  auto& runs = document_.paragraphs.back().runs;
  // Merging text of equal format here keeps adjacent runs in different formats.
  if (!runs.empty() && runs.back().format == format) {
    runs.back().text.append(utf8);
  } else {
    runs.push_back(Run{std::string(utf8), format});
  }
}

void DocumentBuilder::endParagraph(Alignment alignment) {
  document_.paragraphs.back().alignment = alignment;
  document_.paragraphs.emplace_back();
}

Document DocumentBuilder::finish(Alignment lastAlignment) {
  auto& paragraphs = document_.paragraphs;
  // A sole empty paragraph stays, so the document never lacks one.
  if (paragraphs.size() > 1 && paragraphs.back().runs.empty()) {
    paragraphs.pop_back();
  } else {
    paragraphs.back().alignment = lastAlignment;
  }
  return std::move(document_);
}

}  // namespace tavelin::rtf
