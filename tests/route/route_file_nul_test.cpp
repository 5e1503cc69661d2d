// A NUL byte in a route file is refused on the line it stands on, counted
// from 1 whatever the line ends, also when it opens a line or the file.

#include <gtest/gtest.h>

#include <string>

#include "route/route_file.h"

namespace tch {
namespace {

using namespace std::string_literals;

std::string RefusalOf(const std::string& bytes) {
  try {
    ParseRouteFile(bytes, "route.csv");
  } catch (const RouteFileError& error) {
    return error.what();
  }
  return "(accepted)";
}

TEST(RouteFileNul, IsReportedOnTheLineItOpens) {
  const std::string first = "21153;Оконечная;ТЧ;;СИП-60;К-60;250";
  const std::string last = "21154;Оконечная;ТЧ;СИП-60;;;0";
  const std::string refusal = ": байт NUL: это не текстовый файл";
  struct Case {
    const char* what;
    std::string bytes;
    int line;
  };
  const Case cases[] = {
      {"the file's first byte", "\0"s + first + "\n" + last + "\n", 1},
      {"alone on the first line", "\0\n"s + first + "\n" + last + "\n", 1},
      {"opening line 2, LF", first + "\n\0"s + last + "\n", 2},
      {"opening line 2, CR LF", first + "\r\n\0"s + last + "\r\n", 2},
      {"opening line 2, CR", first + "\r\0"s + last + "\r", 2},
      {"opening line 3 after a blank line", first + "\n\n\0"s + last + "\n", 3},
      {"opening a line after the last station", first + "\n" + last + "\n\0"s, 3},
      {"ending line 2", first + "\n" + last + "\0\n"s, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefusalOf(c.bytes), "route.csv:" + std::to_string(c.line) + refusal) << c.what;
  }
}

}  // namespace
}  // namespace tch
