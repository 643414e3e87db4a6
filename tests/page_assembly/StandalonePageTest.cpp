// The joined page as a file of its own: read as UTF-8 by any browser whatever the page declared,
// in standards mode as before, and with its relative addresses leading where asked.
#include <gtest/gtest.h>

#include "StandalonePage.h"

namespace tavelin::preview {
namespace {

using namespace Qt::StringLiterals;

struct StandaloneCase {
  const char* name;
  const char* page;
  const char* folder;  // nullptr: no <base>
  const char* file;
};

void PrintTo(const StandaloneCase& c, std::ostream* os) { *os << c.name; }

class StandalonePage : public ::testing::TestWithParam<StandaloneCase> {};

const StandaloneCase kCases[] = {
    {"first_in_the_head",
     "<!DOCTYPE html>\n<html><head><title>页</title></head><body>x</body></html>", nullptr,
     "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>页</title></head><body>x</body>"
     "</html>"},
    // A charset the file was read in no longer holds: the text is written as UTF-8.
    {"a_declared_charset_gives_way", "<html><head><meta charset=\"gbk\"><title>页</title></head>",
     nullptr, "<html><head><meta charset=\"utf-8\"><title>页</title></head>"},
    {"an_http_equiv_declaration_gives_way",
     "<head><META HTTP-EQUIV=\"Content-Type\" content=\"text/html; charset=big5\">\n<p>x", nullptr,
     "<head><meta charset=\"utf-8\">\n<p>x"},
    {"other_meta_tags_stay", "<head><meta name=\"viewport\" content=\"width=device-width\">",
     nullptr,
     "<head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width\">"},
    // In front of the doctype the page would be drawn in quirks mode.
    {"without_head_after_the_doctype", "<!-- a -->\n<!doctype html>\n<p>x</p>", nullptr,
     "<!-- a -->\n<!doctype html><meta charset=\"utf-8\">\n<p>x</p>"},
    {"without_head_after_html", "<html lang=\"zh\"><p>x</p></html>", nullptr,
     "<html lang=\"zh\"><meta charset=\"utf-8\"><p>x</p></html>"},
    {"a_bare_fragment", "<p>x</p>", nullptr, "<meta charset=\"utf-8\"><p>x</p>"},
    {"an_empty_page", "", nullptr, "<meta charset=\"utf-8\">"},
    // Text that only looks like a declaration is the page's own.
    {"a_charset_in_a_script_or_comment_stays",
     "<head><script>s = '<meta charset=\"gbk\">'</script><!-- <meta charset=\"gbk\"> -->", nullptr,
     "<head><meta charset=\"utf-8\"><script>s = '<meta charset=\"gbk\">'</script>"
     "<!-- <meta charset=\"gbk\"> -->"},
    {"a_folder_becomes_the_base", "<head><title>t</title><img src=\"a.png\">",
     "file:///home/me/我的 页面/",
     "<head><meta charset=\"utf-8\"><base href=\"file:///home/me/%E6%88%91%E7%9A%84%20%E9%A1%B5%E9%"
     "9D%A2/\"><title>t</title><img src=\"a.png\">"},
    {"a_page_with_a_base_of_its_own_keeps_it", "<head><base href=\"https://example.org/\">",
     "file:///home/me/", "<head><meta charset=\"utf-8\"><base href=\"https://example.org/\">"},
};

TEST_P(StandalonePage, IsWrittenAsUtf8DeclaredOnceAtTheStartOfItsHead) {
  const StandaloneCase& c = GetParam();
  const QUrl folder = c.folder ? QUrl(QString::fromUtf8(c.folder)) : QUrl();
  EXPECT_EQ(standalonePage(QString::fromUtf8(c.page), folder), QByteArray(c.file));
}

INSTANTIATE_TEST_SUITE_P(Cases, StandalonePage, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavelin::preview
